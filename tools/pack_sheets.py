#!/usr/bin/python3
"""Packs the frame pictures of each sheet into one image and its frame list.

Usage: pack_sheets.py <frames-dir> <assets-dir>
Each sub-folder <frames-dir>/<sheet>/ becomes assets/SpriteSheet/<sheet>.png and <sheet>.plist.
Frames are kept whole (no trimming, no rotation) so that hit shapes stay centred on them, and
are spaced apart so that linear filtering never bleeds a neighbour in.
"""
import os
import re
import sys

import cairo

GAP = 2


def natural(name):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def shelf_pack(sizes, max_width):
    """Places (w, h) boxes on shelves, tallest first; returns positions and the sheet size."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], i))
    pos = [None] * len(sizes)
    x = y = GAP
    shelf_h = 0
    width = 0
    for i in order:
        w, h = sizes[i]
        if x + w + GAP > max_width and x > GAP:
            x, y = GAP, y + shelf_h + GAP
            shelf_h = 0
        pos[i] = (x, y)
        x += w + GAP
        width = max(width, x)
        shelf_h = max(shelf_h, h)
    return pos, (width, y + shelf_h + GAP)


def frame_list(image_name, frames, size):
    """The frame list as the engine's sprite-frame cache reads it."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name, (x, y, w, h) in frames:
        out += ['        <key>%s</key>' % name, '        <dict>',
                '            <key>frame</key>',
                '            <string>{{%d,%d},{%d,%d}}</string>' % (x, y, w, h),
                '            <key>offset</key>', '            <string>{0,0}</string>',
                '            <key>rotated</key>', '            <false/>',
                '            <key>sourceSize</key>', '            <string>{%d,%d}</string>' % (w, h),
                '        </dict>']
    out += ['    </dict>', '    <key>metadata</key>', '    <dict>',
            '        <key>textureFileName</key>', '        <string>%s</string>' % image_name,
            '        <key>size</key>', '        <string>{%d,%d}</string>' % size,
            '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(out)


def pack(src_dir, sheet, out_dir, max_width=1200):
    names = sorted((f for f in os.listdir(src_dir) if f.endswith(".png")), key=natural)
    surfaces = [cairo.ImageSurface.create_from_png(os.path.join(src_dir, n)) for n in names]
    sizes = [(s.get_width(), s.get_height()) for s in surfaces]
    pos, size = shelf_pack(sizes, max(max_width, max(w for w, _ in sizes) + 2 * GAP))
    img = cairo.ImageSurface(cairo.FORMAT_ARGB32, *size)
    c = cairo.Context(img)
    for s, (x, y) in zip(surfaces, pos):
        c.set_source_surface(s, x, y)
        c.paint()
    os.makedirs(out_dir, exist_ok=True)
    img.write_to_png(os.path.join(out_dir, sheet + ".png"))
    frames = [(n, (x, y, w, h)) for n, (x, y), (w, h) in zip(names, pos, sizes)]
    with open(os.path.join(out_dir, sheet + ".plist"), "w", encoding="utf-8") as f:
        f.write(frame_list(sheet + ".png", frames, size))
    print("%s: %d frames, %dx%d" % (sheet, len(names), size[0], size[1]))


def main():
    src, assets = sys.argv[1], sys.argv[2]
    for sheet in sorted(os.listdir(src)):
        d = os.path.join(src, sheet)
        if os.path.isdir(d):
            pack(d, sheet, os.path.join(assets, "SpriteSheet"))


if __name__ == "__main__":
    main()
