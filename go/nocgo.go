//go:build !cgo

package ninecheck

// The package calls the checkdigit library, C++ that cgo compiles into it:
// without cgo there is nothing to call, and the build stops on the name
// below, which says so. Build with cgo on (CGO_ENABLED=1) and a C++20
// compiler (the CXX environment variable names one other than c++).
var _ = ninecheck_needs_cgo_and_a_cpp20_compiler_set_CGO_ENABLED_1
