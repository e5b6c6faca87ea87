#!/usr/bin/env python3
"""Bot races over every level, each seed, in the sanitizer build.

Besides one race a level, each seed also plays the whole road: a campaign of --road-races races
from the main menu through the map, the level board, the shop (buying and upgrading) and the
result, in one process (`--autoplay --from-menu --races N`). Every run gets a fresh data folder
and its own log. A run passes when it exits 0 (the race
finished) or 3 (out of frames, listed apart) and its stderr holds no sanitizer report. The last
line is the summary; the exit status is 1 when any run failed.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

# First line of each sanitizer's report; LeakSanitizer leaks print "ERROR: LeakSanitizer".
FINDING_MARKERS = (
    "ERROR: AddressSanitizer",
    "ERROR: LeakSanitizer",
    "runtime error:",  # UndefinedBehaviorSanitizer
    "SUMMARY: UndefinedBehaviorSanitizer",
    "ERROR: UndefinedBehaviorSanitizer",
)


def parse_range(text, name):
    """"0-3" or "0,2,5" or "1" into a sorted list of whole numbers."""
    values = set()
    for part in text.split(","):
        part = part.strip()
        try:
            if "-" in part:
                lo, hi = (int(x) for x in part.split("-", 1))
                values.update(range(lo, hi + 1))
            else:
                values.add(int(part))
        except ValueError:
            raise SystemExit(f"soak: {name} takes numbers like 0-3 or 0,2, got {text!r}")
    return sorted(values)


def first_finding(stderr_text):
    for line in stderr_text.splitlines():
        if any(marker in line for marker in FINDING_MARKERS):
            return line.strip()[:200]
    return None


class Run:
    def __init__(self, world, level, seed, road_races=0):
        self.world, self.level, self.seed = world, level, seed
        self.road_races = road_races  # > 0: a campaign from the main menu instead of one race
        self.code = None
        self.signal = None
        self.seconds = 0.0
        self.peak_kb = 0
        self.finding = None
        self.timed_out = False
        self.result = ""
        self.logdir = None

    @property
    def name(self):
        if self.road_races:
            return f"road {self.road_races} races seed {self.seed}"
        return f"w{self.world} l{self.level:<2} seed {self.seed}"

    @property
    def failed(self):
        return self.timed_out or self.finding is not None or self.code not in (0, 3)

    def outcome(self):
        if self.timed_out:
            return "killed: took too long"
        if self.signal is not None:
            return f"killed by signal {self.signal}"
        if self.code == 0:
            return "finished"
        if self.code == 3:
            return "out of frames"
        return f"exit {self.code}"


def run_one(run, args, env, logroot):
    tag = f"road_s{run.seed}" if run.road_races else f"w{run.world}_l{run.level}_s{run.seed}"
    run.logdir = os.path.join(logroot, tag)
    os.makedirs(run.logdir)
    data_dir = tempfile.mkdtemp(prefix="cd-soak-")
    if run.road_races:
        where = ["--from-menu", "--races", str(run.road_races)]
        frames = args.frames * run.road_races
    else:
        where = ["--world", str(run.world), "--level", str(run.level)]
        frames = args.frames
    cmd = [args.binary, "--headless", "--autoplay", *where, "--seed", str(run.seed),
           "--frames", str(frames), "--data-dir", data_dir,
           "--log", os.path.join(run.logdir, "game.log")]
    out_path = os.path.join(run.logdir, "stdout")
    err_path = os.path.join(run.logdir, "stderr")
    start = time.monotonic()
    with open(out_path, "wb") as out, open(err_path, "wb") as err:
        proc = subprocess.Popen(cmd, stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                env=env, start_new_session=True)

        def too_long():
            run.timed_out = True
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

        timer = threading.Timer(args.timeout, too_long)
        timer.start()
        # wait4 rather than Popen.wait: it hands back this child's own peak resident size.
        _, status, usage = os.wait4(proc.pid, 0)
        timer.cancel()
        proc.returncode = os.waitstatus_to_exitcode(status)
    run.seconds = time.monotonic() - start
    run.peak_kb = usage.ru_maxrss  # kilobytes on Linux
    if proc.returncode < 0:
        run.signal = -proc.returncode
    run.code = proc.returncode
    with open(err_path, encoding="utf-8", errors="replace") as f:
        run.finding = first_finding(f.read())
    with open(out_path, encoding="utf-8", errors="replace") as f:
        lines = [l.strip() for l in f if l.strip()]
        run.result = lines[-1][:120] if lines else ""
    if run.failed:
        # Keep the store of a failed run beside its logs for a look.
        shutil.move(data_dir, os.path.join(run.logdir, "data"))
    else:
        shutil.rmtree(data_dir, ignore_errors=True)
    return run


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("seeds", nargs="?", type=int, default=3, help="seeds 1..SEEDS (default 3)")
    p.add_argument("--binary", default=os.path.join(here, "build/asan/critterdash"))
    p.add_argument("--worlds", default="0-3")
    p.add_argument("--levels", default="0-14")
    p.add_argument("--frames", type=int, default=20000, help="frame budget a race (default 20000)")
    p.add_argument("--road-races", type=int, default=20,
                   help="races of each seed's campaign from the main menu (0: none; default 20)")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    p.add_argument("--timeout", type=float, default=1800, help="seconds before a run is killed")
    p.add_argument("--logs", default=os.path.join(here, "build/soak"),
                   help="each run's stdout, stderr and game log go to LOGS/<start time>/")
    args = p.parse_args()
    if args.seeds < 1:
        raise SystemExit(f"soak: SEEDS must be 1 or more, got {args.seeds}")
    if not os.access(args.binary, os.X_OK):
        raise SystemExit(f"soak: no game program at {args.binary}")

    worlds = parse_range(args.worlds, "--worlds")
    levels = parse_range(args.levels, "--levels")
    # The long campaigns first, so they do not finish last on their own.
    runs = [Run(0, 0, s, args.road_races) for s in range(1, args.seeds + 1) if args.road_races > 0]
    runs += [Run(w, l, s) for s in range(1, args.seeds + 1) for w in worlds for l in levels]
    logroot = os.path.join(args.logs, time.strftime("%Y%m%d-%H%M%S"))
    os.makedirs(logroot)

    env = dict(os.environ)
    # Leaks count as findings; the first report ends the run so it cannot be missed.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("SDL_AUDIODRIVER", "dummy")

    print(f"soak: {len(runs)} runs ({args.seeds} seed(s) x {len(worlds) * len(levels)} levels"
          f"{f', and a {args.road_races}-race road each' if args.road_races > 0 else ''}), "
          f"{args.jobs} at a time, {args.frames} frames each, logs in {logroot}", flush=True)
    started = time.monotonic()
    done = 0
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_one, r, args, env, logroot) for r in runs]
        for fut in futures:
            r = fut.result()
            done += 1
            line = (f"[{done:>3}/{len(runs)}] {r.name}: {r.outcome():<21} {r.seconds:6.1f} s "
                    f"{r.peak_kb / 1024:6.0f} MB")
            if r.finding:
                line += f"  SANITIZER: {r.finding}"
            elif r.result:
                line += f"  {r.result}"
            print(line, flush=True)
    wall = time.monotonic() - started

    finished = [r for r in runs if r.code == 0 and not r.failed]
    no_frames = [r for r in runs if r.code == 3]
    findings = [r for r in runs if r.finding]
    failed = [r for r in runs if r.failed]
    peak = max(runs, key=lambda r: r.peak_kb)
    for r in no_frames:
        print(f"out of frames: {r.name} (log {r.logdir})")
    for r in failed:
        print(f"FAILED: {r.name}: {r.outcome()}{'; ' + r.finding if r.finding else ''} (log {r.logdir})")
    times = [r.seconds for r in runs]
    print(f"soak: {len(runs)} runs in {wall:.0f} s: {len(finished)} finished, "
          f"{len(no_frames)} out of frames, {len(failed)} failed, {len(findings)} sanitizer findings; "
          f"time a run median {statistics.median(times):.1f} s, max {max(times):.1f} s; "
          f"peak memory {peak.peak_kb / 1024:.0f} MB ({peak.name.replace('  ', ' ')})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
