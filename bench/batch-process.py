#!/usr/bin/env python3
"""Whole-process timing of dalvora-batch: start to exit, start-up included.

    python3 bench/batch-process.py [BATCH] [RUNS]

BATCH defaults to build/tools/dalvora-batch, RUNS to 21 (after 2 warm-up
runs). For each case it prints the median, the least and the most wall time
in milliseconds and the median peak resident memory in MiB, as the kernel
accounts the finished child. A user who runs the batch runner over thousands
of files pays exactly this on every file.
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCH = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "tools", "dalvora-batch")
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 21
PLANT_CSV = os.path.join(ROOT, "examples", "plantgrowth.csv")
PLANT = os.path.join(ROOT, "examples", "plantgrowth.dlv")
SLEEP = os.path.join(ROOT, "examples", "sleep.dlv")


def one_run(argv):
    before = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - before
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed with status {status}")
    return wall * 1000, usage.ru_maxrss / 1024


def measure(name, args):
    argv = [BATCH] + args
    for _ in range(2):
        one_run(argv)
    runs = [one_run(argv) for _ in range(RUNS)]
    walls = sorted(r[0] for r in runs)
    peak = statistics.median(r[1] for r in runs)
    print(f"{name:<28} {statistics.median(walls):7.1f} ms  ({walls[0]:.1f} - {walls[-1]:.1f})"
          f"  {peak:5.1f} MiB")


def main():
    if not os.access(BATCH, os.X_OK):
        sys.exit(f"no batch runner at {BATCH}")
    with tempfile.TemporaryDirectory(prefix="dalvora-bench-") as tmp:
        out = lambda name: os.path.join(tmp, name)
        print(f"{'case':<28} {'median':>10}  (least - most)  peak   [{RUNS} runs]")
        measure("one-way + Tukey, text", ["--groups", "1,2,3", "--command", "109", "--compare", "tukey",
                                           PLANT_CSV])
        measure("one-way + Tukey, PDF", ["--command", "109", "--compare", "tukey", "--pdf", out("r.pdf"),
                                          PLANT])
        for ext in ("svg", "pdf", "png"):
            measure(f"figure 126, {ext.upper()}", ["--figure", "126", "--out", out("f." + ext), PLANT])
        measure("figure 103, PNG", ["--figure", "103", "--curve", "0", "--out", out("s.png"), SLEEP])


if __name__ == "__main__":
    main()
