// Package ninecheck gives the check digits of nine-digit numbers, as the
// checkdigit program decides them, from the checkdigit library's C
// interface, which cgo compiles into the package: no library needs to be
// installed.
//
// A number is nine characters: an eight-character head and its check digit.
// A Go string is its bytes, and every call reads them exactly as the program
// reads its one argument. Every call is safe from any goroutine: the library
// keeps no state.
package ninecheck

// The C interface travels in the package's folder, as checkdigit.h and
// checkdigit.cpp, which tools/amalgamate.py writes from the project's tree:
// so a module zip and a vendored copy hold all that cgo compiles.

// The go tool links a package with C++ files through $CXX, which brings its
// own C++ runtime, libstdc++ or libc++.

// #cgo CXXFLAGS: -std=c++20 -O2
// #include "checkdigit.h"
import "C"

import (
	"strings"
	"sync"
	"unsafe"
)

// Result is what a text is as a number: the code that the checkdigit program
// prints and exits with.
type Result int

// The results, by their codes.
const (
	Valid     Result = 0 // well formed, its check digit accepted
	Invalid   Result = 1 // well formed, its check digit wrong
	Malformed Result = 2 // empty, not nine characters, or not integer text
)

// String is the library's name of the result: "valid", "invalid" or
// "malformed".
func (r Result) String() string {
	return C.GoString(C.checkdigit_result_name(C.int32_t(r)))
}

// Reason is why a text is no well-formed number.
type Reason int

// The reasons, by their codes.
const (
	ReasonNone           Reason = 0 // it is well formed
	ReasonEmpty          Reason = 1 // nothing is left once its spaces are trimmed
	ReasonLength         Reason = 2 // trimmed, it is not as long as it must be
	ReasonNotIntegerText Reason = 3 // long enough, but not integer text
)

// String is the library's name of the reason: "", "empty", "length" or
// "not-integer-text".
func (r Reason) String() string {
	return C.GoString(C.checkdigit_reason_name(C.int32_t(r)))
}

// text gives the bytes of s as the C interface takes them, in place: a Go
// string's memory holds no pointers, so C may read it for the call.
func text(s string) (*C.char, C.size_t) {
	if len(s) == 0 {
		return nil, 0
	}
	// The string's first word is the pointer to its bytes.
	return (*C.char)(*(*unsafe.Pointer)(unsafe.Pointer(&s))), C.size_t(len(s))
}

func bytesText(b []byte) (*C.char, C.size_t) {
	if len(b) == 0 {
		return nil, 0
	}
	return (*C.char)(unsafe.Pointer(&b[0])), C.size_t(len(b))
}

// Decide is what the checkdigit program answers for s as its one argument.
// Only spaces are trimmed from its ends; tabs and every other byte stay.
func Decide(s string) Result {
	pointer, length := text(s)
	return Result(C.checkdigit_decide(pointer, length))
}

// DecideBytes is Decide of the bytes b.
func DecideBytes(b []byte) Result {
	pointer, length := bytesText(b)
	return Result(C.checkdigit_decide(pointer, length))
}

// IsValid reports whether s is a well-formed number whose check digit is
// accepted.
func IsValid(s string) bool {
	return Decide(s) == Valid
}

// scratch is what DecideMany hands the library, kept between calls so that
// a call allocates nothing but its answer.
type scratch struct {
	joined  []byte
	lengths []C.size_t
	codes   []int8
}

var scratches = sync.Pool{New: func() any { return new(scratch) }}

// DecideMany is Decide of every text, in one call into the library: the
// texts cross laid end to end in one buffer.
func DecideMany(texts []string) []Result {
	results := make([]Result, len(texts))
	if len(texts) == 0 {
		return results
	}
	held := scratches.Get().(*scratch)
	defer scratches.Put(held)
	joined := held.joined[:0]
	// equivalent mutants: making them again when they just fit costs only memory.
	if cap(held.lengths) < len(texts) {
		held.lengths = make([]C.size_t, len(texts))
		held.codes = make([]int8, len(texts))
	}
	lengths, codes := held.lengths[:len(texts)], held.codes[:len(texts)]
	for index, t := range texts {
		joined = append(joined, t...)
		lengths[index] = C.size_t(len(t))
	}
	// One byte past the texts, so that the buffer has an address when every
	// text is empty.
	joined = append(joined, 0)
	held.joined = joined
	C.checkdigit_decide_many((*C.char)(unsafe.Pointer(&joined[0])), &lengths[0],
		C.size_t(len(texts)), (*C.int8_t)(unsafe.Pointer(&codes[0])))
	for index, code := range codes {
		results[index] = Result(code)
	}
	return results
}

// Explanation is all that may be told about a text as the checkdigit
// program's argument.
type Explanation struct {
	Result Result // what Decide gives
	Reason Reason // why it is malformed; ReasonNone for a well-formed text
	// Length is the length of the text without its spaces at either end.
	Length uint64
	// Position, for ReasonNotIntegerText, is where reading the trimmed text
	// stopped, from 1; else 0.
	Position int
	// Expected, for a well-formed text, holds exactly the digits that its
	// first eight characters are accepted with: none, one, or two inside
	// the block 900000005 to 905180008.
	Expected []int
	Sentence string // the library's sentence of it, what a person is told
	JSON     string // the library's JSON object of it, the one every surface gives
}

func validation(s string) C.checkdigit_validation {
	var v C.checkdigit_validation
	v.size = C.uint32_t(unsafe.Sizeof(v))
	pointer, length := text(s)
	C.checkdigit_validate(pointer, length, &v)
	return v
}

// Explain is the explanation of s.
func Explain(s string) Explanation {
	return explanation(validation(s))
}

