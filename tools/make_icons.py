#!/usr/bin/python3
"""Draws the game's application icon (the fighter over the neon grid) in the sizes desktops ask
for, into assets/icons/zorvanth-<size>.png. The window shows the 64-pixel one; installing puts
each into the hicolor icon theme."""
import argparse
import os
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def draw(size, fighter, neon):
    """One icon of size x size pixels: a rounded dark tile, grid lines, the glowing fighter."""
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(s)
    k = size / 256.0
    neon.rounded_rect(c, 8 * k, 8 * k, 240 * k, 240 * k, 44 * k)
    neon.fill_grad(c, 0, 0, 0, size, [(0, (0.06, 0.08, 0.20)), (1, (0.01, 0.02, 0.06))])
    c.fill_preserve()
    c.save()
    c.clip()
    if size >= 32:
        c.set_line_width(max(1.0, 2.2 * k))
        c.set_source_rgba(0.35, 0.55, 1.0, 0.35)
        step = 256 / 6.0
        for i in range(1, 6):
            c.move_to(i * step * k, 0)
            c.line_to(i * step * k, size)
            c.move_to(0, i * step * k)
            c.line_to(size, i * step * k)
        c.stroke()
    c.restore()
    neon.rounded_rect(c, 8 * k, 8 * k, 240 * k, 240 * k, 44 * k)
    c.set_line_width(max(1.0, 5 * k))
    c.set_source_rgba(0.3, 0.9, 1.0, 0.9)
    c.stroke()
    # The fighter sprite is 80 points high: scaled to about two thirds of the tile.
    scale = 170 * k / fighter.h
    c.save()
    c.translate(size / 2, size / 2 + 6 * k)
    c.scale(scale, scale)
    c.set_source_surface(fighter.surface, -fighter.w / 2, -fighter.h / 2)
    c.paint()
    c.restore()
    return s


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("assets", nargs="?", default=os.path.join(HERE, "..", "assets"),
                        help="asset folder (default: the clone's assets/)")
    args = parser.parse_args()
    sys.path.insert(0, HERE)
    # make_images reads its output folders from argv; give it ours.
    sys.argv = [sys.argv[0], args.assets]
    import make_images
    import neon
    fighter = make_images.fighter_sprite()
    out = os.path.join(args.assets, "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        draw(size, fighter, neon).write_to_png(os.path.join(out, "zorvanth-%d.png" % size))


if __name__ == "__main__":
    main()
