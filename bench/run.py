#!/usr/bin/env python3
"""Kobanto's benchmark: conversion time and memory against the JPEG decoder's own speed.

Builds the program in Release into build-bench/ (and a copy that prints its phase timings into
build-bench/profile/), makes photograph-like inputs, then times in one run, alternating the
commands:
  (a) kobanto headless, default settings, on one picture and on batches of pictures, the batch
      also pinned to one core (taskset -c 0) so that the scaling over the cores shows;
  (b) djpeg -outfile /dev/null on the same sources, one after another: the one-core decode floor,
      since every source has to be decoded at full size;
  (c) vipsthumbnail SRC -s 1800x1200 -o OUT[Q=55], once per picture (Debian's libvips-tools);
  (d) ImageMagick's convert SRC -sample 30% -quality 55 OUT, once per picture.
It prints the medians, their ratios, the peak memory of each and where the program's own time goes.
Run by `make bench`; never part of `make test`.
"""

import argparse
import os
import platform
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONVERT = "/usr/bin/convert"
VIPS = "/usr/bin/vipsthumbnail"
BATCH = 10
# The batch's memory budget (BatchOptions::kDefaultMemoryBudget) and the target for one picture.
BATCH_BUDGET_MIB = 256
ONE_PICTURE_TARGET_MIB = 60


def log(text=""):
    print(text, flush=True)


# ---------------------------------------------------------------------------------------------
# Building and inputs


def build(folder, extra):
    # The bench preset (CMakePresets.json): Release at -O2 (GCC 12 at -O3 raises a false
    # -Wrestrict inside std::string, which -Werror refuses), without the test suite.
    subprocess.run(["cmake", "--preset", "bench", "-B", str(folder)] + extra, check=True,
                   cwd=ROOT, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(folder), "-j", "2", "--target", "kobanto",
                    "kobanto-sample"], check=True, stdout=subprocess.DEVNULL)


def make_inputs(sample, data):
    """Photograph-like 24-megapixel pictures (colour, 4:2:0, quality 90, texture and sensor
    noise): a batch of them, and one more for the single picture."""
    data.mkdir(parents=True, exist_ok=True)
    wanted = [(data / f"p24-{i:02d}.jpg", 6000, 4000, i) for i in range(1, BATCH + 1)]
    wanted.append((data / "p24.jpg", 6000, 4000, 99))
    for path, width, height, seed in wanted:
        if path.exists() and path.stat().st_mtime >= sample.stat().st_mtime:
            continue
        subprocess.run([str(sample), str(path), str(width), str(height), str(seed)], check=True)
    return [w[0] for w in wanted[:BATCH]], wanted[-1][0]


def executable_folder(program, folder):
    """A folder of its own for the program, with no settings file: default settings throughout
    (30 %, quality 55), and the save folder is the temporary folder, which TMPDIR names."""
    if folder.exists():
        shutil.rmtree(folder)
    (folder / "bin").mkdir(parents=True)
    (folder / "out").mkdir()
    shutil.copy2(program, folder / "bin" / "kobanto")
    return folder / "bin" / "kobanto", folder / "out"


def headless_env(save_folder):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    env["TMPDIR"] = str(save_folder)
    return env


# ---------------------------------------------------------------------------------------------
# Running


class Run:
    def __init__(self, wall, cpu, rss_kb, stderr):
        self.wall = wall  # seconds
        self.cpu = cpu  # user + system seconds
        self.rss_kb = rss_kb
        self.stderr = stderr


def run_once(argv, env=None, started=None):
    """Runs argv to its end; wall time, CPU time and peak memory from the kernel's accounting."""
    t0 = time.monotonic_ns()
    if started is not None:
        started.append(t0)
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    stderr = child.stderr.read()
    _, status, usage = os.wait4(child.pid, 0)
    t1 = time.monotonic_ns()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"bench: {' '.join(map(str, argv))} failed ({child.returncode}): "
                 f"{stderr.decode(errors='replace')}")
    return Run((t1 - t0) / 1e9, usage.ru_utime + usage.ru_stime, usage.ru_maxrss,
               stderr.decode(errors="replace"))


class Command:
    """A named task made of one or more processes run one after another; its time is their sum."""

    def __init__(self, name, argvs, env=None, pictures=1, outputs=None):
        self.name, self.argvs, self.env, self.pictures = name, argvs, env, pictures
        self.outputs = outputs  # a folder emptied before each run
        self.walls, self.cpus, self.rss = [], [], []

    def run(self, record=True):
        wall = cpu = 0.0
        rss = 0
        if self.outputs is not None:
            clear(self.outputs)
        for argv in self.argvs:
            r = run_once(argv, self.env)
            wall, cpu, rss = wall + r.wall, cpu + r.cpu, max(rss, r.rss_kb)
        if record:
            self.walls.append(wall)
            self.cpus.append(cpu)
            self.rss.append(rss)

    def median(self):
        return statistics.median(self.walls)

    def per_picture(self):
        return self.median() / self.pictures


