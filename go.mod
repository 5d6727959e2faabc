// The Go module ninecheck: its package is in go/, and cgo compiles the C
// interface's sources, which the module carries as the project's own, from
// capi/, checkdigit/ and numtext/.
module ninecheck

go 1.19
