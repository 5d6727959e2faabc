//! The crate's calls, timed by criterion over a thousand test numbers each:
//! `cargo bench` (add `-- --save-baseline NAME` and `--baseline NAME` to
//! weigh a change).
use std::hint::black_box;

use criterion::{criterion_group, criterion_main, Criterion};
use ninecheck::Decision;

fn calls(criterion: &mut Criterion) {
    let numbers: Vec<String> = ninecheck::generate(Decision::Valid, 1).take(1000).collect();
    criterion.bench_function("decide, a thousand", |bench| {
        bench.iter(|| {
            for number in &numbers {
                black_box(ninecheck::decide(black_box(number)));
            }
        })
    });
    criterion.bench_function("decide_many, a thousand", |bench| {
        bench.iter(|| ninecheck::decide_many(black_box(&numbers)))
    });
    criterion.bench_function("validate, a thousand", |bench| {
        bench.iter(|| {
            for number in &numbers {
                black_box(ninecheck::validate(black_box(number)).is_ok());
            }
        })
    });
    criterion.bench_function("explain, a thousand", |bench| {
        bench.iter(|| {
            for number in &numbers {
                black_box(ninecheck::explain(black_box(number)));
            }
        })
    });
}

criterion_group!(benches, calls);
criterion_main!(benches);