def clear(folder):
    """Removes the outputs of earlier runs: users convert new photographs into a folder that does
    not hold their shrunk copies yet, and replacing an existing file costs its truncation (on an
    ext4 mounted with discard, several milliseconds a file)."""
    for entry in folder.iterdir():
        if entry.is_file() and entry.name.startswith("S_"):
            entry.unlink()


def peak_rss_time_v(argv, env):
    """Maximum resident set size (KB) as /usr/bin/time -v reports it."""
    r = subprocess.run(["/usr/bin/time", "-v"] + [str(a) for a in argv], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    for line in r.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    sys.exit("bench: /usr/bin/time -v gave no peak memory")


def instructions(argv, env=None):
    """Instructions executed, as valgrind's callgrind counts them: a figure that other load on the
    machine does not disturb."""
    r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                       + [str(a) for a in argv], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, text=True, check=True)
    for line in r.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[1])
    sys.exit("bench: callgrind gave no instruction count")


def picture_size(sample, path):
    out = subprocess.run([str(sample), "--info", str(path)], check=True, capture_output=True,
                         text=True).stdout.strip()
    w, h = out.split("x")
    return int(w), int(h)


# ---------------------------------------------------------------------------------------------
# The phase profile


PHASES = [
    ("load", "read the source file and its header"),
    ("intermediate", "allocate the intermediate picture"),
    ("decoded-picture", "allocate a whole decoded picture (none when decoded in bands)"),
    ("decode", "decode at full size, in bands into the nearest-neighbour copy"),
    ("stretch", "nearest-neighbour copy of a whole decoded picture"),
    ("assign", "copy into the output picture"),
    ("encode", "encode at quality 55"),
]


def profile(program, source, env, rounds):
    """Median phase timings (milliseconds) of several runs of the profiling build."""
    samples = {}
    for _ in range(rounds):
        started = []
        r = run_once([program, source], env, started)
        marks, phases = {}, {}
        for line in r.stderr.splitlines():
            f = line.split()
            if len(f) >= 4 and f[0] == "kobanto-profile" and f[1] == "mark":
                marks[f[2]] = int(f[3])
            elif len(f) >= 5 and f[0] == "kobanto-profile" and f[1] == "phase":
                phases[f[2]] = int(f[4])
        t0 = started[0]
        end = t0 + int(r.wall * 1e9)
        ms = lambda ns: ns / 1e6
        row = {
            "exec and loading the libraries, to main": ms(marks["main"] - t0),
            "QApplication (offscreen platform)": ms(marks["qapplication"] - marks["main"]),
            "settings window created (hidden)": ms(marks["setting-window"] - marks["qapplication"]),
            "to the batch": ms(marks["batch"] - marks["setting-window"]),
        }
        known = 0
        for name, _ in PHASES:
            row[name] = ms(phases.get(name, 0))
            known += phases.get(name, 0)
        # The decoded picture is allocated inside the decode.
        row["decode"] -= row["decoded-picture"]
        known -= phases.get("decoded-picture", 0)
        row["write"] = ms(phases.get("save", 0) - phases.get("encode", 0))
        known += phases.get("save", 0) - phases.get("encode", 0)
        row["settings"] = ms(phases["shrink"] - known)
        row["batch to the end of the process"] = ms(end - marks["completion-window"]) + ms(
            marks["completion-window"] - marks["batch"] - phases["shrink"])
        row["total"] = ms(end - t0)
        for k, v in row.items():
            samples.setdefault(k, []).append(v)
    return {k: statistics.median(v) for k, v in samples.items()}


