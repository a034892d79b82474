#!/usr/bin/python3
"""Lays every picture of assets/ out on one labelled PNG so the art can be judged at a glance.

Usage: /usr/bin/python3 tools/contact_sheet.py [output.png] [assets-dir]
(default output build/contact-sheet.png). Pictures sit on the dark floor colour the game uses;
large ones are scaled down (the label then says so). Sheet frames are shown one by one, jets
also tinted with their in-game colours.
"""
import os
import re
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "contact-sheet.png")
ASSETS = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "assets")

# In-game tints of the jets, by frame.
JET_TINTS = {"enemy1.png": (255, 16, 16), "enemy2.png": (64, 255, 64), "enemy3.png": (82, 82, 255),
             "enemy4.png": (255, 255, 64), "enemy5.png": (255, 0, 255), "enemy6.png": (0, 255, 255),
             "enemy7.png": (180, 106, 255), "enemy8.png": (127, 255, 97), "enemy9.png": (255, 172, 74),
             "enemy10.png": (180, 180, 180), "enemy11.png": (255, 158, 94), "enemy12.png": (253, 126, 255),
             "enemy13.png": (100, 255, 230)}
ENEMY_TINTS = {"object.png": (205, 205, 145), "turret.png": (185, 185, 245), "midboss1.png": (185, 85, 85),
               "battleship.png": (105, 155, 105), "boss1.png": (120, 150, 220), "boss3.png": (120, 150, 220),
               "boss4.png": (120, 150, 220), "boss5.png": (180, 150, 230), "boss2_head.png": (160, 60, 200),
               "boss2_body.png": (160, 80, 200), "boss2_tail.png": (160, 100, 200),
               "boss6_core.png": (120, 150, 220), "boss6_side.png": (120, 150, 220)}
MAX = 240
PAD = 14
LABEL = 14
WIDTH = 1800


def frames_of(plist_path):
    """(name, x, y, w, h) of each frame in a sheet's frame list."""
    text = open(plist_path, encoding="utf-8").read()
    out = []
    for m in re.finditer(r"<key>([^<]+\.png)</key>\s*<dict>(.*?)</dict>", text, re.S):
        f = re.search(r"<key>frame</key>\s*<string>\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}</string>", m.group(2))
        if f:
            out.append((m.group(1), *map(int, f.groups())))
    return out


def tinted(surface, rgb):
    w, h = surface.get_width(), surface.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(out)
    c.set_source_surface(surface)
    c.paint()
    c.set_operator(cairo.OPERATOR_MULTIPLY)
    c.set_source_rgb(*(v / 255 for v in rgb))
    c.paint()
    c.set_operator(cairo.OPERATOR_DEST_IN)
    c.set_source_surface(surface)
    c.paint()
    return out


def gather():
    items = []  # (label, surface)
    for base, _, files in sorted(os.walk(os.path.join(ASSETS, "Images"))):
        for f in sorted(files):
            if f.endswith(".png"):
                p = os.path.join(base, f)
                s = cairo.ImageSurface.create_from_png(p)
                label = os.path.relpath(p, ASSETS)
                items.append((label, s))
                tint = ENEMY_TINTS.get(f) if "/enemy" in p else None
                if tint:
                    items.append((f + " tinted", tinted(s, tint)))
    sheet_dir = os.path.join(ASSETS, "SpriteSheet")
    for f in sorted(os.listdir(sheet_dir)) if os.path.isdir(sheet_dir) else []:
        if not f.endswith(".plist"):
            continue
        sheet = cairo.ImageSurface.create_from_png(os.path.join(sheet_dir, f[:-6] + ".png"))
        for name, x, y, w, h in sorted(frames_of(os.path.join(sheet_dir, f)),
                                       key=lambda t: int(re.sub(r"\D", "", t[0]) or 0)):
            s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
            c = cairo.Context(s)
            c.set_source_surface(sheet, -x, -y)
            c.paint()
            if name in JET_TINTS:
                items.append((name, s))
                items.append((name + " tinted", tinted(s, JET_TINTS[name])))
            else:
                items.append((name, s))
    return items


def layout(items):
    x, y, row_h = PAD, PAD + 30, 0
    placed = []
    for label, s in items:
        w, h = s.get_width(), s.get_height()
        k = min(1.0, MAX / max(w, h))
        cw = max(int(w * k), 90)
        ch = int(h * k) + LABEL + 6
        if x + cw + PAD > WIDTH:
            x, y, row_h = PAD, y + row_h + PAD, 0
        placed.append((label, s, x, y, k, cw))
        x += cw + PAD
        row_h = max(row_h, ch)
    return placed, y + row_h + PAD


def main():
    items = gather()
    placed, height = layout(items)
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, height)
    c = cairo.Context(out)
    c.set_source_rgb(0.035, 0.045, 0.09)
    c.paint()
    c.select_font_face("Comfortaa", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    c.set_font_size(20)
    c.set_source_rgb(0.8, 0.9, 1.0)
    c.move_to(PAD, 30)
    c.show_text("ZORVANTH assets: %d pictures" % len(items))
    c.set_font_size(10)
    for label, s, x, y, k, cw in placed:
        w, h = s.get_width() * k, s.get_height() * k
        c.save()
        c.rectangle(x, y, cw, h)
        c.set_source_rgb(0.06, 0.075, 0.13)
        c.fill()
        c.translate(x + (cw - w) / 2, y)
        c.scale(k, k)
        c.set_source_surface(s, 0, 0)
        c.paint()
        c.restore()
        c.set_source_rgb(0.7, 0.75, 0.85)
        c.move_to(x, y + h + LABEL)
        text = label if k == 1 else "%s (x%.2f)" % (label, k)
        c.show_text(text[-40:])
    os.makedirs(os.path.dirname(os.path.abspath(OUT)), exist_ok=True)
    out.write_to_png(OUT)
    print(OUT, "%d pictures" % len(items))


if __name__ == "__main__":
    main()
