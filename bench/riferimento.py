#!/usr/bin/env python3
"""Reference for the sampling benchmarks: the same work as plain itertools loops.

For every sample: its mean and (with replacement) its variance, counted into tables of
frequencies; then the mean and variance of the means. Prints samples per second and the
peak resident memory of the process. Usage: riferimento.py [CASE ...]
"""
import itertools
import math
import resource
import sys
import time
from collections import Counter

CASES = {
    "Bernoulli/N3n6": (True, 3, 6, False),
    "Bernoulli/N10n5": (True, 10, 5, False),
    "Bernoulli/N4n12": (True, 4, 12, False),
    "Blocco/N12n6": (False, 12, 6, False),
    "Blocco/N28n10": (False, 28, 10, False),
    "Blocco/N28n10radici": (False, 28, 10, True),
}


def run(with_replacement, N, n, roots):
    pop = [math.sqrt(i + 1) if roots else float(i + 1) for i in range(N)]
    means = Counter()
    variances = Counter()
    samples = (itertools.product(pop, repeat=n) if with_replacement
               else itertools.combinations(pop, n))
    count = 0
    for sample in samples:
        mean = sum(sample) / n
        means[mean] += 1
        if with_replacement:
            variances[sum((x - mean) ** 2 for x in sample) / n] += 1
        count += 1
    table = sorted(means.items())
    sorted(variances.items())
    mdm = sum(v * f for v, f in table) / count
    sum(f * (v - mdm) ** 2 for v, f in table) / count
    return count


def main():
    names = sys.argv[1:] or list(CASES)
    for name in names:
        start = time.perf_counter()
        count = run(*CASES[name])
        elapsed = time.perf_counter() - start
        peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        print(f"{name}: {count} samples, {elapsed:.3f} s, "
              f"{count / elapsed / 1e6:.3f} M samples/s, peak {peak / 1024:.0f} MiB", flush=True)


if __name__ == "__main__":
    main()
