#!/usr/bin/python3
"""Side by side: urna and the same work in numpy, plain Python and R, whole processes on
one core (pinned as taskset pins them), output to /dev/null. Usage, from the repository:

    /usr/bin/python3 bench/confronto.py [--urna build/bin/urna] [--core 3] [--volte 5]
                                        [--volte-lente 1] [--pari urna,numpy] [CASE ...]

Each case is one dialogue typed to every program (the population, n, choice 2 or 3, then
5). Prints the median wall time of each program, its peak memory and the ratio to urna.
A peer whose interpreter or library is missing is skipped, and the script says so; --pari
names the programs to run (all of them when it is not given).
numpy and R: Debian's python3-numpy (for /usr/bin/python3) and r-base-core.
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

QUI = os.path.dirname(os.path.abspath(__file__))

# name: (choice, N, n, square roots of 1..N instead of 1..N)
CASI = {
    "Bernoulli/N10n5": (2, 10, 5, False),
    "Bernoulli/N8n8": (2, 8, 8, False),
    "Blocco/N28n10": (3, 28, 10, False),
    "Blocco/N28n10radici": (3, 28, 10, True),
    "Bernoulli/N256n3radici": (2, 256, 3, True),
    "Blocco/N466n3radici": (3, 466, 3, True),
}


def parola(x):
    """A value as a typed word of at most nine characters."""
    if x == int(x):
        return str(int(x))
    whole = len(str(int(x)))
    return f"{x:.{8 - whole}f}"


def dialogo(choice, N, n, radici):
    values = [math.sqrt(i + 1) if radici else float(i + 1) for i in range(N)]
    return "\n".join(["1", str(N)] + [parola(v) for v in values] + [str(n), str(choice), "5"]) + "\n"


def misura(comando, ingresso, volte):
    """Median wall time (s) and largest peak resident size (MiB) of `volte` runs."""
    tempi, picco = [], 0
    for _ in range(volte):
        with open(ingresso, "rb") as stdin, open(os.devnull, "wb") as stdout:
            start = time.perf_counter()
            p = subprocess.Popen(comando, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(p.pid, 0)
            tempi.append(time.perf_counter() - start)
        if status != 0:
            raise RuntimeError(f"{comando[0]} ended with status {status}")
        picco = max(picco, usage.ru_maxrss / 1024)
    return statistics.median(tempi), picco


def pari(urna):
    """The programs compared, each (name, command or None with the reason, slow)."""
    python = "/usr/bin/python3"
    have_numpy = os.path.exists(python) and subprocess.run(
        [python, "-c", "import numpy"], capture_output=True).returncode == 0
    rscript = shutil.which("Rscript")
    return [
        ("urna", [urna], False),
        ("numpy", [python, os.path.join(QUI, "pari_numpy.py")] if have_numpy
         else "numpy for /usr/bin/python3 is not installed (apt-get install python3-numpy)", False),
        ("Python", [python, os.path.join(QUI, "pari_python.py")] if os.path.exists(python)
         else "/usr/bin/python3 is not installed", True),
        ("R", [rscript, os.path.join(QUI, "pari.R")] if rscript
         else "Rscript is not installed (apt-get install r-base-core)", True),
    ]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--urna", default=os.path.join(QUI, "..", "build", "bin", "urna"))
    parser.add_argument("--core", type=int, default=os.cpu_count() - 1)
    parser.add_argument("--volte", type=int, default=5, help="runs of urna and numpy")
    parser.add_argument("--volte-lente", type=int, default=1, help="runs of Python and R")
    parser.add_argument("--pari", help="the programs to run, comma-separated")
    parser.add_argument("casi", nargs="*", default=list(CASI))
    args = parser.parse_args()
    # The script and every program it starts run on the one core, pinned as taskset pins
    # them, without taskset's own start in each time.
    os.sched_setaffinity(0, {args.core})
    programmi = pari(os.path.abspath(args.urna))
    if args.pari:
        scelti = args.pari.split(",")
        programmi = [p for p in programmi if p[0] in scelti]
    for name, command, _ in programmi:
        if isinstance(command, str):
            print(f"{name}: skipped, {command}")
    print(f"core {args.core}; median of {args.volte} runs ({args.volte_lente} for Python and R)")
    print(f"{'case':<24}" + "".join(f"{name:>22}" for name, c, _ in programmi
                                     if not isinstance(c, str)))
    with tempfile.TemporaryDirectory() as cartella:
        for caso in args.casi:
            ingresso = os.path.join(cartella, "dialogo")
            with open(ingresso, "w") as f:
                f.write(dialogo(*CASI[caso]))
            riga, base = f"{caso:<24}", None
            for name, command, lento in programmi:
                if isinstance(command, str):
                    continue
                t, m = misura(command, ingresso, args.volte_lente if lento else args.volte)
                base = base or t
                volte = "" if name == "urna" else f" {t / base:5.1f}x"
                riga += f"{t:>9.3f} s {m:5.0f} MiB{volte}" if name != "urna" else f"{t:>12.3f} s {m:5.0f} MiB"
            print(riga, flush=True)


if __name__ == "__main__":
    sys.exit(main())
