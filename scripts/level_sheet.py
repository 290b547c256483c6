#!/usr/bin/python3
"""Remakes docs/images/levels.png: one picture of each of the ten levels, in English, on one sheet.

Usage: scripts/level_sheet.py [BUILD_DIR]   (default: build)

Each picture comes from the level preview (`roomlock --level N --view K --facing F`), drawn
off-screen; ffmpeg scales them, writes the level's number and name under each and stacks them
five to a row.
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
# level: (view, facing) — the picture that says the most about the room without solving it
PICTURES = {1: (0, 0), 2: (0, 0), 3: (0, 0), 4: (0, 0), 5: (0, 1),
            6: (0, 0), 7: (0, 1), 8: (0, 0), 9: (0, 2), 10: (0, 0)}
CELL_W, CELL_H, LABEL_H, COLUMNS = 384, 216, 36, 5
FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"


def level_names():
    rows = json.loads((REPO / "assets/Jsons/LanguageData.json").read_text())
    part = next(r["English"] for r in rows if r["key"] == "part")
    names = {int(r["key"][len("level_name"):]): r["English"] for r in rows if r["key"].startswith("level_name")}
    return part, names


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else REPO / "build").resolve()
    game = build / "roomlock"
    if not game.exists():
        sys.exit(f"{game} is not built")
    part, names = level_names()
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        inputs, filters, labels = [], [], []
        for i, (num, (view, facing)) in enumerate(sorted(PICTURES.items())):
            shot = tmp / f"level{num}.png"
            data = tmp / f"data{num}"
            data.mkdir()
            subprocess.run([str(game), "--level", str(num), "--view", str(view), "--facing", str(facing),
                            "--language", "ENGLISH", "--data-dir", str(data), "--screenshot", str(shot)],
                           env=env, check=True, stdout=subprocess.DEVNULL)
            label = tmp / f"label{num}.txt"
            label.write_text(f"{part} {num} · {names[num]}")
            inputs += ["-i", str(shot)]
            filters.append(f"[{i}]scale={CELL_W}:{CELL_H},pad={CELL_W}:{CELL_H + LABEL_H}:0:0:color=0x1b1714,"
                           f"drawtext=fontfile={FONT}:textfile={label}:fontsize=19:fontcolor=0xf2e6d0:"
                           f"x=12:y={CELL_H + 8}[c{i}]")
            labels.append(f"[c{i}]")
        n = len(PICTURES)
        layout = "|".join(f"{(k % COLUMNS) * CELL_W}_{(k // COLUMNS) * (CELL_H + LABEL_H)}" for k in range(n))
        graph = ";".join(filters) + ";" + "".join(labels) + f"xstack=inputs={n}:layout={layout}"
        out = REPO / "docs/images/levels.png"
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *inputs, "-filter_complex", graph,
                        "-frames:v", "1", str(out)], check=True)
        print(f"wrote {out}")


if __name__ == "__main__":
    main()
