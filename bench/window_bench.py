#!/usr/bin/env python3
"""The game in a real window under Xvfb: idle CPU, quit latency and start-up cost.

    bench/window_bench.py idle     [--driver software|default] [--seconds 10] [--size 1280x768]
    bench/window_bench.py quit     [--driver ...] [--runs 10]
    bench/window_bench.py startup  [--driver ...] [--runs 30] [--game OTHER_BUILD] [--game-arg=--mute]

Needs Xvfb, xdotool and openbox (a window manager, so that a window can be minimised):
    apt-get install xvfb xdotool x11-utils openbox
Each command starts its own Xvfb. SDL_AUDIODRIVER is "dummy" unless --audio says otherwise
(--audio '' leaves the choice to SDL; --audio pulseaudio needs a running server).

idle: CPU while waiting for the first tap, racing, minimised during the race, paused and
minimised while paused. CPU is utime + stime of the whole process (every thread, ended ones
included) from /proc/PID/stat; the busy threads come from /proc/PID/task/*/stat. Frame rates
come from the game's own log: CRITTERDASH_FRAME_STATS=1 makes it log frames run and presented
once a second.
quit: the window manager's close (alt+F4) to the end of the process, half the runs mid-race.
startup: `critterdash --frames 1 --windowed 1280x768` (the main menu's first frame; --scene
GameScene for a race's) beside bench/bare_window (a window, a renderer and one presented frame,
made the way the game makes them), runs interleaved; wall time and peak RSS (getrusage of the
child), each ratio beside its limit (1.5 for the wall time, 1.3 for the peak memory). "drawn" is
bare_window drawing one small picture too: what a driver's first draw costs any program (Mesa's
OpenGL compiles its shaders with LLVM then), shown beside the limit's floor, not instead of it.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TICK = os.sysconf("SC_CLK_TCK")


def stat_fields(path):
    with open(path) as f:
        text = f.read()
    # The command name may hold spaces and parentheses; fields start after the last ")".
    name = text[text.index("(") + 1:text.rindex(")")]
    return name, text[text.rindex(")") + 2:].split()


def process_cpu(pid):
    """Seconds of CPU of the whole process so far."""
    _, f = stat_fields(f"/proc/{pid}/stat")
    return (int(f[11]) + int(f[12])) / TICK


def thread_cpu(pid):
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            name, f = stat_fields(f"/proc/{pid}/task/{tid}/stat")
        except (FileNotFoundError, ProcessLookupError):
            continue
        out[f"{name}/{tid}"] = (int(f[11]) + int(f[12])) / TICK
    return out


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Display:
    """A private Xvfb with a window manager, for as long as the bench runs."""

    def __init__(self, wm=True):
        if not shutil.which("Xvfb"):
            sys.exit("window_bench: Xvfb is missing (apt-get install xvfb xdotool openbox)")
        for n in range(90, 200):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.name = f":{n}"
                break
        self.xvfb = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = dict(os.environ, DISPLAY=self.name)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{self.name[1:]}"):
                break
            time.sleep(0.05)
        time.sleep(0.2)
        self.wm = None
        if wm and shutil.which("openbox"):
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)
        if check and r.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout.strip()

    def close(self):
        for p in (self.wm, self.xvfb):
            if p:
                p.terminate()
                p.wait()


def game_env(display, args):
    env = dict(display.env)
    if args.driver == "software":
        env["SDL_RENDER_DRIVER"] = "software"
    if args.audio:
        env["SDL_AUDIODRIVER"] = args.audio
    return env


def start_game(display, args, extra, data_dir, log):
    exe = os.path.join(ROOT, args.build, "critterdash")
    cmd = [exe, "--windowed", args.size, "--data-dir", data_dir, "--log", log, *extra]
    env = game_env(display, args)
    env["CRITTERDASH_FRAME_STATS"] = "1"
    return subprocess.Popen(cmd, env=env, cwd=data_dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def find_window(display, pid, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        out = display.xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "Critter Dash", check=False)
        if out:
            return out.split()[-1]
        time.sleep(0.05)
    raise RuntimeError("the game's window did not appear")


def frame_stats(log, since_line):
    """(frames run, frames presented, seconds) summed over the stats lines after `since_line`."""
    run = shown = secs = 0.0
    with open(log) as f:
        lines = f.readlines()[since_line:]
    for line in lines:
        m = re.search(r"frames: (\d+) run, (\d+) presented in ([\d.]+) s", line)
        if m:
            run += int(m.group(1))
            shown += int(m.group(2))
            secs += float(m.group(3))
    return run, shown, secs


def log_lines(log):
    with open(log) as f:
        return len(f.readlines())


def measure(pid, seconds, log):
    start_line = log_lines(log)
    t0, c0, th0 = time.time(), process_cpu(pid), thread_cpu(pid)
    time.sleep(seconds)
    t1, c1, th1 = time.time(), process_cpu(pid), thread_cpu(pid)
    run, shown, secs = frame_stats(log, start_line)
    threads = {k: (th1[k] - th0.get(k, 0)) / (t1 - t0) for k in th1}
    return (c1 - c0) / (t1 - t0), threads, (run / secs if secs else 0), (shown / secs if secs else 0)


def report(label, cpu, threads, fps_run, fps_shown):
    busy = ", ".join(f"{k} {v * 100:.1f}%" for k, v in sorted(threads.items(), key=lambda kv: -kv[1]) if v >= 0.005)
    print(f"{label:16s} {cpu * 100:6.1f}% of a core   frames/s run {fps_run:6.1f} presented {fps_shown:6.1f}   "
          f"[{busy}]", flush=True)


def minimize(display, pid, win):
    display.xdotool("windowminimize", win)
    time.sleep(1)
    if display.xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", "Critter Dash", check=False):
        print("(the window manager did not minimise the window)")


def bench_idle(args):
    display = Display()
    data = tempfile.mkdtemp(prefix="cd-idle-")
    log = os.path.join(data, "log.txt")
    game = start_game(display, args, ["--scene", "GameScene", "--world", "0", "--level", "0"], data, log)
    try:
        win = find_window(display, game.pid)
        time.sleep(args.settle)
        print(f"driver {args.driver}, audio {args.audio or 'default'}, {args.seconds:.0f} s each")
        with open(log) as f:
            print("".join(line for line in f if line.startswith(("video:", "sound:"))), end="")
        report("waiting", *measure(game.pid, args.seconds, log))
        display.xdotool("mousemove", "--window", win, "640", "384", "click", "1")
        time.sleep(1)
        report("racing", *measure(game.pid, args.seconds, log))
        minimize(display, game.pid, win)
        report("minimized racing", *measure(game.pid, args.seconds, log))
        display.xdotool("windowactivate", "--sync", win, check=False)
        time.sleep(1)
        # The race may pause by itself when the window gets its focus back; a key press then
        # would resume it.
        _, _, _, shown = measure(game.pid, 2, log)
        if shown > 5:
            display.xdotool("key", "--window", win, "Escape")
        else:
            print("(the race paused by itself when the window came back)")
        time.sleep(args.settle)
        report("paused", *measure(game.pid, args.seconds, log))
        minimize(display, game.pid, win)
        report("minimized", *measure(game.pid, args.seconds, log))
        print(f"peak RSS {peak_rss_kib(game.pid) / 1024:.0f} MiB")
    finally:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(5)
        except subprocess.TimeoutExpired:
            game.kill()
        display.close()
        shutil.rmtree(data, ignore_errors=True)


def bench_quit(args):
    """Window close (the window manager's close button) to the process's end."""
    display = Display()
    times = []
    try:
        for i in range(args.runs):
            data = tempfile.mkdtemp(prefix="cd-quit-")
            log = os.path.join(data, "log.txt")
            game = start_game(display, args, ["--scene", "GameScene", "--world", "0", "--level", "0"], data, log)
            win = find_window(display, game.pid)
            display.xdotool("windowactivate", "--sync", win, check=False)
            time.sleep(args.settle)
            if i % 2:  # half the runs close during a race, with its music and effects playing
                display.xdotool("mousemove", "--window", win, "640", "384", "click", "1")
                time.sleep(1)
            t0 = time.perf_counter()
            if args.close == "destroy":
                display.xdotool("windowclose", win)
            else:  # the window manager's close: WM_DELETE_WINDOW, as its close button sends
                display.xdotool("key", "alt+F4")
            game.wait(10)
            times.append(time.perf_counter() - t0)
            shutil.rmtree(data, ignore_errors=True)
        print(f"driver {args.driver}: window close -> exit over {len(times)} runs: "
              f"median {statistics.median(times) * 1000:.0f} ms, max {max(times) * 1000:.0f} ms, "
              f"min {min(times) * 1000:.0f} ms")
    finally:
        display.close()


def timed_run(cmd, env, cwd=None):
    """Wall seconds and peak RSS (KiB) of one run."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{cmd[0]} exited with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_maxrss


def bench_startup(args):
    """A race's first frame in a window beside a bare SDL program that presents one frame."""
    display = Display(wm=False)
    data = tempfile.mkdtemp(prefix="cd-start-")
    env = game_env(display, args)
    scene = ["--scene", args.scene] if args.scene != "MainMenuScene" else []
    if args.scene == "GameScene":
        scene += ["--world", "2", "--level", "2"]
    game = [os.path.join(ROOT, args.build, "critterdash"), *scene, "--frames", "1", "--windowed", "1280x768",
            "--data-dir", data, *args.extra]
    bare = [os.path.join(ROOT, args.build, "bench", "bare_window"), "1280", "768"]
    drawn = [*bare, "picture"]  # the floor plus what the first draw of anything costs the driver
    if args.game:  # another build of the game, to compare two versions against the same floor
        game[0] = os.path.abspath(args.game)
    try:
        results = {"bare": [], "drawn": [], "game": []}
        for _ in range(2):  # warm the file cache
            timed_run(bare, env, data)
            timed_run(game, env, data)
        for _ in range(args.runs):  # interleaved, so drifts hit all alike
            results["bare"].append(timed_run(bare, env, data))
            results["drawn"].append(timed_run(drawn, env, data))
            results["game"].append(timed_run(game, env, data))
        med = {k: (statistics.median(w for w, _ in v), statistics.median(m for _, m in v)) for k, v in results.items()}
        low = {k: min(w for w, _ in v) for k, v in results.items()}
        for k, (w, m) in med.items():
            print(f"{k:5s} wall median {w * 1000:7.1f} ms (fastest {low[k] * 1000:6.1f})   "
                  f"peak RSS median {m / 1024:6.1f} MiB")
        print(f"{args.scene} first frame / bare window: wall {med['game'][0] / med['bare'][0]:.2f}x "
              f"(fastest {low['game'] / low['bare']:.2f}x), limit 1.5x; "
              f"peak RSS {med['game'][1] / med['bare'][1]:.2f}x, limit 1.3x")
        print(f"(over a bare window that draws one small picture: peak RSS "
              f"{med['game'][1] / med['drawn'][1]:.2f}x; the first draw itself costs the driver "
              f"{(med['drawn'][1] - med['bare'][1]) / 1024:.1f} MiB)")
    finally:
        display.close()
        shutil.rmtree(data, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("what", choices=["idle", "quit", "startup"])
    p.add_argument("--build", default="build/release", help="build folder, relative to the repository")
    p.add_argument("--driver", choices=["software", "default"], default="software", help="SDL render driver")
    p.add_argument("--audio", default="dummy", help="SDL_AUDIODRIVER ('' for SDL's choice)")
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--size", default="1280x768", help="window size for idle and quit")
    p.add_argument("--scene", default="MainMenuScene", help="startup: the first scene (the game's own by default)")
    p.add_argument("--game", help="startup: the game program to measure (default: the build's)")
    p.add_argument("--game-arg", dest="extra", action="append", default=[],
                   help="startup: one more option for the game (repeat for more), e.g. --game-arg=--mute")
    p.add_argument("--settle", type=float, default=2, help="seconds to wait before each measurement")
    p.add_argument("--runs", type=int, default=10)
    p.add_argument("--close", choices=["wm", "destroy"], default="wm",
                   help="close by the window manager's close request (alt+F4) or by destroying the window")
    args = p.parse_args()
    {"idle": bench_idle, "quit": bench_quit, "startup": bench_startup}[args.what](args)


if __name__ == "__main__":
    main()
