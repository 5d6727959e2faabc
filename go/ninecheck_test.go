package ninecheck_test

import (
	"encoding/hex"
	"errors"
	"io/fs"
	"os"
	"os/exec"
	"path/filepath"
	"strconv"
	"strings"
	"sync"
	"testing"

	"example.org/ninecheck"
)

// The shared case table, as CHECKDIGIT_CASES, the project's program, writes
// it: every number's decision, explanation and sentence, every head's
// completion, and the first test numbers of seed 1 of each kind. Away from
// the project's tree, as a dependency's tests run in `go test all`, there is
// no such program, and the tests that read the table are skipped.
func table(t *testing.T) [][]string {
	program := os.Getenv("CHECKDIGIT_CASES")
	if program == "" {
		t.Skip("CHECKDIGIT_CASES is not set: it names the project's program that writes the shared case table")
	}
	output, err := exec.Command(program).Output()
	if err != nil {
		t.Fatal(err)
	}
	var lines [][]string
	for _, line := range strings.Split(strings.TrimSuffix(string(output), "\n"), "\n") {
		lines = append(lines, strings.Split(line, " "))
	}
	return lines
}

func unhex(t *testing.T, field string) string {
	bytes, err := hex.DecodeString(field)
	if err != nil {
		t.Fatal(err)
	}
	return string(bytes)
}

func TestEveryCaseIsAnsweredAsTheLibraryDoes(t *testing.T) {
	var texts []string
	var results []ninecheck.Result
	generated := map[string][]string{}
	for _, fields := range table(t) {
		switch fields[0] {
		case "number":
			number, code := unhex(t, fields[1]), fields[2]
			explanation := ninecheck.Explain(number)
			if strconv.Itoa(int(ninecheck.Decide(number))) != code || explanation.JSON != unhex(t, fields[3]) ||
				explanation.Sentence != unhex(t, fields[4]) {
				t.Errorf("%q: %v %+v", number, ninecheck.Decide(number), explanation)
			}
			if ninecheck.DecideBytes([]byte(number)) != ninecheck.Decide(number) {
				t.Errorf("%q: DecideBytes differs", number)
			}
			compact, err := ninecheck.Validate(number)
			var invalid *ninecheck.ValidationError
			if err == nil && compact != ninecheck.Compact(number) ||
				err != nil && (!errors.As(err, &invalid) || err.Error() != explanation.Sentence) {
				t.Errorf("%q: Validate gave %q, %v", number, compact, err)
			}
			texts = append(texts, number)
			results = append(results, ninecheck.Decide(number))
		case "head":
			head := unhex(t, fields[1])
			digit, err := ninecheck.CalcCheckDigit(head)
			completed, completeErr := ninecheck.Complete(head)
			if fields[2] == "-" {
				var none *ninecheck.CompletionError
				if digit != -1 || !errors.As(err, &none) || err.Error() != unhex(t, fields[3]) {
					t.Errorf("%q: %d, %v", head, digit, err)
				}
				if completed != "" || !errors.As(completeErr, &none) || completeErr.Error() != err.Error() {
					t.Errorf("Complete(%q) = %q, %v", head, completed, completeErr)
				}
			} else if strconv.Itoa(digit) != fields[2] || err != nil {
				t.Errorf("%q: %d, %v", head, digit, err)
			} else if completed != strings.Trim(head, " ")+fields[2] || completeErr != nil {
				t.Errorf("Complete(%q) = %q, %v", head, completed, completeErr)
			}
		case "generated":
			generated[fields[1]] = append(generated[fields[1]], unhex(t, fields[4]))
		}
	}
	many := ninecheck.DecideMany(texts)
	for index := range texts {
		if many[index] != results[index] {
			t.Errorf("DecideMany(%q) = %v", texts[index], many[index])
		}
	}
	for kind, result := range map[string]ninecheck.Result{
		"valid": ninecheck.Valid, "invalid": ninecheck.Invalid, "malformed": ninecheck.Malformed} {
		made := ninecheck.Generate(len(generated[kind]), result, 1)
		if len(made) != 1000 || strings.Join(made, "\n") != strings.Join(generated[kind], "\n") {
			t.Errorf("Generate(%s) differs from the library's numbers", kind)
		}
	}
	if len(texts) < 30 || len(ninecheck.DecideMany(nil)) != 0 || len(ninecheck.DecideMany([]string{"", ""})) != 2 {
		t.Error("the table or the edges of DecideMany")
	}
}

