#!/usr/bin/python3
"""The monkey: seeded random play through `salon --headless --script -`, on every screen.

It taps and drags anywhere (a little outside the screen too) and on the things a screen shows
(taken from its last dump), presses the back key, goes to the background and back, and makes the
host's calls, step by step through standard input. Each run opens one screen with --start; when
the game ends itself (the title's back key) the next run starts. Every run is checked:

- it exits normally (0) and stderr holds no sanitizer report (address, leak, undefined);
- every trace line is well formed ("T KIND DETAILS", T never going back) and every dump is JSON;
- nothing the full pack holds is reported missing (TextureCache:, AudioEngine:, ParticleSystem:);
- the node count of a dump stays under --max-nodes, the resident memory under --max-rss, and in
  a run of --plateau-events steps or more the second half peaks at most --max-rss-growth MB
  above the first (bounded, not still growing).
With --keep-running the back key is never pressed on the title, so each screen is one long run.

A failed run leaves its script in --out (default a temporary folder) to replay with
`salon --headless --script FILE --start SCREEN --seed N`.

usage: monkey.py [--salon build-asan/salon] [--seed 1] [--events 2000] [--jobs N]
                 [--screens title,levels,spa,makeup,dressup,photo] [--assets DIR] [--out DIR]
"""
import argparse
import json
import os
import queue
import random
import re
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SCREENS = ["title", "levels", "spa", "makeup", "dressup", "photo"]
SHAPES = [(768, 1024), (1024, 768)]  # window pixels; the design area has the same shape
TRACE_LINE = re.compile(r"^(\d+\.\d{3}) ([a-z][a-z-]*)(?: (.*))?$")
# The spa plays a sound of no name on purpose (one line, "AudioEngine: [] no file name").
ASSET_FAILURE = re.compile(r" log (TextureCache|AudioEngine|ParticleSystem): (?!\[\] no file name)")
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")
MARGIN = 40  # how far outside the screen a touch may land, in design points


class Run:
    """One salon process driven step by step: commands in, trace lines out."""

    def __init__(self, salon, screen, shape, seed, assets, folder):
        self.lines = queue.Queue()
        self.stderr = []
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
        # Leaks are looked for at exit; a small quarantine keeps the resident memory meaningful.
        env["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=1:quarantine_size_mb=16:malloc_context_size=10"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
        command = [salon, "--headless", "--script", "-", "--start", screen, "--seed", str(seed),
                   "--window", f"{shape[0]}x{shape[1]}", "--settings", str(folder / "settings.json")]
        if assets:
            command += ["--assets", assets]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, bufsize=1, env=env)
        threading.Thread(target=self._read, args=(self.process.stdout, self.lines.put), daemon=True).start()
        threading.Thread(target=self._read, args=(self.process.stderr, self.stderr.append), daemon=True).start()

    @staticmethod
    def _read(stream, put):
        for line in stream:
            put(line.rstrip("\n"))
        put(None)

    def send(self, line):
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def rss_mb(self):
        try:
            for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        except OSError:
            pass
        return None

    def finish(self):
        try:
            self.process.stdin.close()
        except OSError:
            pass
        try:
            return self.process.wait(timeout=120)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()


