#!/usr/bin/env python3
"""Whole-process figures of the program, side by side with peers where they are installed.

  bench/whole_process.py [BUILD]    (BUILD: a build folder with grafmess and samples/, default build)

Headless: start, start picture and end, against netpbm's pcxtoppm reading the same picture;
opening the chooser in a folder of 2,000 long-named pictures, against the same run without them.
Under Xvfb: time from exec until the settled picture is on the screen, peak resident memory,
threads, CPU and wake-ups while idle and while the mouse moves (200 moves a second), for
grafmess (on the X11 window system, and once more on SDL) and, when installed, for g3data
opening the same picture as PNG. Medians of 7 runs (of 201 for the headless ones); at the end,
each goal met or not.
Needs Xvfb; pcxtoppm, pnmtopng and g3data are optional.
"""
import ctypes
import faulthandler
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 7
# The mouse moves this often over the window, for long enough that the CPU time, which the
# kernel counts in ticks of 10 ms, is measured to a few per cent of itself.
MOVES_PER_S = 200
MOTION_S = 10.0
# A run of a few milliseconds varies more than that from run to run: short runs take more.
SHORT_RUNS = 201
SCREEN_W, SCREEN_H = 1024, 768
HZ = os.sysconf("SC_CLK_TCK")

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
libc = ctypes.CDLL(None)
libc.free.argtypes = [ctypes.c_void_p]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                      ctypes.c_ulong]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p)]


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                               f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp",
                               # no fresh start (refusing connections) when a client leaves
                               "-noreset"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = os.read(read, 16).decode().strip()
    os.close(read)
    return server, ":" + number


class Screen:
    def __init__(self, display):
        self.display = x11.XOpenDisplay(display.encode())
        self.root = x11.XDefaultRootWindow(self.display)

    def grab(self):
        image = x11.XGetImage(self.display, self.root, 0, 0, SCREEN_W, SCREEN_H, 0xFFFFFFFF, 2)
        if not image:
            return b""
        data = XImage.from_address(image)
        pixels = ctypes.string_at(data.data, SCREEN_W * SCREEN_H * 4)
        libc.free(ctypes.c_void_p(data.data))
        libc.free(ctypes.c_void_p(image))
        return pixels

    def move(self, x, y):
        xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        x11.XFlush(self.display)


