#!/usr/bin/python3
"""The monkey catches what it is there to catch: a crash, a sanitizer report, a malformed trace
line, a trace going back in time, a missing asset and too many nodes, each from a stand-in of
the game that misbehaves in that one way, and passes a stand-in that behaves. Then a short run
on the real game.

usage: monkey_test.py SALON
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

MONKEY = Path(__file__).resolve().parents[2] / "tools" / "monkey" / "monkey.py"

# A stand-in for `salon --headless --script -`: answers each dump with one, as the game does,
# and misbehaves as FAULT says.
STAND_IN = r'''#!/usr/bin/python3
import json, os, sys
fault = os.environ["FAULT"]
t = 0.0
print("0.000 scene MainScreen", flush=True)
dumps = 0
for line in sys.stdin:
    t += 0.1
    if line.strip() != "dump":
        continue
    dumps += 1
    nodes = [{"type": "Sprite", "picture": "a.png", "visible": True, "opacity": 255, "screen": [10, 10, 50, 50]}]
    if fault == "nodes":
        nodes = nodes * 5000
    print("%.3f dump %s" % (t, json.dumps({"scene": "MainScreen", "nodes": nodes})), flush=True)
    if dumps == 2:
        if fault == "crash":
            sys.exit(134)
        if fault == "sanitizer":
            print("==1==ERROR: AddressSanitizer: heap-use-after-free", file=sys.stderr, flush=True)
        if fault == "line":
            print("0.300 Not A Kind", flush=True)
        if fault == "time":
            print("0.000 log back in time", flush=True)
        if fault == "asset":
            print("%.3f log TextureCache: [b.png] not found" % t, flush=True)
        if fault == "spa-silence":  # the spa's sound of no name is no fault
            print("%.3f log AudioEngine: [] no file name" % t, flush=True)
'''


def monkey(salon, events, env=None, screens="title"):
    return subprocess.run([sys.executable, str(MONKEY), "--salon", salon, "--events", str(events), "--screens",
                           screens, "--jobs", "2", "--seed", "3"], capture_output=True, text=True,
                          env=dict(os.environ, **(env or {})), timeout=600)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        stand_in = Path(tmp) / "salon"
        stand_in.write_text(STAND_IN)
        stand_in.chmod(0o755)
        cases = [("none", True, ""), ("spa-silence", True, ""), ("crash", False, "exit code 134"),
                 ("sanitizer", False, "sanitizer: ==1==ERROR: AddressSanitizer"),
                 ("line", False, "a malformed trace line"), ("time", False, "the trace goes back in time"),
                 ("asset", False, "an asset failed with the full pack"), ("nodes", False, "5000 nodes")]
        for fault, passes, says in cases:
            r = monkey(str(stand_in), 200, {"FAULT": fault})
            if (r.returncode == 0) != passes or says not in r.stdout:
                failures.append(f"{fault}: exit {r.returncode}, expected {'0' if passes else '1'} and "
                                f"{says!r} in:\n{r.stdout}{r.stderr}")
    # The real game, briefly, on two screens in both shapes.
    r = monkey(sys.argv[1], 400, screens="title,spa")
    if r.returncode != 0 or "4 passed, 0 failed" not in r.stdout:
        failures.append(f"the game: exit {r.returncode}:\n{r.stdout}{r.stderr}")
    for f in failures:
        print("FAILED " + f)
    print(f"{len(cases) + 1 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
