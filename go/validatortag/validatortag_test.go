package validatortag_test

import (
	"errors"
	"fmt"
	"testing"

	"example.org/ninecheck/validatortag"
	"github.com/go-playground/validator/v10"
)

type member struct {
	Number string `validate:"ninecheck"`
	Raw    []byte `validate:"omitempty,ninecheck"`
}

func Example() {
	v := validator.New()
	if err := validatortag.Register(v); err != nil {
		panic(err)
	}
	fmt.Println(v.Struct(member{Number: " 123456788 "}))
	var failed validator.ValidationErrors
	if errors.As(v.Struct(member{Number: "123456789"}), &failed) {
		fmt.Println(failed[0].Field(), validatortag.Sentence(failed[0]))
	}
	// Output:
	// <nil>
	// Number The check digit is 9 and 8 was expected.
}

func TestTheTagAnswersAsTheLibrary(t *testing.T) {
	v := validator.New()
	if err := validatortag.Register(v); err != nil {
		t.Fatal(err)
	}
	for _, c := range []struct {
		member   member
		sentence string
	}{
		{member{Number: "900000005"}, ""},
		{member{Number: "1234"}, "It has 4 characters, and a number has 9."},
		{member{Number: ""}, "It is empty, or spaces only."},
		{member{Number: "123456788", Raw: []byte("12345678x")}, "It is not integer text: reading stopped at character 9."},
		{member{Number: "123456788", Raw: []byte(" 123456788 ")}, ""},
	} {
		err := v.Struct(c.member)
		var failed validator.ValidationErrors
		switch {
		case c.sentence == "" && err != nil:
			t.Errorf("%+v: %v", c.member, err)
		case c.sentence != "" && !errors.As(err, &failed):
			t.Errorf("%+v: no field failed: %v", c.member, err)
		case c.sentence != "" && validatortag.Sentence(failed[0]) != c.sentence:
			t.Errorf("%+v: %q", c.member, validatortag.Sentence(failed[0]))
		}
	}
	// A type of its own of a string kind is a string.
	type number string
	var failed validator.ValidationErrors
	if !errors.As(v.Var(number("123456789"), validatortag.Tag), &failed) ||
		validatortag.Sentence(failed[0]) != "The check digit is 9 and 8 was expected." {
		t.Errorf("a number of its own type: %v", failed)
	}
}

func TestAFieldOfAKindThatHoldsNoTextPanicsAsTheValidatorsOwnTagsDo(t *testing.T) {
	v := validator.New()
	if err := validatortag.Register(v); err != nil {
		t.Fatal(err)
	}
	for value, says := range map[any]string{123456788: "Bad field type int", 1.5: "Bad field type float64"} {
		func() {
			defer func() {
				if got := recover(); got != says {
					t.Errorf("%v: %v", value, got)
				}
			}()
			_ = v.Var(value, validatortag.Tag)
		}()
	}
	func() {
		defer func() {
			if got := recover(); got != "Bad field type []int32" {
				t.Errorf("runes: %v", got)
			}
		}()
		_ = v.Var([]rune("123456788"), validatortag.Tag)
	}()
}

func TestSentenceSaysNothingOfAnotherTag(t *testing.T) {
	v := validator.New()
	var failed validator.ValidationErrors
	if !errors.As(v.Var("", "required"), &failed) || validatortag.Sentence(failed[0]) != "" {
		t.Error("a sentence for the tag required")
	}
}
