#!/usr/bin/python3
"""The asset sweep: every asset of the manifest removed, one at a time, through tours of every
screen.

First one tour per screen is made with the full pack: seeded random play as the monkey makes it
(tools/monkey), nearly every touch on the things the screen shows and first on those not touched
yet, written down as a script.
Then, for each asset, a folder holding the whole pack but that file (links to it) runs every
tour. Each run must exit 0 without a sanitizer report and name the missing file in at most one
log line; the asset must be named in exactly one line by at least one of the tours (else the
tours do not reach it, which is reported as such). With the full pack no asset line may appear.

usage: sweep.py [--salon build-asan/salon] [--sample N] [--jobs N] [--tour-events 400] [--seed 1]
--sample N takes every asset whose place in the manifest is a multiple of N (1: all of them).
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve()
sys.path.insert(0, str(HERE.parents[1] / "monkey"))
import monkey  # noqa: E402  (tools/monkey/monkey.py)

ROOT = HERE.parents[2]
SHAPE = (768, 1024)
# The spa plays a sound of no name on purpose.
ASSET_LINE = re.compile(r" log (TextureCache|AudioEngine|ParticleSystem): (?!\[\] no file name)")


# The scene each screen runs, and the menus an activity's tour ends at (their own tours cover them).
SCENES = {"title": "MainScreen", "levels": "LevelScreen", "spa": "SpaView", "makeup": "MakeupView",
          "dressup": "DressupView", "photo": "PhotoShoot"}
MENUS = {"MainScreen", "LevelScreen"}


def make_tour(salon, screen, seed, events, assets):
    """Scripts of `events` steps in all on `screen`, learnt from the screen's own dumps: one
    script a run, each run ending where the game ends or, for an activity, goes back to a menu."""
    rng = random.Random(f"sweep/{seed}/{screen}")
    # Nearly every touch on what the screen shows, first on what no run of the tour touched yet
    # (so the button that left the screen is seldom pressed again).
    player = monkey.Monkey(rng, SHAPE, on_targets=0.9, fresh_first=0.9)
    scripts, made = [], 0
    while made < events:
        folder = Path(tempfile.mkdtemp(prefix="salon-sweep-tour-"))
        run = monkey.Run(salon, screen, SHAPE, seed, assets, folder)
        player.targets, player.paused = [], False
        lines, alive = [], True
        while made < events and alive:
            batch = []
            for _ in range(20):
                batch += player.step()
            for line in batch + ["dump"]:
                if not run.send(line):
                    alive = False
                    break
                if line != "dump":
                    lines.append(line)
            made += len(batch)
            while alive:
                line = run.lines.get(timeout=300)
                if line is None:
                    alive = False
                    break
                dump = monkey.check_trace_line(line, {"time": 0.0}, [])
                if dump is not None:
                    player.learn(dump)
                    if dump["scene"] in MENUS and SCENES[screen] not in MENUS:
                        alive = False
                    break
        run.finish()
        shutil.rmtree(folder, ignore_errors=True)
        scripts.append(lines)
    return scripts


def run_tour(salon, screen, tour_file, seed, assets):
    """One run; (exit code, trace lines, sanitizer lines)."""
    folder = Path(tempfile.mkdtemp(prefix="salon-sweep-run-"))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen",
               ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:malloc_context_size=10",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1")
    command = [salon, "--headless", "--script", str(tour_file), "--start", screen, "--seed", str(seed),
               "--window", f"{SHAPE[0]}x{SHAPE[1]}", "--settings", str(folder / "settings.json"),
               "--assets", assets]
    try:
        result = subprocess.run(command, capture_output=True, text=True, timeout=600, env=env)
        code, out, err = result.returncode, result.stdout, result.stderr
    except subprocess.TimeoutExpired:
        code, out, err = "timeout", "", ""
    shutil.rmtree(folder, ignore_errors=True)
    return code, out.splitlines(), [l for l in err.splitlines() if monkey.SANITIZER.search(l)]


def pack_without(name, folder):
    """`folder` made to hold the pack without `name` (links to the pack's files)."""
    pack = ROOT / "assets"
    for path in pack.rglob("*"):
        if path.is_file():
            relative = path.relative_to(pack)
            if relative.as_posix() == name:
                continue
            target = folder / relative
            target.parent.mkdir(parents=True, exist_ok=True)
            target.symlink_to(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--salon", default=str(ROOT / "build-asan" / "salon"))
    parser.add_argument("--sample", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--tour-events", type=int, default=400)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--screens", default=",".join(monkey.SCREENS))
    parser.add_argument("--progress", type=int, default=0, help="a line on stderr every N assets")
    options = parser.parse_args()
    started = time.time()
    screens = [s for s in options.screens.split(",") if s]

    manifest = json.loads((ROOT / "tools" / "assets" / "manifest.json").read_text())
    names = [e["name"] for kind in ("pictures", "sounds", "particles") for e in manifest[kind]]
    chosen = names[::options.sample]

    work = Path(tempfile.mkdtemp(prefix="salon-sweep-"))
    try:
        assets = str(ROOT / "assets")
        with ThreadPoolExecutor(max_workers=options.jobs) as pool:
            tours = dict(zip(screens, pool.map(
                lambda s: make_tour(options.salon, s, options.seed, options.tour_events, assets), screens)))
        tours_run = []  # (screen, script file), every run of every tour
        for screen, scripts in tours.items():
            for i, lines in enumerate(scripts):
                path = work / f"{screen}-{i}.script"
                path.write_text("\n".join(lines) + "\n")
                tours_run.append((screen, path))

        failures = []
        # The full pack first: the tours themselves must run clean.
        with ThreadPoolExecutor(max_workers=options.jobs) as pool:
            baseline = list(pool.map(lambda t: (t[0], run_tour(options.salon, t[0], t[1], options.seed, assets)),
                                     tours_run))
        for screen, (code, trace, sanitizer) in baseline:
            asset_lines = [l for l in trace if ASSET_LINE.search(l)]
            if code != 0 or sanitizer or asset_lines:
                failures.append(f"full pack, {screen}: exit {code} {sanitizer[:1]} {asset_lines[:2]}")

        lock, done = threading.Lock(), []

        def sweep_one(name):
            folder = work / ("pack-" + re.sub(r"[^A-Za-z0-9_.-]", "_", name))
            folder.mkdir()
            pack_without(name, folder)
            problems, named_by = [], []
            for screen, tour in tours_run:
                code, trace, sanitizer = run_tour(options.salon, screen, tour, options.seed, str(folder))
                lines = [l for l in trace if " log " in l and f"[{name}]" in l]
                if code != 0:
                    problems.append(f"{screen}: exit code {code}")
                if sanitizer:
                    problems.append(f"{screen}: {sanitizer[0]}")
                if len(lines) > 1:
                    problems.append(f"{screen}: {len(lines)} lines name it: " + " | ".join(l[:120] for l in lines[:3]))
                if lines:
                    named_by.append(screen)
            named_by = sorted(set(named_by))
            shutil.rmtree(folder, ignore_errors=True)
            if options.progress:
                with lock:
                    done.append(name)
                    if len(done) % options.progress == 0:
                        print(f"sweep: {len(done)} of {len(chosen)} assets, {time.time() - started:.0f} s",
                              file=sys.stderr, flush=True)
            return name, problems, named_by

        with ThreadPoolExecutor(max_workers=options.jobs) as pool:
            results = list(pool.map(sweep_one, chosen))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    unreached = [name for name, problems, named_by in results if not named_by and not problems]
    for name, problems, named_by in results:
        if problems:
            failures.append(f"{name}: " + "; ".join(problems))
    for f in failures:
        print("sweep: FAILED " + f)
    if unreached:
        print(f"sweep: {len(unreached)} assets not reached by the tours: " + ", ".join(unreached))
    runs = len(tours_run) * (len(chosen) + 1)
    print(f"sweep: {len(chosen)} of {len(names)} assets removed one at a time, {runs} runs ({len(tours_run)} "
          f"a pack) of {len(screens)} tours ({options.tour_events} steps each), {time.time() - started:.0f} s: "
          f"{len(chosen) - len([r for r in results if r[1]])} passed, {len(failures)} failed, "
          f"{len(unreached)} not reached")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
