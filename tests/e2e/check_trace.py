#!/usr/bin/python3
"""Runs one script through `salon --headless` and checks the trace against the script's own
expectations, written as comments the runner skips:

    #> args ARG...        more arguments for salon ({tmp} is a fresh temporary folder)
    #> stdin              feed the script on standard input (--script -) instead of by name
    #> stdin unterminated the same, with its last line cut off before the newline
    #> exit N             the exit code (default 0)
    #> line REGEX         a trace line matching REGEX (searched from the start of the line),
                          after the line the previous `line` matched
    #> count N REGEX      exactly N trace lines match REGEX
    #> stderr TEXT        standard error contains TEXT
    #> file PATH          PATH ({tmp} allowed) exists and is not empty after the run

usage: check_trace.py SALON SCRIPT [ARG...]   (ARGs go to salon, e.g. --assets DIR)
"""
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    salon, script = sys.argv[1], Path(sys.argv[2])
    text = script.read_text()
    with tempfile.TemporaryDirectory(prefix="salon-e2e-") as tmp:
        def fill(s):
            return s.replace("{tmp}", tmp)

        directives = [line[2:].strip() for line in text.splitlines() if line.startswith("#>")]
        args = [salon, "--headless", "--settings", str(Path(tmp) / "settings.json"), "--seed", "7"]
        args += sys.argv[3:]
        use_stdin = False
        unterminated = False
        expected_exit = 0
        checks = []
        for d in directives:
            word, _, rest = d.partition(" ")
            if word == "args":
                args += [fill(a) for a in shlex.split(rest)]
            elif word == "stdin" and rest in ("", "unterminated"):
                use_stdin = True
                unterminated = rest == "unterminated"
            elif word == "exit":
                expected_exit = int(rest)
            elif word in ("line", "count", "stderr", "file"):
                checks.append((word, fill(rest)))
            else:
                print(f"{script}: unknown directive '#> {d}'", file=sys.stderr)
                return 2
        # The runner reads the script with {tmp} filled in, under its own name.
        filled = Path(tmp) / script.name
        filled.write_text(fill(text))
        args += ["--script", "-" if use_stdin else str(filled)]

        fed = fill(text).rstrip("\n") if unterminated else fill(text)
        run = subprocess.run(args, input=fed if use_stdin else None, capture_output=True, text=True, timeout=120)
        trace = run.stdout.splitlines()
        failures = []
        if run.returncode != expected_exit:
            failures.append(f"exit code {run.returncode}, expected {expected_exit}")
        position = 0
        for kind, arg in checks:
            if kind == "line":
                pattern = re.compile(arg)
                found = next((i for i in range(position, len(trace)) if pattern.match(trace[i])), None)
                if found is None:
                    failures.append(f"no trace line matching /{arg}/ after line {position}")
                else:
                    position = found + 1
            elif kind == "count":
                n, _, regex = arg.partition(" ")
                pattern = re.compile(regex)
                got = sum(1 for line in trace if pattern.match(line))
                if got != int(n):
                    failures.append(f"{got} trace lines match /{regex}/, expected {n}")
            elif kind == "stderr":
                if arg not in run.stderr:
                    failures.append(f"standard error lacks '{arg}'")
            elif kind == "file":
                path = Path(arg)
                if not path.is_file() or path.stat().st_size == 0:
                    failures.append(f"no file {path}")
        if failures:
            print("command:", " ".join(shlex.quote(a) for a in args))
            print("--- trace ---", *trace, sep="\n")
            print("--- standard error ---", run.stderr, sep="\n")
            print("--- failed ---", *failures, sep="\n")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