class Monkey:
    """Makes the random steps of one run; the same seed gives the same steps for the same game."""

    def __init__(self, rng, shape, on_targets=0.5, fresh_first=0.7):
        self.rng = rng
        self.on_targets = on_targets  # the share of touches on what the screen shows
        self.fresh_first = fresh_first  # the share of those on a picture not touched before
        self.width, self.height = shape
        self.targets = []  # (screen rectangle, picture) of the visible nodes of the last dump
        self.touched = set()  # the pictures touched so far
        self.paused = False
        self.scene = None  # the scene of the last dump
        self.keep_running = False

    def point(self):
        r = self.rng
        if self.targets and r.random() < self.on_targets:
            # Mostly what was not touched yet: a new page of items, a panel that just opened.
            fresh = [t for t in self.targets if t[1] not in self.touched]
            (x, y, w, h), picture = r.choice(fresh if fresh and r.random() < self.fresh_first else self.targets)
            self.touched.add(picture)
            return x + r.random() * w, y + r.random() * h
        return r.uniform(-MARGIN, self.width + MARGIN), r.uniform(-MARGIN, self.height + MARGIN)

    def step(self):
        """One script line (a few for a touch that moves by hand)."""
        r = self.rng
        roll = r.random()
        if self.paused and roll < 0.3:
            self.paused = False
            return ["resume"]
        if roll < 0.45:
            return ["tap %.1f %.1f" % self.point()]
        if roll < 0.60:
            (x1, y1), (x2, y2) = self.point(), self.point()
            return ["drag %.1f %.1f %.1f %.1f %.2f" % (x1, y1, x2, y2, r.choice([0.05, 0.2, 0.5, 1.0]))]
        if roll < 0.68:
            (x1, y1) = self.point()
            lines = ["down %.1f %.1f" % (x1, y1)]
            for _ in range(r.randint(1, 6)):
                lines.append("move %.1f %.1f" % self.point())
            return lines + ["up %.1f %.1f" % self.point()]
        if roll < 0.85:
            return ["wait %.2f" % r.choice([0.02, 0.1, 0.3, 0.6, 1.0, 1.5, 2.5])]
        if roll < 0.88:
            if self.keep_running and self.scene == "MainScreen":
                return ["wait 0.10"]
            return ["back"]
        if roll < 0.91:
            self.paused = not self.paused
            return ["pause" if self.paused else "resume"]
        if roll < 0.95:
            return ["host scale %.3f" % r.choice([1.0, 0.9, r.uniform(0.05, 1.0)])]
        kind = r.choice(["video-closed", "video-completed"])
        return ["host %s %s" % (kind, r.choice(["true", "false", "1", "0"]))]

    def learn(self, dump):
        # What shows on the screen, cut to the screen; a thing is known by its picture and place.
        self.targets = []
        for n in dump.get("nodes", []):
            if not n.get("visible") or not n.get("screen") or not n.get("opacity"):
                continue
            x, y, w, h = n["screen"]
            x0, y0 = max(x, 0.0), max(y, 0.0)
            x1, y1 = min(x + w, float(self.width)), min(y + h, float(self.height))
            if x1 > x0 and y1 > y0:
                key = (n.get("picture", n.get("type")), round(x / 50), round(y / 50))
                self.targets.append(((x0, y0, x1 - x0, y1 - y0), key))


def check_trace_line(line, state, problems):
    m = TRACE_LINE.match(line)
    if not m:
        problems.append(f"a malformed trace line: {line[:200]!r}")
        return None
    t = float(m.group(1))
    if t < state["time"]:
        problems.append(f"the trace goes back in time: {line[:200]!r}")
    state["time"] = t
    if ASSET_FAILURE.search(line):
        problems.append(f"an asset failed with the full pack: {line[:200]}")
    if m.group(2) == "dump":
        try:
            dump = json.loads(m.group(3) or "")
        except ValueError:
            problems.append(f"a dump that is not JSON: {line[:200]}")
            return None
        if not isinstance(dump, dict) or "nodes" not in dump or "scene" not in dump:
            problems.append(f"a dump without scene and nodes: {line[:200]}")
            return None
        return dump
    return None