func TestGenerateCrossesInBlocksAndPanicsForWhatItCannotMake(t *testing.T) {
	// One number past a block of 65536: the same numbers as the block, and
	// one more of the kind.
	block := ninecheck.Generate(1<<16, ninecheck.Invalid, 7)
	more := ninecheck.Generate(1<<16+1, ninecheck.Invalid, 7)
	if len(more) != 1<<16+1 || strings.Join(more[:1<<16], "\n") != strings.Join(block, "\n") ||
		ninecheck.Decide(more[1<<16]) != ninecheck.Invalid {
		t.Error("Generate across a block")
	}
	if made := ninecheck.Generate(0, ninecheck.Valid, 0); len(made) != 0 {
		t.Errorf("Generate(0) = %q", made)
	}
	for _, call := range []func(){
		func() { ninecheck.Generate(-1, ninecheck.Valid, 0) },
		func() { ninecheck.Generate(1, ninecheck.Result(3), 0) },
	} {
		func() {
			defer func() {
				if recover() == nil {
					t.Error("Generate did not panic")
				}
			}()
			call()
		}()
	}
}

func TestTheModuleIsOfTheProjectsOneVersion(t *testing.T) {
	// The project's tree is the module's parent, or for a copy of the
	// module elsewhere, CHECKDIGIT_SOURCE_DIR; a module with neither, as a
	// dependency's tests run, has no header to compare with.
	project := os.Getenv("CHECKDIGIT_SOURCE_DIR")
	beside := project == ""
	if beside {
		project = ".."
	}
	header, err := os.ReadFile(filepath.Join(project, "checkdigit", "include", "checkdigit", "version.h"))
	if errors.Is(err, fs.ErrNotExist) && beside {
		t.Skip("no project tree beside the module, and CHECKDIGIT_SOURCE_DIR is not set: no version header to compare with")
	}
	if err != nil {
		t.Fatal(err)
	}
	parts := []string{}
	for _, part := range []string{"MAJOR", "MINOR", "PATCH"} {
		for _, line := range strings.Split(string(header), "\n") {
			if strings.HasPrefix(line, "#define CHECKDIGIT_VERSION_"+part+" ") {
				parts = append(parts, strings.TrimPrefix(line, "#define CHECKDIGIT_VERSION_"+part+" "))
			}
		}
	}
	if ninecheck.Version() != strings.Join(parts, ".") {
		t.Errorf("Version() = %q, the header says %v", ninecheck.Version(), parts)
	}
}

func TestAnswersAlikeFromManyGoroutines(t *testing.T) {
	var group sync.WaitGroup
	failed := make(chan uint64, 8)
	for seed := uint64(0); seed < 8; seed++ {
		group.Add(1)
		go func(seed uint64) {
			defer group.Done()
			for _, number := range ninecheck.Generate(10000, ninecheck.Invalid, seed) {
				if ninecheck.Decide(number) != ninecheck.Invalid {
					failed <- seed
					return
				}
			}
		}(seed)
	}
	group.Wait()
	close(failed)
	for seed := range failed {
		t.Errorf("seed %d", seed)
	}
}

func BenchmarkDecide(b *testing.B) {
	numbers := ninecheck.Generate(1000, ninecheck.Valid, 1)
	b.ResetTimer()
	for index := 0; index < b.N; index++ {
		ninecheck.Decide(numbers[index%len(numbers)])
	}
}

func BenchmarkDecideMany(b *testing.B) {
	numbers := ninecheck.Generate(1000, ninecheck.Valid, 1)
	b.ResetTimer()
	for index := 0; index < b.N; index += len(numbers) {
		ninecheck.DecideMany(numbers)
	}
}
