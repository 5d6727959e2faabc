// The tool that lays the package out as a module proxy serves it, for the
// tests that get it as a user does. A module of its own, so that the
// package's module neither holds it nor requires what it requires.
module example.org/ninecheck/mkproxy

go 1.26.0

require golang.org/x/mod v0.44.0
