#!/usr/bin/python3
"""The salon program's command line: --help on standard output with exit 0 and every option it
lists documented in the README; bad arguments are usage errors (exit 2) that say what is wanted.

usage: arguments.py SALON README
"""
import re
import subprocess
import sys

# arguments, exit code, text that standard error must hold
BAD = [
    (["--window", "100000x100000"], "each side from 1 to 16384 pixels"),
    (["--window", "0x10"], "each side from 1 to 16384 pixels"),
    (["--window", "big"], "each side from 1 to 16384 pixels"),
    (["--banner", "0"], "above 0 and at most 1"),
    (["--banner", "1.5"], "above 0 and at most 1"),
    (["--frames", "0"], "--frames needs a number of frames"),
    (["--headless"], "--headless needs --script"),
    (["--colour"], "unknown argument: --colour"),
]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    salon, readme = sys.argv[1], open(sys.argv[2]).read()
    failures = []

    for flag in ("--help", "-h"):
        run = subprocess.run([salon, flag], capture_output=True, text=True, timeout=30)
        if run.returncode != 0 or run.stderr or "usage: salon" not in run.stdout:
            failures.append(f"{flag}: exit {run.returncode}, stdout {run.stdout!r}, stderr {run.stderr!r}")
    options = sorted(set(re.findall(r"--[a-z]+", run.stdout)))
    if len(options) < 10:
        failures.append(f"--help lists only {options}")
    for option in options:
        if not re.search(r"(?<![-\w])" + option + r"(?![-\w])", readme):
            failures.append(f"the README does not mention {option}, which --help lists")
    if "portrait" not in run.stdout:
        failures.append("--help does not say that the layout fits portrait")

    for args, message in BAD:
        run = subprocess.run([salon, *args], capture_output=True, text=True, timeout=30)
        if run.returncode != 2 or message not in run.stderr or run.stdout:
            failures.append(f"{args}: exit {run.returncode}, stderr {run.stderr!r}, expected '{message}'")

    print(*failures, sep="\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
