// Package validatortag checks struct fields tagged `validate:"ninecheck"`
// with go-playground/validator: a field is valid when it holds a valid
// number, as ninecheck.IsValid decides it, and a failed field's sentence of
// why is the library's, for the caller's messages or translator.
//
// It is a module of its own, so that the ninecheck package requires
// nothing; this one requires go-playground/validator (v10).
package validatortag

import (
	"fmt"
	"reflect"

	"example.org/ninecheck"
	"github.com/go-playground/validator/v10"
)

// Tag is the tag's name: `validate:"ninecheck"`.
const Tag = "ninecheck"

// Register lets v check the tag on a field of a string kind, or of a byte
// slice, read as its bytes. As go-playground/validator's own tags do, a
// field of any other kind panics with "Bad field type" and its type, for a
// number of another kind (an int, say) has lost any leading zero.
func Register(v *validator.Validate) error {
	return v.RegisterValidation(Tag, isValid)
}

func isValid(field validator.FieldLevel) bool {
	text, ok := textOf(field.Field())
	if !ok {
		panic(fmt.Sprintf("Bad field type %T", field.Field().Interface()))
	}
	return ninecheck.DecideBytes(text) == ninecheck.Valid
}

// textOf gives the bytes of a value of a string kind or a byte slice, and
// whether it is one.
func textOf(value reflect.Value) ([]byte, bool) {
	if value.Kind() == reflect.String {
		return []byte(value.String()), true
	}
	if value.Kind() == reflect.Slice && value.Type().Elem().Kind() == reflect.Uint8 {
		return value.Bytes(), true
	}
	return nil, false
}

// Sentence is the library's sentence of why the value of a field that
// failed the tag is not a valid number ("The check digit is 9 and 8 was
// expected."), or "" for an error of another tag.
func Sentence(failed validator.FieldError) string {
	if failed.Tag() != Tag {
		return ""
	}
	text, _ := textOf(reflect.ValueOf(failed.Value()))
	return ninecheck.Explain(string(text)).Sentence
}