# ---------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7, help="timed rounds (at least 5)")
    parser.add_argument("--kobanto", help="time this kobanto binary instead of the Release build")
    parser.add_argument("--no-build", action="store_true", help="use the existing builds")
    parser.add_argument("--profile-only", action="store_true",
                        help="only where the time goes, for one 24 MP picture")
    args = parser.parse_args()
    rounds = max(args.rounds, 5)

    folder = ROOT / "build-bench"
    profile_folder = folder / "profile"
    if not args.no_build:
        log("Building the Release program into build-bench/ and its profiling copy ...")
        build(folder, [])
        build(profile_folder, ["-DKOBANTO_PROFILE=ON"])
    for tool in ("djpeg", CONVERT, VIPS, "/usr/bin/time", "taskset"):
        if not shutil.which(tool):
            sys.exit(f"bench: {tool} is missing (make bench installs it)")

    sample = folder / "tools" / "kobanto-sample"
    work = folder / "bench"
    log("Making the inputs (once) ...")
    batch, big = make_inputs(sample, work / "data")

    program, save = executable_folder(Path(args.kobanto or folder / "kobanto"), work / "run")
    profiled, profile_save = executable_folder(profile_folder / "kobanto", work / "run-profile")
    env = headless_env(save)
    converted = work / "convert"
    converted.mkdir(exist_ok=True)
    thumbnails = work / "vips"
    thumbnails.mkdir(exist_ok=True)

    if args.profile_only:
        report_profile(profiled, big, headless_env(profile_save), rounds, None)
        return

    def kobanto(name, sources, pinned=False):
        pin = ["taskset", "-c", "0"] if pinned else []
        return Command(name, [pin + [program] + sources], env, len(sources), save)

    def djpeg(name, sources):
        return Command(name, [["djpeg", "-outfile", "/dev/null", s] for s in sources], None,
                       len(sources))

    def vips(name, sources):
        return Command(name, [[VIPS, s, "-s", "1800x1200",
                               "-o", str(thumbnails / ("S_" + s.name)) + "[Q=55]"]
                              for s in sources], None, len(sources), thumbnails)

    def convert(name, sources):
        return Command(name, [[CONVERT, s, "-sample", "30%", "-quality", "55",
                               converted / ("S_" + s.name)] for s in sources], None, len(sources),
                       converted)

    commands = {
        "k24": kobanto("kobanto, one 24 MP picture", [big]),
        "d24": djpeg("djpeg, one 24 MP picture", [big]),
        "v24": vips("vipsthumbnail, one 24 MP picture", [big]),
        "c24": convert("convert, one 24 MP picture", [big]),
        "kb": kobanto(f"kobanto, batch of {BATCH} x 24 MP", batch),
        "kp": kobanto(f"kobanto, the batch on one core", batch, pinned=True),
        "db": djpeg(f"djpeg, {BATCH} x 24 MP", batch),
        "vb": vips(f"vipsthumbnail, {BATCH} x 24 MP", batch),
        "cb": convert(f"convert, {BATCH} x 24 MP", batch),
        "k5": kobanto("kobanto, batch of 5 x 24 MP", batch[:5]),
    }
    order = ["k24", "d24", "v24", "c24", "kb", "kp", "db", "vb", "cb", "k5"]

    cores = os.cpu_count()
    log(f"Machine: {platform.machine()}, {cores} cores, load average "
        f"{os.getloadavg()[0]:.2f} at the start")
    log(f"Timing {rounds} rounds (after one warm-up round), commands alternating ...")
    for c in order:
        commands[c].run(record=False)
    for r in range(rounds):
        for c in order:
            commands[c].run()
    load_end = os.getloadavg()[0]

    log()
    log(f"Medians of {rounds} runs, wall-clock (CPU user+system in brackets):")
    for c in order:
        cmd = commands[c]
        per = f", {cmd.per_picture() * 1000:7.1f} ms per picture" if cmd.pictures > 1 else ""
        log(f"  {cmd.name:34s} {cmd.median() * 1000:8.1f} ms "
            f"({statistics.median(cmd.cpus) * 1000:7.1f} ms CPU){per}")

    def ratio(a, b):
        return commands[a].median() / commands[b].median()

    log()
    log("Ratios of wall-clock medians, this run (targets in brackets):")
    log(f"  one 24 MP picture, start-up included:  kobanto / djpeg {ratio('k24', 'd24'):.2f} "
        f"(<= 1.00); vipsthumbnail / kobanto {ratio('v24', 'k24'):.2f}, "
        f"ImageMagick / kobanto {ratio('c24', 'k24'):.2f} (> 1)")
    log(f"  batch of {BATCH} x 24 MP on {os.cpu_count()} cores: kobanto / djpeg one after another "
        f"{ratio('kb', 'db'):.2f} (<= 0.45); the same batch on one core {ratio('kp', 'db'):.2f}; "
        f"scaling one core / all cores {ratio('kp', 'kb'):.2f}")
    log(f"  batch: vipsthumbnail / kobanto {ratio('vb', 'kb'):.2f}, ImageMagick / kobanto "
        f"{ratio('cb', 'kb'):.2f} (> 1)")
    log("  CPU-time ratios kobanto / djpeg (less disturbed by other load on the machine): "
        + ", ".join(f"{n} {statistics.median(commands[a].cpus) / statistics.median(commands[b].cpus):.2f}"
                    for n, a, b in (("24 MP", "k24", "d24"), (f"batch {BATCH}", "kb", "db"))))

    if shutil.which("valgrind"):
        k, d = instructions([program, big], env), instructions(["djpeg", "-outfile", "/dev/null", big])
        log(f"  instructions (callgrind), one 24 MP picture: kobanto {k / 1e9:.2f} G, djpeg "
            f"{d / 1e9:.2f} G, ratio {k / d:.2f}")

    log()
    log("Growth: kobanto's time per picture")
    log(f"  1 picture {commands['k24'].per_picture() * 1000:.1f} ms, 5 pictures "
        f"{commands['k5'].per_picture() * 1000:.1f} ms, {BATCH} pictures "
        f"{commands['kb'].per_picture() * 1000:.1f} ms (24 MP each)")

    # Memory, as /usr/bin/time -v reports it.
    log()
    log("Peak memory (Maximum resident set size, /usr/bin/time -v):")
    tiny = work / "data" / "tiny.jpg"
    if not tiny.exists():
        subprocess.run([str(sample), str(tiny), "16", "16", "1"], check=True)
    baseline = statistics.median(peak_rss_time_v([program, tiny], env) for _ in range(3))
    peaks = {}
    for key, argv, e in (
        ("k24", [program, big], env), ("d24", ["djpeg", "-outfile", "/dev/null", big], None),
        ("v24", [VIPS, big, "-s", "1800x1200", "-o", str(thumbnails / "S_p24.jpg") + "[Q=55]"],
         None),
        ("c24", [CONVERT, big, "-sample", "30%", "-quality", "55", converted / "S_p24.jpg"], None),
        ("kb", [program] + batch, env),
        ("kp", ["taskset", "-c", "0", program] + batch, env),
    ):
        peaks[key] = statistics.median(peak_rss_time_v(argv, e) for _ in range(3))
    # The outputs are what the program promises: the sizes of 30 %.
    for src in [big] + batch:
        got = picture_size(sample, save / ("S_" + src.name))
        if got != (1800, 1200):
            sys.exit(f"bench: S_{src.name} is {got[0]}x{got[1]}, not 1800x1200")
    log(f"  kobanto on a 16 x 16 picture (the Qt runtime's own baseline): {baseline / 1024:.1f} MiB")
    for key in ("k24", "d24", "v24", "c24", "kb", "kp"):
        log(f"  {commands[key].name:34s} {peaks[key] / 1024:8.1f} MiB")
    log(f"  targets: one 24 MP picture <= {ONE_PICTURE_TARGET_MIB} MiB "
        f"({'met' if peaks['k24'] / 1024 <= ONE_PICTURE_TARGET_MIB else 'NOT met'}); the batch "
        f"within its budget, the baseline + {BATCH_BUDGET_MIB} MiB "
        f"({'met' if peaks['kb'] / 1024 <= baseline / 1024 + BATCH_BUDGET_MIB else 'NOT met'})")
    log("  Debian's ImageMagick policy (/etc/ImageMagick-6/policy.xml) caps its pixel cache at "
        "256 MiB of memory and 512 MiB of map; its peak reflects that cap.")

    log()
    report_profile(profiled, big, headless_env(profile_save), rounds, commands["d24"].median())
    log()
    log(f"Load average {load_end:.2f} at the end of the timed rounds ({cores} cores); other work "
        "on the machine shows in the wall-clock times.")
    log()
    log("Windows: Kobanto.exe under Wine (bench/windows.py)")
    subprocess.run([str(ROOT / "scripts" / "windows" / "with-xvfb"), sys.executable,
                    str(ROOT / "bench" / "windows.py"), "--linux", str(program), "--sample",
                    str(sample), "--work", str(work), "--rounds", str(rounds)], check=True)


def report_profile(profiled, big, env, rounds, djpeg_seconds):
    log("Where kobanto's time goes, one 24 MP picture (profiling build, medians of "
        f"{rounds} runs):")
    prof = profile(profiled, big, env, rounds)
    line = lambda text, ms: log(f"  {text:58s} {ms:7.1f} ms")
    start = list(prof)[:4]
    line("start-up to the first picture", sum(prof[k] for k in start))
    for k in start:
        line("  " + k, prof[k])
    names = dict(PHASES)
    names["write"] = "create and write the output file"
    names["settings"] = "six settings reads, releasing the pictures"
    for k in [p for p, _ in PHASES] + ["write", "settings"]:
        line(f"{k}: {names[k]}", prof[k])
    line("end: completion window, message loop, exit (freeing)",
         prof["batch to the end of the process"])
    floor = f"   (djpeg alone: {djpeg_seconds * 1000:.1f} ms)" if djpeg_seconds else ""
    log(f"  {'total':58s} {prof['total']:7.1f} ms{floor}")


if __name__ == "__main__":
    main()
