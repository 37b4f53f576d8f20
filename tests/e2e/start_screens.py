#!/usr/bin/python3
"""`salon --start SCREEN`: every screen name opens that screen after the usual launch steps, and
the game's own flow goes on from there (the back key leads where it always does); an unknown name
is a usage error that lists the choices. The window opens the screen too.

usage: start_screens.py SALON --assets DIR
"""
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# The launch steps that come before the first screen, in this order, at time 0.
LAUNCH = [r"settings AdScaleRatio=1$", r"settings isAdLoaded=false$", r"host requestNewInterstitial$",
          r"music Background\.mp3 loop$"]

# name, the screen's class (a stand-in names it in the log until the real one exists), where the
# back key leads (None: the game exits with 0).
CASES = [
    ("title", "MainScreen", None),
    ("levels", "LevelScreen", "MainScreen"),
    ("spa", "SpaView", "LevelScreen"),
    ("makeup", "MakeupView", "LevelScreen"),
    ("dressup", "DressupView", "LevelScreen"),
    ("photo", "PhotoShoot", "LevelScreen"),
]
CHOICES = "title, levels, spa, makeup, dressup, photo"

# Past every screen's back-key registration delay (2 s), then long enough for the way back.
SCRIPT = "wait 2.5\nback\nwait 2.5\n"


def run(salon, args, tmp, script=None):
    command = [salon, "--settings", str(Path(tmp) / "settings.json"), "--seed", "7", *args]
    if script is not None:
        command += ["--headless", "--script", "-"]
    return subprocess.run(command, input=script, capture_output=True, text=True, timeout=60)


def check_headless(salon, extra, tmp, name, screen, back_to):
    failures = []
    result = run(salon, ["--start", name, *extra], tmp, SCRIPT)
    trace = result.stdout.splitlines()
    scenes = [(i, line.split(" ", 2)[2]) for i, line in enumerate(trace) if line.split(" ")[1:2] == ["scene"]]
    if not scenes:
        return [f"{name}: no scene ran"]
    first_index, first = scenes[0]
    if first != screen:
        failures.append(f"{name}: the first scene is {first}, expected {screen}")
    if not trace[first_index].startswith("0.000 "):
        failures.append(f"{name}: the first scene starts late: {trace[first_index]}")
    position = 0
    for step in LAUNCH:
        found = next((i for i in range(position, first_index) if re.match(r"0\.000 " + step, trace[i])), None)
        if found is None:
            failures.append(f"{name}: no launch step /{step}/ before the first scene")
        else:
            position = found + 1
    if back_to is None:
        if len(scenes) != 1 or not any(line.endswith(" exit 0") for line in trace):
            failures.append(f"{name}: the back key should end the game from here")
    elif len(scenes) != 2 or scenes[1][1] != back_to:
        failures.append(f"{name}: the back key led to {[s for _, s in scenes[1:]]}, expected [{back_to}]")
    if result.returncode != 0:
        failures.append(f"{name}: exit code {result.returncode}")
    if failures:
        failures.append("--- trace ---\n" + result.stdout + "--- standard error ---\n" + result.stderr)
    return failures


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    salon, extra = sys.argv[1], sys.argv[2:]
    failures = []
    with tempfile.TemporaryDirectory(prefix="salon-start-") as tmp:
        for name, screen, back_to in CASES:
            failures += check_headless(salon, extra, tmp, name, screen, back_to)

        # Unknown or missing names: a usage error that names every choice, headless or not.
        for args, script in ((["--start", "pool"], SCRIPT), (["--start", "Title"], None), (["--start"], SCRIPT)):
            result = run(salon, [*extra, *args], tmp, script)
            if result.returncode != 2 or CHOICES not in result.stderr:
                failures.append(f"{args}: exit {result.returncode}, standard error: {result.stderr!r}")

        # In a window: the first frame already shows the screen asked for, not the title.
        shots = {}
        for name in ("title", "levels"):
            shot = Path(tmp) / f"{name}.png"
            result = run(salon, ["--start", name, "--frames", "2", "--shot", str(shot), *extra], tmp)
            if result.returncode != 0 or not shot.is_file():
                failures.append(f"window --start {name}: exit {result.returncode}: {result.stderr}")
            else:
                shots[name] = shot.read_bytes()
        if len(shots) == 2 and shots["title"] == shots["levels"]:
            failures.append("window: --start levels draws the same first frames as the title")
    print(*failures, sep="\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
