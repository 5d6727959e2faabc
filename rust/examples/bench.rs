//! The crate's calls against the C interface's own, in one run: `decide`
//! against a C call of `checkdigit_decide` a number, and `decide_many`, which
//! gives a new vector of answers, against one C call of
//! `checkdigit_decide_pointers` over the pointers and lengths that a C caller
//! holds, into codes it has room for.
//! Each is timed five times in turn; the best of each is shown.
//!
//!     cargo run --release --offline --example bench [COUNT]
use std::hint::black_box;
use std::os::raw::c_char;
use std::time::{Duration, Instant};

use ninecheck::Decision;

extern "C" {
    fn checkdigit_decide(text: *const c_char, length: usize) -> i32;
    fn checkdigit_decide_pointers(
        texts: *const *const c_char,
        lengths: *const usize,
        count: usize,
        codes: *mut i8,
    );
}

fn best(runs: usize, mut run: impl FnMut()) -> Duration {
    (0..runs)
        .map(|_| {
            let start = Instant::now();
            run();
            start.elapsed()
        })
        .min()
        .unwrap()
}

fn main() {
    let count: usize = std::env::args()
        .nth(1)
        .map_or(1_000_000, |count| count.parse().unwrap());
    let numbers: Vec<String> = ninecheck::generate(Decision::Valid, 1)
        .take(count)
        .collect();
    let per = |time: Duration| time.as_secs_f64() * 1e9 / count as f64;

    // What a C caller that holds its texts passes: pointers and lengths.
    let pointers: Vec<*const c_char> = numbers
        .iter()
        .map(|number| number.as_ptr().cast())
        .collect();
    let lengths: Vec<usize> = numbers.iter().map(String::len).collect();
    let mut codes = vec![0i8; count];

    let (mut rust, mut c, mut many, mut c_many) =
        (Duration::MAX, Duration::MAX, Duration::MAX, Duration::MAX);
    for _ in 0..5 {
        rust = rust.min(best(1, || {
            for number in &numbers {
                black_box(ninecheck::decide(black_box(number)));
            }
        }));
        c = c.min(best(1, || {
            for number in &numbers {
                // SAFETY: each number's bytes, for the call.
                black_box(unsafe {
                    checkdigit_decide(black_box(number.as_ptr().cast()), number.len())
                });
            }
        }));
        many = many.min(best(1, || {
            black_box(ninecheck::decide_many(black_box(&numbers)));
        }));
        c_many = c_many.min(best(1, || {
            // SAFETY: the arrays hold `count` entries each, for the call.
            unsafe {
                checkdigit_decide_pointers(
                    pointers.as_ptr(),
                    lengths.as_ptr(),
                    count,
                    codes.as_mut_ptr(),
                )
            };
            black_box(&codes);
        }));
    }
    println!("{count} valid numbers, best of 5 interleaved runs");
    println!(
        "decide:      {:6.2} ns a number, C checkdigit_decide {:6.2} ns: {:.2}x",
        per(rust),
        per(c),
        per(rust) / per(c)
    );
    println!(
        "decide_many: {:6.2} ns a number, C checkdigit_decide_pointers {:6.2} ns: {:.2}x",
        per(many),
        per(c_many),
        per(many) / per(c_many)
    );
}
