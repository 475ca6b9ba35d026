"""The sampling choices 2 and 3 in plain Python, for the side-by-side comparison.

Reads the words of one dialogue (1, N, the N values, n, the choice 2 or 3) from standard
input: itertools gives the samples, the means and variances are Python floats, counted in
a Counter and sorted; the statistics and tables are written in the program's format.
"""
import itertools
import math
import sys
from collections import Counter

from formato import write_table, fmt


def main():
    words = sys.stdin.read().split()
    N = int(words[1])
    pop = sorted(float(w) for w in words[2:2 + N])
    n = int(words[2 + N])
    with_replacement = int(words[3 + N]) == 2
    means = Counter()
    variances = Counter()
    samples = (itertools.product(pop, repeat=n) if with_replacement
               else itertools.combinations(pop, n))
    for sample in samples:
        mean = sum(sample) / n
        means[mean] += 1
        if with_replacement:
            variances[sum((x - mean) ** 2 for x in sample) / n] += 1
    S = sum(means.values())
    mu, mc = zip(*sorted(means.items()))
    MdM = math.fsum(v * f for v, f in zip(mu, mc)) / S
    out = sys.stdout
    out.write(f"\nLa media delle Medie è {fmt(MdM)}")
    out.write(f"\nLa varianza delle Medie è "
              f"{fmt(math.fsum(f * (v - MdM) ** 2 for v, f in zip(mu, mc)) / S)}")
    if with_replacement:
        vu, vc = zip(*sorted(variances.items()))
        out.write(f"\nLa media delle Varianze è {fmt(math.fsum(v * f for v, f in zip(vu, vc)) / S)}")
    write_table(out, "\n\n\tTabella medie", "Xm", mu, mc)
    if with_replacement:
        write_table(out, "\n\n\tTabella variaze", "Var", vu, vc)


if __name__ == "__main__":
    main()
