#!/usr/bin/python3
"""Determinism: one script with one seed gives the same trace, byte for byte, every time; another
seed gives another trace. A bug seen once can therefore be replayed from its script and seed.

usage: determinism.py SALON SCRIPT [ARG...]   (ARGs go to salon, e.g. --assets DIR)
"""
import subprocess
import sys
import tempfile
from pathlib import Path


def trace(salon, script, seed, extra):
    with tempfile.TemporaryDirectory(prefix="salon-determinism-") as tmp:
        args = [salon, "--headless", "--settings", str(Path(tmp) / "settings.json"), "--seed", str(seed)]
        args += extra + ["--script", script]
        run = subprocess.run(args, capture_output=True, timeout=300)
        if run.returncode != 0:
            sys.exit(f"seed {seed}: exit code {run.returncode}\n{run.stderr.decode(errors='replace')}")
        return run.stdout


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    salon, script, extra = sys.argv[1], sys.argv[2], sys.argv[3:]
    first, again, other = (trace(salon, script, seed, extra) for seed in (7, 7, 8))
    failures = []
    if not first:
        failures.append("the run wrote no trace")
    if first != again:
        a, b = first.splitlines(), again.splitlines()
        at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        failures.append(f"seed 7 twice: the traces part at line {at + 1}")
    if first == other:
        failures.append("seeds 7 and 8 give the same trace: the seed does not reach the game")
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