def drive(salon, screen, shape, seed, events, assets, out, options):
    """One or more processes on `screen` until `events` steps were made; a result dict."""
    rng = random.Random(f"{seed}/{screen}/{shape[0]}x{shape[1]}")
    made, runs, problems = 0, 0, []
    max_nodes, rss_peak, longest, growth = 0, 0.0, 0, 0.0
    script = []
    while made < events and not problems:
        runs += 1
        folder = Path(tempfile.mkdtemp(prefix="salon-monkey-"))
        run_seed = rng.randrange(1 << 31)
        run = Run(salon, screen, shape, run_seed, assets, folder)
        monkey = Monkey(rng, shape)
        monkey.keep_running = options.keep_running
        state = {"time": 0.0}
        samples = []  # resident memory at each dump of the run
        script = [f"# salon --headless --script FILE --start {screen} --seed {run_seed} "
                  f"--window {shape[0]}x{shape[1]}"]
        ended = closed = False
        run_start = made
        while not ended and made < events:
            batch = []
            for _ in range(options.dump_every):
                batch += monkey.step()
            batch.append("dump")
            for line in batch:
                if not run.send(line):
                    ended = True
                    break
                script.append(line)
            made += len(batch) - 1
            if options.progress and made // options.progress != (made - len(batch) + 1) // options.progress:
                print(f"monkey {screen} {shape[0]}x{shape[1]}: {made} events, {runs} runs, "
                      f"at most {max_nodes} nodes, peak {rss_peak:.0f} MB", file=sys.stderr, flush=True)
            # Read up to this batch's dump (or to the end of the process).
            while True:
                try:
                    line = run.lines.get(timeout=options.step_timeout)
                except queue.Empty:
                    problems.append(f"no answer for {options.step_timeout} s (hung?)")
                    ended = True
                    break
                if line is None:
                    ended = closed = True
                    break
                dump = check_trace_line(line, state, problems)
                if dump is not None:
                    monkey.learn(dump)
                    max_nodes = max(max_nodes, len(dump["nodes"]))
                    if len(dump["nodes"]) > options.max_nodes:
                        problems.append(f"{len(dump['nodes'])} nodes in one screen (at most {options.max_nodes})")
                    monkey.scene = dump["scene"]
                    rss = run.rss_mb()
                    if rss is not None:
                        rss_peak = max(rss_peak, rss)
                        samples.append(rss)
                        if rss > options.max_rss:
                            problems.append(f"{rss:.0f} MB resident (at most {options.max_rss:.0f})")
                    break
            if problems:
                break
        longest = max(longest, made - run_start)
        # Bounded, not still growing: a long run's second half peaks no higher than its first
        # half (where every screen has been built and its pictures held) plus a margin.
        if made - run_start >= options.plateau_events and len(samples) >= 4:
            half = len(samples) // 2
            rise = max(samples[half:]) - max(samples[:half])
            growth = max(growth, rise)
            if rise > options.max_rss_growth:
                problems.append(f"resident memory still grows: its peak rose by {rise:.0f} MB from the first "
                                f"half of a run of {made - run_start} events to the second")
        code = run.finish()
        # What is left of the trace after the last dump.
        while not closed:
            try:
                line = run.lines.get(timeout=30)
            except queue.Empty:
                break
            if line is None:
                break
            check_trace_line(line, state, problems)
        time.sleep(0.05)  # the stderr reader takes the last lines
        run.stderr = [l for l in run.stderr if l is not None]
        report = [l for l in run.stderr if SANITIZER.search(l)]
        if code != 0:
            problems.append(f"exit code {code}")
        if report:
            problems.append("sanitizer: " + report[0])
        if problems:
            out.mkdir(parents=True, exist_ok=True)
            name = out / f"monkey-{screen}-{shape[0]}x{shape[1]}-{seed}.script"
            name.write_text("\n".join(script) + "\n")
            (out / (name.stem + ".stderr")).write_text("\n".join(run.stderr) + "\n")
            problems.append(f"the script is in {name}")
        for p in folder.iterdir():
            p.unlink()
        folder.rmdir()
    return {"screen": screen, "shape": shape, "events": made, "runs": runs, "problems": problems,
            "max_nodes": max_nodes, "rss_peak": rss_peak, "longest": longest, "growth": growth}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = Path(__file__).resolve().parents[2]
    parser.add_argument("--salon", default=str(here / "build-asan" / "salon"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--events", type=int, default=2000, help="steps in all, shared by the screens and shapes")
    parser.add_argument("--screens", default=",".join(SCREENS))
    parser.add_argument("--assets", default=str(here / "assets"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--out", default=None, help="where failed runs leave their scripts")
    parser.add_argument("--dump-every", type=int, default=25, help="steps between two dumps")
    parser.add_argument("--max-nodes", type=int, default=3000)
    parser.add_argument("--max-rss", type=float, default=768.0, help="MB resident at most")
    parser.add_argument("--max-rss-growth", type=float, default=48.0,
                        help="MB a long run's second half may peak above its first half")
    parser.add_argument("--plateau-events", type=int, default=4000,
                        help="steps a run needs for the growth check (half for each half)")
    parser.add_argument("--keep-running", action="store_true",
                        help="no back key on the title (which ends the game): one long run a screen")
    parser.add_argument("--step-timeout", type=float, default=300.0, help="s")
    parser.add_argument("--progress", type=int, default=0, help="a line on stderr every N events of a screen")
    options = parser.parse_args()
    out = Path(options.out) if options.out else Path(tempfile.mkdtemp(prefix="salon-monkey-out-"))
    screens = [s for s in options.screens.split(",") if s]
    unknown = [s for s in screens if s not in SCREENS]
    if unknown:
        parser.error(f"unknown screens {unknown}; the screens are {', '.join(SCREENS)}")
    work = [(s, shape) for s in screens for shape in SHAPES]
    share = max(1, options.events // len(work))
    started = time.time()
    with ThreadPoolExecutor(max_workers=options.jobs) as pool:
        results = list(pool.map(lambda w: drive(options.salon, w[0], w[1], options.seed, share, options.assets,
                                                out, options), work))
    failed = 0
    for r in results:
        verdict = "ok" if not r["problems"] else "FAILED: " + "; ".join(r["problems"])
        failed += bool(r["problems"])
        print(f"monkey {r['screen']:8} {r['shape'][0]}x{r['shape'][1]}: {r['events']} events in {r['runs']} "
              f"runs (the longest {r['longest']}), at most {r['max_nodes']} nodes, peak {r['rss_peak']:.0f} MB "
              f"resident, second half of the long runs at most {r['growth']:.1f} MB above the first: {verdict}")
    total = sum(r["events"] for r in results)
    print(f"monkey: seed {options.seed}, {total} events, {sum(r['runs'] for r in results)} runs, "
          f"{time.time() - started:.0f} s: {len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
