#!/usr/bin/env python3
"""Cold start of the game against the floor, and its peak memory.

Each round starts fresh processes of the floor and of the game one after the other (paired,
so a loaded machine slows both alike) and reports medians over N rounds (default 5):
  - startupfloor: SDL2 window + GL 3.3 context, one frame presented (offscreen driver)
  - roomlock --frames 1 (offscreen driver): menu scene loaded, first frame drawn
  - roomlock --headless --frames 1: the same without GL
both as a first launch (Mesa's shader cache empty, for the floor too) and warm (its cache
filled by an earlier run). Then the peak resident memory of the drawn menu, of each level
drawn for 60 frames (levels that are not built yet are skipped) and of a whole level-1 replay.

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
game = os.path.join(build, "roomlock")
floor_exe = os.path.join(build, "tools", "startupfloor", "startupfloor")
off = {"SDL_VIDEODRIVER": "offscreen"}


def run(cmd, env_extra):
    """Wall time of one fresh process (with a fresh data folder for the game)."""
    env = dict(os.environ, **env_extra)
    with tempfile.TemporaryDirectory() as data:
        full = cmd + (["--data-dir", data] if cmd[0] == game else [])
        t0 = time.perf_counter()
        p = subprocess.run(full, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - t0
    if p.returncode != 0:
        print("  %s exited with %d" % (" ".join(cmd), p.returncode))
    return wall * 1000


def peak_mb(cmd, env_extra):
    """Peak resident memory of one process, measured in a child of its own."""
    code = """
import os, resource, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as d:
    r = subprocess.run(sys.argv[1:] + ['--data-dir', d], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, r.returncode)
"""
    p = subprocess.run([sys.executable, "-c", code] + cmd, env=dict(os.environ, **env_extra), capture_output=True, text=True)
    kib, rc = p.stdout.split()
    return int(kib) / 1024, int(rc)


programs = [
    ("floor: SDL2 GL window, one frame", [floor_exe], off),
    ("roomlock: main menu, first frame (offscreen)", [game, "--frames", "1"], off),
    ("roomlock: main menu, first frame (headless)", [game, "--headless", "--frames", "1"], {}),
]
results = {}
with tempfile.TemporaryDirectory() as warm_cache:
    for cache in ("first launch", "warm"):
        times = {name: [] for name, _, _ in programs}
        for _ in range(runs):
            for name, cmd, env in programs:
                if cache == "warm":
                    e = dict(env, MESA_SHADER_CACHE_DIR=warm_cache)
                    if not os.listdir(warm_cache):
                        run(cmd, e)  # fills the cache
                    times[name].append(run(cmd, e))
                else:
                    with tempfile.TemporaryDirectory() as empty:
                        times[name].append(run(cmd, dict(env, MESA_SHADER_CACHE_DIR=empty)))
        print("%s (medians of %d paired runs):" % (cache, runs))
        for name, _, _ in programs:
            t = times[name]
            print("  %-46s median %7.1f ms  (min %7.1f)" % (name, statistics.median(t), min(t)))
        fl = statistics.median(times[programs[0][0]])
        gl = statistics.median(times[programs[1][0]])
        print("  cold start / floor: %.2fx" % (gl / fl))
        results[cache] = gl

print("peak resident memory:")
mb, _ = peak_mb([game, "--frames", "1"], off)
print("  %-46s %7.1f MB" % ("main menu, first frame (offscreen)", mb))
for level in range(1, 11):
    mb, rc = peak_mb([game, "--level", str(level), "--frames", "60"], off)
    if rc != 0:
        print("  %-46s (not built)" % ("level %d drawn 60 frames (offscreen)" % level))
        continue
    print("  %-46s %7.1f MB" % ("level %d drawn 60 frames (offscreen)" % level, mb))
mb, _ = peak_mb([game, "--headless", "--replay", os.path.join(root, "assets", "Replays", "level1.replay")], {})
print("  %-46s %7.1f MB" % ("level 1 replay (headless)", mb))
