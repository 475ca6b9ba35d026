#!/usr/bin/python3
"""Whole runs of urna with and without --esporta: CPU time and peak resident memory.

Each case types choice 1 with its population and n, then choice 2 or 3, then 5, with the
output to /dev/null, as bench/confronto.py does. Without --esporta the run takes no record;
with it, the files go to a folder on a tmpfs (/dev/shm by default). --prima BINARY adds the
same runs of another build (e.g. one without the record), in turn with this one.

    /usr/bin/python3 bench/esporta.py build/bin/urna --prima /tmp/prima/urna --volte 7
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from confronto import CASI, dialogo  # noqa: E402


def misura(comando, ingresso):
    """CPU time (s) and peak resident size (MiB) of one run."""
    with open(ingresso, "rb") as stdin, open(os.devnull, "wb") as stdout:
        p = subprocess.Popen(comando, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        errore = p.stderr.read()
    if status != 0:
        raise RuntimeError(f"{comando} ended with status {status}: {errore!r}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("urna")
    parser.add_argument("--prima", help="another urna, run in turn with the first")
    parser.add_argument("--volte", type=int, default=5)
    parser.add_argument("--cartella", default="/dev/shm")
    parser.add_argument("--casi", help="comma-separated names of CASI")
    args = parser.parse_args()
    casi = args.casi.split(",") if args.casi else list(CASI)
    with tempfile.TemporaryDirectory() as lavoro, \
            tempfile.TemporaryDirectory(dir=args.cartella) as uscita:
        for nome in casi:
            ingresso = os.path.join(lavoro, "ingresso")
            with open(ingresso, "w") as f:
                f.write(dialogo(*CASI[nome]))
            comandi = {"urna": [args.urna], "--esporta": [args.urna, "--esporta", uscita]}
            if args.prima:
                comandi["prima"] = [args.prima]
            tempi = {k: [] for k in comandi}
            picchi = {k: 0.0 for k in comandi}
            for _ in range(args.volte):
                for k, comando in comandi.items():
                    t, m = misura(comando, ingresso)
                    tempi[k].append(t)
                    picchi[k] = max(picchi[k], m)
            righe = [f"{k} {statistics.median(tempi[k]):.3f} s {picchi[k]:.0f} MiB"
                     for k in comandi]
            byte = sum(os.path.getsize(os.path.join(uscita, f)) for f in os.listdir(uscita))
            print(f"{nome}: " + ", ".join(righe) + f"; files {byte / 2**20:.0f} MiB", flush=True)
            for f in os.listdir(uscita):
                os.remove(os.path.join(uscita, f))


if __name__ == "__main__":
    main()
