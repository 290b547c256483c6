#!/usr/bin/env python3
"""Cold start of the game against the floor, and its peak memory.

Runs each program N times (default 5) from a fresh process and reports the median wall time
from exec to exit after its first frame, and the peak resident memory:
  - startupfloor: SDL2 window + GL 3.3 context, one frame presented (offscreen driver)
  - roomlock --frames 1 (offscreen driver): menu scene loaded, first frame drawn
  - roomlock --headless --frames 1: the same without GL
  - roomlock --replay assets/Replays/level1.replay --headless: peak memory over a whole level

    python3 bench/startup_floor/measure.py [BUILD_DIR] [RUNS]
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5


def run(cmd, env_extra):
    env = dict(os.environ, **env_extra)
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    t0 = time.perf_counter()
    p = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - t0
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss  # KiB, the largest child so far
    if p.returncode != 0:
        print("  %s exited with %d" % (" ".join(cmd), p.returncode))
    return wall, max(peak, before)


def measure(name, cmd, env_extra, n):
    walls = []
    peak = 0
    for _ in range(n):
        with tempfile.TemporaryDirectory() as data:
            full = cmd + (["--data-dir", data] if "roomlock" in cmd[0] else [])
            w, p = run(full, env_extra)
        walls.append(w)
        peak = max(peak, p)
    ms = statistics.median(walls) * 1000
    print("%-44s median %7.1f ms  (min %7.1f)" % (name, ms, min(walls) * 1000))
    return ms


off = {"SDL_VIDEODRIVER": "offscreen"}
game = os.path.join(build, "roomlock")
floor = measure("floor: SDL2 GL window, one frame", [os.path.join(build, "tools", "startupfloor", "startupfloor")], off, runs)
gl = measure("roomlock: main menu, first frame (offscreen)", [game, "--frames", "1"], off, runs)
hl = measure("roomlock: main menu, first frame (headless)", [game, "--headless", "--frames", "1"], {}, runs)
print("cold start / floor: %.2fx (target under 2x and under 1000 ms)" % (gl / floor))

# Peak memory of a whole level-1 play, headless (the children's high-water mark, so run alone).
p = subprocess.run([sys.executable, "-c", """
import resource, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as d:
    subprocess.run([sys.argv[1], '--headless', '--replay', sys.argv[2], '--data-dir', d],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
""", game, os.path.join(root, "assets", "Replays", "level1.replay")], capture_output=True, text=True)
print("peak resident memory, level 1 replay headless: %.1f MB (target under 200 MB)" % (int(p.stdout.strip()) / 1024))
p = subprocess.run([sys.executable, "-c", """
import os, resource, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as d:
    subprocess.run([sys.argv[1], '--frames', '120', '--scene', 'level1', '--data-dir', d],
                   env=dict(os.environ, SDL_VIDEODRIVER='offscreen'), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
""", game], capture_output=True, text=True)
print("peak resident memory, level 1 drawn 120 frames (offscreen): %.1f MB (target under 200 MB)" % (int(p.stdout.strip()) / 1024))
p = subprocess.run([sys.executable, "-c", """
import os, resource, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as d:
    subprocess.run([sys.argv[1], '--frames', '1', '--data-dir', d],
                   env=dict(os.environ, SDL_VIDEODRIVER='offscreen'), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
""", game], capture_output=True, text=True)
print("peak resident memory, main menu first frame (offscreen): %.1f MB (target under 200 MB)" % (int(p.stdout.strip()) / 1024))
