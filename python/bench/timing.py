"""What the Python benchmarks time by: the best of some runs of a piece of
work, on the clock."""

import time


def best_of(runs, work):
    """The fewest seconds that `work()` took in `runs` runs."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return min(times)