// explanation is the explanation that the validation v carries.
func explanation(v C.checkdigit_validation) Explanation {
	expected := make([]int, int(v.expected_count))
	for index := range expected {
		expected[index] = int(v.expected[index])
	}
	return Explanation{
		Result:   Result(v.result),
		Reason:   Reason(v.reason),
		Length:   uint64(v.length),
		Position: int(v.position),
		Expected: expected,
		Sentence: C.GoStringN(&v.sentence[0], C.int(v.sentence_length)),
		JSON:     C.GoStringN(&v.json[0], C.int(v.json_length)),
	}
}

// Compact is s without its leading and trailing spaces, as the program trims
// its argument: only spaces, every other character kept.
func Compact(s string) string {
	pointer, length := text(s)
	var start C.size_t
	kept := C.checkdigit_compact(pointer, length, &start)
	return s[start : start+kept]
}

// ErrorKind is how a number is not valid.
type ErrorKind int

// The kinds of ValidationError.
const (
	InvalidLength   ErrorKind = iota // trimmed of spaces, it is not nine characters (or it is empty)
	InvalidFormat                    // it is nine characters but not integer text
	InvalidChecksum                  // it is well formed but its check digit is not accepted
)

// ValidationError says why a number is not valid: its message is the
// library's sentence, and it carries the explanation. Validate returns it
// as an error, found with errors.As.
type ValidationError struct {
	Kind        ErrorKind
	Explanation Explanation
}

// Error is the library's sentence of why the number is not valid.
func (e *ValidationError) Error() string {
	return e.Explanation.Sentence
}

// Validate returns the number in its compact form if it is valid, and else a
// *ValidationError that says why it is not.
func Validate(s string) (string, error) {
	v := validation(s)
	if Result(v.result) == Valid {
		return s[v.start : v.start+v.length], nil
	}
	kind := InvalidChecksum
	switch Reason(v.reason) {
	case ReasonEmpty, ReasonLength:
		kind = InvalidLength
	case ReasonNotIntegerText:
		kind = InvalidFormat
	}
	return "", &ValidationError{Kind: kind, Explanation: explanation(v)}
}

// CompletionError says why no digit completes a head: its message is the
// library's sentence.
type CompletionError struct {
	Reason   Reason // ReasonEmpty, ReasonLength or ReasonNotIntegerText
	Sentence string
}

// Error is the library's sentence of why no digit completes the head.
func (e *CompletionError) Error() string {
	return e.Sentence
}

func completion(head string) (C.checkdigit_completion, error) {
	var c C.checkdigit_completion
	c.size = C.uint32_t(unsafe.Sizeof(c))
	pointer, length := text(head)
	C.checkdigit_complete(pointer, length, &c)
	if c.digit >= 0 {
		return c, nil
	}
	var sentence [C.CHECKDIGIT_SENTENCE_CAPACITY]C.char
	told := C.checkdigit_completion_sentence(pointer, length, &sentence[0], C.size_t(len(sentence)))
	return c, &CompletionError{Reason: Reason(c.reason), Sentence: C.GoStringN(&sentence[0], C.int(told))}
}

// CalcCheckDigit is the digit that completes a head, trimmed of spaces and
// eight characters long, into a valid number; inside the shifted block,
// where the digit above is accepted too, the plain one. When no digit does,
// the digit is -1 and the error a *CompletionError.
func CalcCheckDigit(head string) (int, error) {
	c, err := completion(head)
	if err != nil {
		return -1, err
	}
	return int(c.digit), nil
}

// Complete is the head, trimmed of spaces, followed by its check digit: a
// valid number. When no digit completes it, the error is a
// *CompletionError.
func Complete(head string) (string, error) {
	c, err := completion(head)
	if err != nil {
		return "", err
	}
	return C.GoStringN(&c.number[0], C.CHECKDIGIT_NUMBER_LENGTH), nil
}

// generatedAtOnce is how many test numbers cross at a time: room for their
// lines stays small, however many are asked for.
const generatedAtOnce = 1 << 16

// Generate makes count numbers to test with, by the rule itself: numbers 0
// to count - 1 of the sequence seed of the kind kind, each a text that
// Decide answers with kind, the same as every other binding makes. It
// panics for a kind that is none of the three results, or a negative count.
func Generate(count int, kind Result, seed uint64) []string {
	if count < 0 || kind.String() == "" {
		panic("ninecheck: Generate takes a count of 0 or more and Valid, Invalid or Malformed")
	}
	numbers := make([]string, 0, count)
	// equivalent mutants: room for lines of 11 bytes holds every block too, since
	// none comes near: a valid or invalid number's line is 10 bytes, and
	// malformed ones are 7 on average.
	buffer := make([]byte, generatedAtOnce*(C.CHECKDIGIT_LONGEST_TEST_NUMBER+1))
	// equivalent mutants: one block more, of none, makes no number.
	for first := 0; first < count; first += generatedAtOnce {
		chunk := count - first
		// equivalent mutants: a block of just generatedAtOnce is cut to itself.
		if chunk > generatedAtOnce {
			chunk = generatedAtOnce
		}
		var written C.size_t
		C.checkdigit_generate_lines(C.int32_t(kind), C.uint64_t(seed), C.uint64_t(first), C.size_t(chunk),
			(*C.char)(unsafe.Pointer(&buffer[0])), &written)
		// One line a number, each ended in LF, which no test number holds.
		lines := strings.Split(string(buffer[:written]), "\n")
		numbers = append(numbers, lines[:len(lines)-1]...)
	}
	return numbers
}

// Version is the version of the library, "MAJOR.MINOR.PATCH".
func Version() string {
	return C.GoString(C.checkdigit_version())
}
