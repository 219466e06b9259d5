#!/usr/bin/env python3
"""Kobanto's Windows benchmark: the per-picture work of Kobanto.exe, 32-bit and 64-bit, under Wine.

Run by bench/run.py (`make bench`) on the 24 MP pictures it makes, inside scripts/windows/with-xvfb
(Kobanto.exe opens its windows on a private Xvfb display). Each program converts a batch of 30 and
a batch of 10 pictures with the default settings (30 %, quality 55); the difference of the two
medians over 20 is its work per picture, in which the start-up (Wine's, for the Windows programs)
cancels out. Beside them, the Linux build measured the same way, and the decoder alone: Debian's
djpeg and djpeg.exe built from the same libjpeg-turbo for each Windows build, one picture per
process, less the same process started without a picture (`djpeg -version`). CPU-bound code runs
natively under Wine, so the figures compare the compiled code, not the systems.

The per-picture figures are CPU time (user + system of the program's own process). A Windows
program's wall-clock time under Wine also holds waits on the Wine server and the X server that
come and go from run to run (a second at a time, for Kobanto.exe and djpeg.exe alike), so the
difference of two batches' wall-clock medians says nothing about the program; the medians are
printed as measured.

The Windows builds are those of `make windows` (build-win32/, build-win64/), brought up to date
here (Kobanto.exe only, and djpeg.exe once); a build folder that does not exist is skipped.
"""

import argparse
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WINE_RUN = ROOT / "scripts" / "windows" / "wine-run"
WINE64 = "/usr/lib/wine/wine64"
SMALL, LARGE = 10, 30
BUILDS = (  # name, build folder, libjpeg-turbo architecture, Wine architecture
    ("Kobanto.exe 32-bit", ROOT / "build-win32", "i686", "win32"),
    ("Kobanto.exe 64-bit", ROOT / "build-win64", "x86_64", "win64"),
)


def log(text=""):
    print(text, flush=True)


def timed(argv, env=None):
    """Wall-clock and CPU (user + system) seconds of one run of argv, which must succeed, both
    taken when the program ends. The CPU time is the program's own (under Wine the Windows program
    runs in the process wine-run starts), less disturbed by other work on the machine than the
    wall-clock time. Its error output goes to a file, not a pipe: a process Wine starts on the way
    (and keeps for a while) inherits it, and reading a pipe to its end would wait for that one
    too."""
    with tempfile.TemporaryFile() as errors:
        t0 = time.monotonic()
        child = subprocess.Popen([str(a) for a in argv], env=env, stdout=subprocess.DEVNULL,
                                 stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - t0
        if os.waitstatus_to_exitcode(status) != 0:
            errors.seek(0)
            sys.exit(f"bench: {' '.join(map(str, argv))} failed: "
                     f"{errors.read().decode(errors='replace')}")
    return wall, usage.ru_utime + usage.ru_stime


def clear(folder):
    for entry in folder.iterdir():
        if entry.name.startswith("S_"):
            entry.unlink()


class Measure:
    """A named run made again every round; `before` empties its output folder first."""

    def __init__(self, name, argv, env=None, outputs=None):
        self.name, self.argv, self.env, self.outputs = name, argv, env, outputs
        self.walls, self.cpus = [], []

    def run(self, record=True):
        if self.outputs is not None:
            clear(self.outputs)
        wall, cpu = timed(self.argv, self.env)
        if record:
            self.walls.append(wall)
            self.cpus.append(cpu)

    def median(self, cpu=False):
        return statistics.median(self.cpus if cpu else self.walls)


class Program:
    """One converter: the large and the small batch; its per-picture work is their difference."""

    def __init__(self, name, command, batch, env, outputs):
        self.name, self.outputs = name, outputs
        self.large = Measure(f"{name}, {LARGE} pictures", command + batch[:LARGE], env, outputs)
        self.small = Measure(f"{name}, {SMALL} pictures", command + batch[:SMALL], env, outputs)

    def measures(self):
        # The large batch last, so that after a round its outputs are all there to compare.
        return [self.small, self.large]

    def per_picture(self):
        """CPU seconds per picture (the module's docstring says why not wall-clock)."""
        return (self.large.median(cpu=True) - self.small.median(cpu=True)) / (LARGE - SMALL)


class Decoder:
    """djpeg on one picture, less the same program's start without a picture."""

    def __init__(self, name, command, picture, null, env=None):
        self.name = name
        self.decode = Measure(f"{name}, one picture", command + ["-outfile", null, picture], env)
        self.start = Measure(f"{name} -version", command + ["-version"], env)

    def measures(self):
        return [self.decode, self.start]

    def per_picture(self):
        """CPU seconds of one decode."""
        return self.decode.median(cpu=True) - self.start.median(cpu=True)


@contextlib.contextmanager
def persistent_server(env):
    """Keeps the Wine session of env's prefix up until the end."""
    subprocess.run(["wineserver", "-p"], env=env, check=False)
    try:
        yield
    finally:
        subprocess.run(["wineserver", "-k"], env=env, check=False)


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def make_pictures(sample, data):
    """The 24 MP pictures p24-01 ... p24-30 (bench/run.py makes the first ten the same way)."""
    batch = []
    for i in range(1, LARGE + 1):
        path = data / f"p24-{i:02d}.jpg"
        if not path.exists() or path.stat().st_mtime < sample.stat().st_mtime:
            subprocess.run([str(sample), str(path), "6000", "4000", str(i)], check=True)
        batch.append(path)
    return batch


def linux_program(program, work, batch):
    folder = work / "linux"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "bin").mkdir(parents=True)
    (folder / "out").mkdir()
    shutil.copy2(program, folder / "bin" / "kobanto")
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    env["TMPDIR"] = str(folder / "out")
    return Program("kobanto (Linux)", [folder / "bin" / "kobanto"], batch, env, folder / "out")


