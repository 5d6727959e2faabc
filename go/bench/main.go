// Command bench times the package's calls against the C interface's own, in
// one run: DecideMany of a million strings already in a []string against a
// C loop that hands the same texts, already laid end to end, to
// checkdigit_decide_many; and Decide a call against a C call of
// checkdigit_decide. Each is timed five times in turn; the best is shown.
//
//	go run ./go/bench [COUNT]
package main

// #cgo CFLAGS: -O2 -I${SRCDIR}/../../capi/include -I${SRCDIR}/../../checkdigit/include
// #include <stdint.h>
// #include <checkdigit/checkdigit.h>
//
// // The C side's own loop: every text through checkdigit_decide.
// static int32_t decide_each(const char *texts, const size_t *lengths, size_t count) {
//   int32_t sum = 0;
//   for (size_t index = 0; index < count; ++index) {
//     sum += checkdigit_decide(texts, lengths[index]);
//     texts += lengths[index];
//   }
//   return sum;
// }
import "C"

import (
	"fmt"
	"os"
	"strconv"
	"time"
	"unsafe"

	"example.org/ninecheck"
)

func best(run func()) time.Duration {
	fastest := time.Duration(1 << 62)
	for round := 0; round < 5; round++ {
		start := time.Now()
		run()
		if elapsed := time.Since(start); elapsed < fastest {
			fastest = elapsed
		}
	}
	return fastest
}

func main() {
	count := 1000000
	if len(os.Args) > 1 {
		count, _ = strconv.Atoi(os.Args[1])
	}
	numbers := ninecheck.Generate(count, ninecheck.Valid, 1)
	joined := []byte{}
	lengths := make([]C.size_t, count)
	for index, number := range numbers {
		joined = append(joined, number...)
		lengths[index] = C.size_t(len(number))
	}
	codes := make([]int8, count)
	per := func(elapsed time.Duration) float64 { return float64(elapsed.Nanoseconds()) / float64(count) }

	goMany := best(func() { ninecheck.DecideMany(numbers) })
	cMany := best(func() {
		C.checkdigit_decide_many((*C.char)(unsafe.Pointer(&joined[0])), &lengths[0], C.size_t(count),
			(*C.int8_t)(unsafe.Pointer(&codes[0])))
	})
	goOne := best(func() {
		for _, number := range numbers {
			ninecheck.Decide(number)
		}
	})
	cOne := best(func() {
		C.decide_each((*C.char)(unsafe.Pointer(&joined[0])), &lengths[0], C.size_t(count))
	})
	fmt.Printf("%d valid numbers, best of 5\n", count)
	fmt.Printf("DecideMany: %6.2f ns a number, C checkdigit_decide_many %6.2f ns: %.2fx\n",
		per(goMany), per(cMany), per(goMany)/per(cMany))
	fmt.Printf("Decide:     %6.2f ns a call, C checkdigit_decide %6.2f ns: %.2fx\n",
		per(goOne), per(cOne), per(goOne)/per(cOne))
}