def proc_status(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wakeups(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if "ctxt_switches" in line:
                    total += int(line.split()[1])
    return total


def window_run(command, cwd, env, screen, reference=None):
    """One run: time to the settled screen (the reference), memory, threads, idle and motion."""
    screen.move(0, 0)  # every run starts with the pointer in the same place
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    shown = None
    if reference is not None:
        while time.monotonic() - start < 10:
            if screen.grab() == reference:
                shown = time.monotonic() - start
                break
    time.sleep(2.0)
    settled = screen.grab()
    figures = {"shown_ms": shown * 1000 if shown else None,
               "hwm_mib": proc_status(process.pid, "VmHWM") / 1024,
               "threads": proc_status(process.pid, "Threads")}
    ticks, woken = cpu_ticks(process.pid), wakeups(process.pid)
    time.sleep(5.0)
    figures["idle_cpu_pct"] = (cpu_ticks(process.pid) - ticks) * 100.0 / HZ / 5.0
    figures["idle_wakeups_s"] = (wakeups(process.pid) - woken) / 5.0
    ticks, moves, began = cpu_ticks(process.pid), 0, time.monotonic()
    while time.monotonic() - began < MOTION_S:
        screen.move(300 + moves % 200, 250 + (moves // 200) % 100)
        moves += 1
        # Paced by the clock, not by the sleeps, so that the rate holds on a busy machine.
        time.sleep(max(0.0, began + moves / MOVES_PER_S - time.monotonic()))
    elapsed = time.monotonic() - began
    figures["motion_cpu_pct"] = (cpu_ticks(process.pid) - ticks) * 100.0 / HZ / elapsed
    figures["moves_s"] = moves / elapsed
    process.terminate()
    process.wait()
    return figures, settled


def first_frame_ms(command, env, screen, reference):
    """Exec until the screen shows `reference`; None when it never did."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    shown = None
    while time.monotonic() - start < 10:
        if screen.grab() == reference:
            shown = (time.monotonic() - start) * 1000
            break
    process.terminate()
    process.wait()
    time.sleep(0.2)  # the window is gone before the next run looks
    return shown


def measure_first_frame(command, env, screen):
    """The X11 window system alone: exec to one 640x480 picture shown."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    reference = screen.grab()
    process.terminate()
    process.wait()
    time.sleep(0.2)
    runs = [first_frame_ms(command, env, screen, reference) for _ in range(RUNS)]
    shown = [run for run in runs if run is not None]
    median = f"{statistics.median(shown):.1f} ms" if shown else "never"
    print(f"X11 window system, exec to a 640x480 picture shown: {median}")


def measure_window(name, command, cwd, env, screen):
    _, reference = window_run(command, cwd, env, screen)
    runs = [window_run(command, cwd, env, screen, reference)[0] for _ in range(RUNS)]
    print(f"{name}:")
    medians = {}
    for key in runs[0]:
        values = [run[key] for run in runs if run[key] is not None]
        if values:
            medians[key] = statistics.median(values)
            print(f"  {key:16} {medians[key]:8.2f}")
        else:
            print(f"  {key:16} never")
    return medians


def print_goals(figures):
    """The goals the figures are held to, each met or not, as far as this run measured them."""
    ours, peer = figures.get("grafmess", {}), figures.get("g3data", {})
    goals = []
    if "headless_ratio" in figures:
        goals.append(("headless start <= 1.0x pcxtoppm", f"{figures['headless_ratio']:.2f}x",
                      figures["headless_ratio"] <= 1.0))
    if "chooser_ms" in figures:
        goals.append(("chooser in 2,000 names <= 50 ms", f"{figures['chooser_ms']:.1f} ms",
                      figures["chooser_ms"] <= 50))
    if "shown_ms" in ours and "shown_ms" in peer:
        ratio = ours["shown_ms"] / peer["shown_ms"]
        goals.append(("picture shown <= 0.6x g3data", f"{ratio:.2f}x", ratio <= 0.6))
    if "hwm_mib" in ours:
        goals.append(("VmHWM <= 20 MiB", f"{ours['hwm_mib']:.1f} MiB", ours["hwm_mib"] <= 20))
        goals.append(("threads <= 4", f"{ours['threads']:.0f}", ours["threads"] <= 4))
        goals.append(("idle CPU <= 0.3 %", f"{ours['idle_cpu_pct']:.2f} %",
                      ours["idle_cpu_pct"] <= 0.3))
        goals.append(("idle wake-ups <= 5/s", f"{ours['idle_wakeups_s']:.1f}/s",
                      ours["idle_wakeups_s"] <= 5))
    if "motion_cpu_pct" in ours and "motion_cpu_pct" in peer:
        goals.append(("motion CPU <= g3data", f"{ours['motion_cpu_pct']:.1f} % vs "
                      f"{peer['motion_cpu_pct']:.1f} %",
                      ours["motion_cpu_pct"] <= peer["motion_cpu_pct"]))
    print("goals:")
    for goal, figure, met in goals:
        print(f"  {goal:34} {figure:22} {'met' if met else 'NOT MET'}")


def wall(command, cwd):
    start = time.monotonic()
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def measure_chooser(binary, build):
    """Opening the chooser: the whole run with 2,000 long names, less the same run without."""
    with open(os.path.join(build, "samples", "grafmess.pic"), "rb") as picture:
        start_picture = picture.read()
    folders = []
    for names in (0, 2000):
        folder = tempfile.mkdtemp(prefix="grafmess_bench_")
        with open(os.path.join(folder, "grafmess.pic"), "wb") as f:
            f.write(start_picture)
        for i in range(names):
            with open(os.path.join(folder, f"Messung vom Mai {i + 1:04}.pcx"), "wb") as f:
                f.write(b"x")
        with open(os.path.join(folder, "s.txt"), "w") as script:
            script.write("key Right\nkey Enter\n")  # Datei, "Diagramm einlesen"
        folders.append(folder)
    command = [binary, "--headless", "--script", "s.txt"]
    pairs = [(wall(command, folders[0]), wall(command, folders[1])) for _ in range(SHORT_RUNS)]
    empty, full = statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs)
    print(f"chooser in 2,000 long names: {(full - empty) * 1000:.1f} ms"
          f" (whole run {full * 1000:.1f} ms, without the names {empty * 1000:.1f} ms)")
    for folder in folders:
        shutil.rmtree(folder, ignore_errors=True)
    return (full - empty) * 1000


def main():
    faulthandler.enable()
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    binary = os.path.join(build, "grafmess")
    folder = tempfile.mkdtemp(prefix="grafmess_bench_")
    shutil.copy(os.path.join(build, "samples", "grafmess.pic"), folder)
    with open(os.path.join(folder, "s.txt"), "w") as script:
        script.write("")
    headless = [binary, "--headless", "--script", "s.txt"]
    figures = {}
    if shutil.which("pcxtoppm"):
        pairs = [(wall(headless, folder), wall(["pcxtoppm", "grafmess.pic"], folder))
                 for _ in range(SHORT_RUNS)]
        ours, theirs = statistics.median(p[0] for p in pairs), statistics.median(p[1] for p in pairs)
        print(f"headless start+picture+end: {ours * 1000:.1f} ms, pcxtoppm {theirs * 1000:.1f} ms,"
              f" ratio {ours / theirs:.2f}")
        figures["headless_ratio"] = ours / theirs
    else:
        print(f"headless start+picture+end: {statistics.median(wall(headless, folder) for _ in range(SHORT_RUNS)) * 1000:.1f} ms (no pcxtoppm)")
    figures["chooser_ms"] = measure_chooser(binary, build)

    server, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("SDL_VIDEODRIVER", None)
        screen = Screen(display)
        first_frame = os.path.join(build, "bench", "x11_first_frame")
        if os.path.exists(first_frame):
            measure_first_frame([first_frame, os.path.join(build, "grafmess-x11.so")], env, screen)
        figures["grafmess"] = measure_window("grafmess", [binary, "--dir", folder], folder, env,
                                             screen)
        # The same window on SDL, the window system where X11's module cannot open.
        measure_window("grafmess on SDL", [binary, "--dir", folder], folder,
                       dict(env, SDL_VIDEODRIVER="x11"), screen)
        if shutil.which("g3data") and shutil.which("pcxtoppm") and shutil.which("pnmtopng"):
            subprocess.run("pcxtoppm grafmess.pic | pnmtopng > chart.png", shell=True, cwd=folder,
                           check=True, stderr=subprocess.DEVNULL)
            figures["g3data"] = measure_window("g3data", ["g3data", "chart.png"], folder, env,
                                               screen)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    print_goals(figures)


if __name__ == "__main__":
    main()
