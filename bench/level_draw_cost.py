#!/usr/bin/env python3
"""The drawn frame of a level on software GL at 1280x720, before and after a change to its rooms,
in one run with the same binary.

"Before" runs with ROOMLOCK_ASSETS pointing at a folder holding the earlier scene and prefab files
(a `git archive` of them), which the game reads in place of the source tree's; "after" without it.
Each measure is the process CPU (llvmpipe's threads included) of 120 frames, as the difference of
a run of 150 frames and one of 30 (loading and the first frames fall out), and the peak resident
memory of the longer run.

    git archive BASE assets/Scenes assets/Prefabs | tar x -C /tmp/before
    python3 bench/level_draw_cost.py build/roomlock /tmp/before/assets 2:0,3:0,4:0,4:1 [RUNS]
"""
import os
import statistics
import subprocess
import sys

game, before_root, poses = sys.argv[1], sys.argv[2], sys.argv[3]
runs = int(sys.argv[4]) if len(sys.argv) > 4 else 2
views = [tuple(int(x) for x in item.split(":")) for item in poses.split(",")]

CHILD = """
import resource, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as d:
    subprocess.run(sys.argv[1:] + ['--data-dir', d], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print(r.ru_utime + r.ru_stime, r.ru_maxrss)
"""


def run(level, view, frames, before):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    env.pop("ROOMLOCK_ASSETS", None)
    if before:
        env["ROOMLOCK_ASSETS"] = before_root
    args = [game, "--level", str(level), "--view", str(view), "--frames", str(frames)]
    p = subprocess.run([sys.executable, "-c", CHILD] + args, env=env, capture_output=True, text=True)
    cpu, kib = p.stdout.split()
    return float(cpu), int(kib) / 1024


for level, view in views:
    frame = {True: [], False: []}
    peak = {True: [], False: []}
    for _ in range(runs):
        for before in (True, False):  # alternated, so a busy machine slows both alike
            short, _ = run(level, view, 30, before)
            long_, mb = run(level, view, 150, before)
            frame[before].append((long_ - short) / 120 * 1000)
            peak[before].append(mb)
    b, a = statistics.median(frame[True]), statistics.median(frame[False])
    print("level %d view %d: drawn frame %.0f -> %.0f ms of CPU (x%.2f), peak %.0f -> %.0f MB"
          % (level, view, b, a, a / b, statistics.median(peak[True]), statistics.median(peak[False])), flush=True)
