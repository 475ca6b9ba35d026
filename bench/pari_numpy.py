"""The sampling choices 2 and 3 written with numpy, for the side-by-side comparison.

Reads the words of one dialogue (1, N, the N values, n, the choice 2 or 3) from standard
input and writes the statistics and the frequency tables as the program does: values in
single precision, each running sum narrowed after every addition, the same tables.
"""
import math
import sys

import numpy as np

from formato import fmt, write_table

F32 = np.float32


def bernoulli(pop, n):
    N = len(pop)
    sums = pop.copy()
    for _ in range(n - 1):  # narrowed after every addition, in odometer order
        sums = (sums[:, None] + pop[None, :]).astype(F32).ravel()
    means = (sums.astype(np.float64) / n).astype(F32)
    means[0] = pop[0]
    var = np.zeros(len(means), dtype=F32)
    m64 = means.astype(np.float64)
    ranks = np.arange(len(means))
    for s in range(n):
        digit = (ranks // N ** (n - 1 - s)) % N
        term = (pop.astype(np.float64)[digit] - m64) ** 2 / n
        var = (var.astype(np.float64) + term).astype(F32)
    return means, var


def blocco(pop, n):
    N = len(pop)
    sums = pop[: N - n + 1].copy()
    last = np.arange(N - n + 1)
    for j in range(1, n):
        top = N - n + j  # the largest rank position j may hold
        counts = top - last
        idx = np.repeat(np.arange(len(last)), counts)
        starts = np.cumsum(counts) - counts
        step = np.arange(len(idx)) - np.repeat(starts, counts)
        last = last[idx] + 1 + step
        sums = (sums[idx] + pop[last]).astype(F32)
    return (sums.astype(np.float64) / n).astype(F32), None


def table(values):
    uniq, counts = np.unique(values, return_counts=True)
    return uniq, counts


def weighted(uniq, counts, S, centre=None):
    if centre is None:
        return F32(math.fsum(uniq.astype(np.float64) * counts) / S)
    d = uniq.astype(np.float64) - float(centre)
    return F32(math.fsum(d * d * counts) / S)


def main():
    words = sys.stdin.read().split()
    N = int(words[1])
    pop = np.sort(np.array([float(w) for w in words[2:2 + N]], dtype=F32))
    n = int(words[2 + N])
    choice = int(words[3 + N])
    means, var = bernoulli(pop, n) if choice == 2 else blocco(pop, n)
    S = len(means)
    out = sys.stdout
    mu, mc = table(means)
    MdM = weighted(mu, mc, S)
    out.write(f"\nLa media delle Medie è {fmt(float(MdM))}")
    out.write(f"\nLa varianza delle Medie è {fmt(float(weighted(mu, mc, S, MdM)))}")
    if var is not None:
        vu, vc = table(var)
        out.write(f"\nLa media delle Varianze è {fmt(float(weighted(vu, vc, S)))}")
    write_table(out, "\n\n\tTabella medie", "Xm", mu, mc)
    if var is not None:
        write_table(out, "\n\n\tTabella variaze", "Var", vu, vc)


if __name__ == "__main__":
    main()
