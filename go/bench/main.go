// Command bench times the package's calls against the C interface's own, in
// one run: DecideMany of a million strings already in a []string against a
// C loop that hands the same texts, already laid end to end, to
// checkdigit_decide_many; and Decide a call against a C call of
// checkdigit_decide. The strings are test numbers, a third of each kind,
// shuffled. Five rounds each time every one of the four once, in turn; the
// best of each one's five is shown.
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
	"math/rand/v2"
	"os"
	"strconv"
	"time"
	"unsafe"

	"example.org/ninecheck"
)

// The best time of each of `runs`, over five rounds that run each once.
func best(runs ...func()) []time.Duration {
	fastest := make([]time.Duration, len(runs))
	for index := range fastest {
		fastest[index] = time.Duration(1 << 62)
	}
	for round := 0; round < 5; round++ {
		for index, run := range runs {
			start := time.Now()
			run()
			if elapsed := time.Since(start); elapsed < fastest[index] {
				fastest[index] = elapsed
			}
		}
	}
	return fastest
}

func main() {
	count := 1000000
	if len(os.Args) > 1 {
		count, _ = strconv.Atoi(os.Args[1])
	}
	numbers := []string{}
	for kind, result := range []ninecheck.Result{ninecheck.Valid, ninecheck.Invalid, ninecheck.Malformed} {
		numbers = append(numbers, ninecheck.Generate((count+kind)/3, result, 1)...)
	}
	shuffle := rand.New(rand.NewPCG(1, 2))
	shuffle.Shuffle(len(numbers), func(i, j int) { numbers[i], numbers[j] = numbers[j], numbers[i] })
	joined := []byte{}
	lengths := make([]C.size_t, count)
	for index, number := range numbers {
		joined = append(joined, number...)
		lengths[index] = C.size_t(len(number))
	}
	codes := make([]int8, count)
	per := func(elapsed time.Duration) float64 { return float64(elapsed.Nanoseconds()) / float64(count) }

	times := best(
		func() { ninecheck.DecideMany(numbers) },
		func() {
			C.checkdigit_decide_many((*C.char)(unsafe.Pointer(&joined[0])), &lengths[0], C.size_t(count),
				(*C.int8_t)(unsafe.Pointer(&codes[0])))
		},
		func() {
			for _, number := range numbers {
				ninecheck.Decide(number)
			}
		},
		func() {
			C.decide_each((*C.char)(unsafe.Pointer(&joined[0])), &lengths[0], C.size_t(count))
		})
	goMany, cMany, goOne, cOne := times[0], times[1], times[2], times[3]
	fmt.Printf("%d test numbers, a third of each kind, shuffled; best of 5\n", count)
	fmt.Printf("DecideMany: %6.2f ns a number, C checkdigit_decide_many %6.2f ns: %.2fx\n",
		per(goMany), per(cMany), per(goMany)/per(cMany))
	fmt.Printf("Decide:     %6.2f ns a call, C checkdigit_decide %6.2f ns: %.2fx\n",
		per(goOne), per(cOne), per(goOne)/per(cOne))
}
