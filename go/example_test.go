package ninecheck_test

import (
	"errors"
	"fmt"

	"example.org/ninecheck"
)

func ExampleDecide() {
	fmt.Println(ninecheck.Decide(" 123456788 "), ninecheck.Decide("123456789"), ninecheck.Decide("12345678"))
	fmt.Println(int(ninecheck.Decide("900000005"))) // inside the shifted block
	// Output:
	// valid invalid malformed
	// 0
}

func ExampleDecideBytes() {
	fmt.Println(ninecheck.DecideBytes([]byte("\t123456788\t")))
	// Output: malformed
}

func ExampleIsValid() {
	fmt.Println(ninecheck.IsValid("123456788"), ninecheck.IsValid("123456789"))
	// Output: true false
}

func ExampleDecideMany() {
	fmt.Println(ninecheck.DecideMany([]string{"123456788", "123456789", ""}))
	// Output: [valid invalid malformed]
}

func ExampleExplain() {
	explanation := ninecheck.Explain("900000003")
	fmt.Println(explanation.Expected, explanation.Sentence)
	fmt.Println(explanation.JSON)
	fmt.Println(ninecheck.Explain(" 1234 ").Reason, ninecheck.Explain(" 1234 ").Length)
	// Output:
	// [4 5] The check digit is 3 and 4 or 5 was expected.
	// {"result":"invalid","code":1,"expected":[4,5],"sentence":"The check digit is 3 and 4 or 5 was expected."}
	// length 4
}

func ExampleValidate() {
	compact, err := ninecheck.Validate(" 123456788 ")
	fmt.Printf("%q %v\n", compact, err)
	_, err = ninecheck.Validate("123456789")
	var invalid *ninecheck.ValidationError
	if errors.As(err, &invalid) {
		fmt.Println(invalid.Kind == ninecheck.InvalidChecksum, invalid.Explanation.Expected, err)
	}
	// Output:
	// "123456788" <nil>
	// true [8] The check digit is 9 and 8 was expected.
}

func ExampleCompact() {
	fmt.Printf("%q\n", ninecheck.Compact("  123 456 "))
	// Output: "123 456"
}

func ExampleCalcCheckDigit() {
	digit, err := ninecheck.CalcCheckDigit(" 90518000 ")
	fmt.Println(digit, err)
	_, err = ninecheck.CalcCheckDigit("1234")
	fmt.Println(err)
	// Output:
	// 9 <nil>
	// It has 4 characters, and a head has 8.
}

func ExampleComplete() {
	fmt.Println(ninecheck.Complete("12345678"))
	// Output: 123456788 <nil>
}

func ExampleGenerate() {
	fmt.Println(ninecheck.Generate(3, ninecheck.Valid, 1))
	// Output: [255885204 833987065 156395433]
}

func ExampleVersion() {
	fmt.Println(ninecheck.Version() != "")
	// Output: true
}