def windows_program(name, exe, work, batch, wine, env):
    """Kobanto.exe in a folder of its own whose settings file names only the save folder."""
    folder = work / exe.parent.name
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "out").mkdir(parents=True)
    shutil.copy2(exe, folder / "Kobanto.exe")
    settings = f"[縮小後画像]\r\n保存先フォルダ={windows_path(folder / 'out')}\r\n"
    (folder / "Kobanto.ini").write_bytes(settings.encode("cp932"))
    return Program(name, wine + [folder / "Kobanto.exe"],
                   [windows_path(p) for p in batch], env, folder / "out")


def build(folder, arch):
    """Brings Kobanto.exe and djpeg.exe of one Windows build up to date."""
    subprocess.run([str(ROOT / "scripts" / "windows" / "build-libjpeg.sh"), "--djpeg",
                    str(folder), arch], check=True)
    subprocess.run(["cmake", "--build", str(folder), "-j", "2", "--target", "kobanto"],
                   check=True, stdout=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux", required=True, help="the Linux build's kobanto (Release)")
    parser.add_argument("--sample", required=True, help="kobanto-sample, the picture maker")
    parser.add_argument("--work", required=True, help="the benchmark's work folder")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    work = Path(args.work).resolve() / "windows"
    work.mkdir(parents=True, exist_ok=True)

    builds = [b for b in BUILDS if (b[1] / "build.ninja").exists()]
    for name, folder, _, _ in BUILDS:
        if (name, folder) not in [(b[0], b[1]) for b in builds]:
            log(f"{name}: no build in {folder.name}/ (make windows makes it); skipped")
    if not builds:
        return
    log("Bringing the Windows builds up to date ...")
    for _, folder, arch, _ in builds:
        build(folder, arch)

    batch = make_pictures(Path(args.sample), Path(args.work) / "data")
    picture = batch[0]
    programs = [linux_program(Path(args.linux), work, batch)]
    decoders = [Decoder("djpeg (Linux)", ["djpeg"], picture, "/dev/null")]
    with contextlib.ExitStack() as sessions:
        for name, folder, _, wine_arch in builds:
            prefix = work / f"wine-{wine_arch}"
            wine = [WINE_RUN, "--arch", wine_arch, "--prefix", prefix]
            run_env = dict(os.environ)
            # Makes the prefix once, then keeps its Wine session up for the whole run, so that
            # every program starts as the second program of a session does.
            subprocess.run([str(a) for a in wine + ["cmd.exe", "/c", "exit", "0"]], check=True,
                           env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Without a window manager on the display, Wine waits 2 s for each window it hides
            # (the progress window); unmanaged windows are hidden at once.
            subprocess.run([str(a) for a in wine + [
                "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N",
                "/f"]], check=True, env=run_env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
            sessions.enter_context(persistent_server(
                dict(os.environ, WINEPREFIX=str(prefix), WINEARCH=wine_arch)))
            # A 64-bit program runs in the process of the 64-bit loader, so that its CPU time is
            # counted (wine-run says why).
            if wine_arch == "win64" and Path(WINE64).exists():
                run_env["KOBANTO_WINE_LOADER"] = WINE64
            programs.append(windows_program(name, folder / "Kobanto.exe", work, batch, wine,
                                            run_env))
            djpeg = folder / "third_party" / "libjpeg-turbo" / "bin" / "djpeg.exe"
            decoders.append(Decoder(f"djpeg.exe {name.split()[-1]}", wine + [djpeg],
                                    windows_path(picture), "NUL", run_env))

        measures = [m for p in programs + decoders for m in p.measures()]
        log(f"Timing {args.rounds} rounds (after one warm-up round), alternating ...")
        for m in measures:
            m.run(record=False)
        same_outputs(programs, batch)
        for _ in range(args.rounds):
            for m in measures:
                m.run()

    log()
    log(f"Medians of {args.rounds} runs, wall-clock (CPU user+system in brackets):")
    for m in measures:
        log(f"  {m.name:40s} {m.median() * 1000:8.1f} ms ({m.median(cpu=True) * 1000:8.1f} ms CPU)")
    report(programs, decoders)


def report(programs, decoders):
    log()
    log(f"Per-picture work, CPU time (24 MP; batches: ({LARGE} - {SMALL} pictures) / "
        f"{LARGE - SMALL}; djpeg: a decode less the start):")
    for p in programs + decoders:
        log(f"  {p.name:40s} {p.per_picture() * 1000:8.1f} ms")
    linux, linux_djpeg = programs[0].per_picture(), decoders[0].per_picture()
    log(f"Ratios, CPU time (the 64-bit build's target: <= 1.1 x the Linux build's):")
    for p, d in zip(programs[1:], decoders[1:]):
        log(f"  {p.name} / kobanto (Linux) {p.per_picture() / linux:.2f}; "
            f"{d.name} / djpeg (Linux) {d.per_picture() / linux_djpeg:.2f}; "
            f"{p.name} / {d.name} {p.per_picture() / d.per_picture():.2f}")
    if len(programs) == 3:
        log(f"  64-bit / 32-bit: Kobanto.exe "
            f"{programs[2].per_picture() / programs[1].per_picture():.2f}, djpeg.exe "
            f"{decoders[2].per_picture() / decoders[1].per_picture():.2f}")
    log(f"  kobanto (Linux) / djpeg (Linux) {linux / linux_djpeg:.2f}")


def same_outputs(programs, batch):
    """Every build wrote the same bytes for every picture (a benchmark of different work would
    compare nothing)."""
    for path in batch:
        name = "S_" + path.name
        first = (programs[0].outputs / name).read_bytes()
        for p in programs[1:]:
            if (p.outputs / name).read_bytes() != first:
                sys.exit(f"bench: {p.name} wrote another {name} than {programs[0].name}")
    log(f"  the {len(programs)} builds wrote the same bytes for all {len(batch)} pictures")


if __name__ == "__main__":
    main()
