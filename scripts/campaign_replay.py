#!/usr/bin/python3
"""Writes assets/Replays/campaign.replay: the whole game from a fresh data folder.

Usage: scripts/campaign_replay.py [REPO]   (default: the folder above this script)

The campaign is made of the level replays: from each level's start button to its way back to
the level selection (level 10: its first walk-out, with the closing story). Between two levels
the next card's start button is tapped: the selection opens with the level to play next in view,
and finishing a level is what makes the next one playable, so no advert is watched. Run it
again whenever a level replay changes; a test checks that the shipped campaign is what this
writes, and the campaign test plays it.
"""
import re
import sys
from pathlib import Path

CARD = "SelectLevelPanel/selectBg/Scroll View/Viewport/Content/#{}/startBtn"

def body(repo, n):
    """The lines of level n's replay from its start button to the selection after it."""
    lines = (repo / "assets/Replays" / f"level{n}.replay").read_text().splitlines()
    start_tap = "tapui " + CARD.format(n - 1)
    try:
        begin = next(i for i, l in enumerate(lines) if l.strip() == start_tap)
    except StopIteration:
        sys.exit(f"level{n}.replay: no line \"{start_tap}\"")
    out = []
    seen_complete = False
    for line in lines[begin + 1:]:
        s = line.strip()
        if s.startswith("shot "):
            line = f"shot level{n}-{s[5:]}"
        out.append(line)
        if s.startswith("until panel CompletePanel"):
            seen_complete = True
        if seen_complete and re.match(r"until panel SelectLevelPanel\b", s):
            return out
    sys.exit(f"level{n}.replay: no way back to the level selection after its completion panel")


def main():
    repo = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    out = [
        "# The whole game from a fresh data folder: the main menu, then every level from its card",
        "# to its completion panel in order, 1 to 10; finishing a level makes the next one playable.",
        "# Level 10's first walk-out ends with the closing story; the replay ends on the selection.",
        "# Made by scripts/campaign_replay.py from the level replays: remake it when one changes.",
        "step 0.0166667",
        "until panel MainUi",
        "wait 1.5",
        "shot 00-main-menu",
        "tapui MainUi/startText",
        "until panel SelectLevelPanel",
        "wait 1",
    ]
    for n in range(1, 11):
        out.append(f"# ---- level {n}")
        if n >= 5:
            out.append("wait 1")  # the selection slides the next card into view as it opens
        out.append("tapui " + CARD.format(n - 1))
        out += body(repo, n)
        out.append("wait 1")
        out.append(f"shot level{n}-selection-after")
    (repo / "assets/Replays/campaign.replay").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
