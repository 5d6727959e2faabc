// The C interface, compiled by cgo into the package: the project's one copy
// of its source, not a copy of it.
#include "../capi/checkdigit.cpp"
