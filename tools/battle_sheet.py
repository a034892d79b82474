#!/usr/bin/python3
"""One battle screenshot per mission on one labelled PNG, so the look of the campaign (floor,
tint, density) can be judged at a glance: a row per campaign, a column per mission, and the
endless mode below. Each shot is the autopilot flying its block through the headless host with
GL, taken in the densest stretch of the mission.

    /usr/bin/python3 tools/battle_sheet.py [--out docs/missions.png] [--jobs 4]
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import cairo  # Debian's python3-cairo

ROOT = Path(__file__).resolve().parent.parent
CAMPAIGNS = ("easy", "normal", "hard")
SHOT = (320, 480)  # pixels of each shot; the game scales its 640 x 960 design to it
THUMB = 0.5  # shots are laid out at half size
PAD, LABEL = 10, 16
# About 110 s in: past the mid-boss, inside the densest section of every beat sheet.
FRAMES = 110 * 60


def take(binary, difficulty, mission, out):
    with tempfile.TemporaryDirectory(prefix="zv-shot-") as data:
        args = [str(binary), "--difficulty", difficulty, "--mission", str(mission), "--seed", "7",
                "--frames", str(FRAMES), "--autopilot", "1", "--size", "%dx%d" % SHOT, "--screenshot", str(out)]
        done = subprocess.run(args, env=dict(os.environ, ZORVANTH_DATA_DIR=data), capture_output=True, text=True)
    if done.returncode != 0 or not out.is_file():
        return (done.stderr.strip().splitlines() or ["exit %d" % done.returncode])[0]
    return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", type=Path, default=ROOT / "build" / "bin" / "zorvanth-headless")
    parser.add_argument("--out", type=Path, default=ROOT / "docs" / "missions.png")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    if not args.bin.is_file():
        sys.exit("battle_sheet: build the headless host first (%s)" % args.bin)

    blocks = [(d, m) for d in CAMPAIGNS for m in range(1, 7)] + [("infinity", 0)]
    with tempfile.TemporaryDirectory(prefix="zv-shots-") as scratch:
        shots = {key: Path(scratch) / ("%s-%d.png" % key) for key in blocks}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            errors = dict(zip(blocks, pool.map(lambda key: take(args.bin, *key, shots[key]), blocks)))
        for key, error in errors.items():
            if error:
                sys.exit("battle_sheet: %s %d: %s" % (key[0], key[1], error))

        w, h = int(SHOT[0] * THUMB), int(SHOT[1] * THUMB)
        cell_w, cell_h = w + PAD, h + PAD + LABEL
        surface = cairo.ImageSurface(cairo.FORMAT_RGB24, PAD + 6 * cell_w, PAD + 4 * cell_h)
        ctx = cairo.Context(surface)
        ctx.set_source_rgb(0.06, 0.07, 0.12)
        ctx.paint()
        ctx.select_font_face("sans")
        ctx.set_font_size(12)
        for (difficulty, mission), path in shots.items():
            row = CAMPAIGNS.index(difficulty) if difficulty in CAMPAIGNS else 3
            x, y = PAD + max(mission - 1, 0) * cell_w, PAD + row * cell_h
            ctx.set_source_rgb(0.85, 0.85, 0.9)
            ctx.move_to(x, y + 12)
            ctx.show_text("endless" if mission == 0 else "%s %d" % (difficulty, mission))
            image = cairo.ImageSurface.create_from_png(str(path))
            ctx.save()
            ctx.translate(x, y + LABEL)
            ctx.scale(THUMB, THUMB)
            ctx.set_source_surface(image, 0, 0)
            ctx.paint()
            ctx.restore()
        args.out.parent.mkdir(parents=True, exist_ok=True)
        surface.write_to_png(str(args.out))
    print("battle_sheet: wrote %s" % args.out)


if __name__ == "__main__":
    main()
