#!/usr/bin/python3
"""Draws every picture of the game into assets/Images/ (and the sheet frames into a work folder
that pack_sheets.py turns into the sprite sheets).

Enemy pictures face down and are drawn in light greys: the game tints them per kind. The player's
craft and bullets face up. Sizes are in design points (one pixel per point).
"""
import math
import os
import random
import re
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from neon import (AMBER, CYAN, LIME, MAGENTA, ORANGE, VIOLET, WHITE, Layer, Sprite,  # noqa: E402
                  fill_grad, glow_dot, mirror, poly, radial, rounded_rect, stroke, text_centered)

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
FRAMES = sys.argv[2] if len(sys.argv) > 2 else os.path.join(OUT, "..", "build", "sheet-frames")
IMG = os.path.join(OUT, "Images")
TAU = 2 * math.pi


def save(layer, name):
    layer.save(os.path.join(IMG, name))


def save_frame(layer, sheet, name):
    layer.save(os.path.join(FRAMES, sheet, name))


# --- particles and trails ------------------------------------------------------------------

def save_alpha(alpha, name, rgb=(1.0, 1.0, 1.0)):
    """A white (or `rgb`) picture whose alpha is the given float array (rows, columns)."""
    h, w = alpha.shape
    pic = Layer(w, h)
    px = pic.pixels()
    a = np.clip(alpha, 0.0, 1.0)
    # cairo keeps BGRA, premultiplied.
    for k, ch in enumerate((2, 1, 0)):
        px[:, :, ch] = np.round(a * rgb[k] * 255).astype(np.uint8)
    px[:, :, 3] = np.round(a * 255).astype(np.uint8)
    pic.surface.mark_dirty()
    save(pic, name)


def particles():
    # A soft round glow with a hot centre; the falloff reaches zero with zero slope at the rim,
    # so a burst of big additive quads shows no disc edge.
    n = 32
    yy, xx = np.mgrid[0:n, 0:n]
    r = np.hypot(xx + 0.5 - n / 2, yy + 0.5 - n / 2) / (n / 2)
    rim = np.clip(1 - r * r, 0, 1)
    save_alpha(np.minimum(1.0, 0.8 * rim ** 2.5 + 0.35 * np.exp(-(r / 0.22) ** 2)), "fire.png")

    # A spark: the particles draw this on square quads, so its 8 columns are stretched four
    # times. A one-column needle (half a column off centre, which nobody sees) tapered to points,
    # in a faint halo; every edge is clear, so no quad outline shows.
    w, h = 8, 32
    v = (np.arange(h) + 0.5 - h / 2) / (h / 2)
    core = np.array([0.0, 0.0, 0.12, 1.0, 0.12, 0.0, 0.0, 0.0])
    glow = np.array([0.0, 0.06, 0.22, 0.3, 0.22, 0.06, 0.0, 0.0])
    tip = np.clip(1 - np.abs(v), 0, 1) ** 0.8
    halo = np.clip(1 - v * v, 0, 1) ** 2
    save_alpha(np.outer(tip, core) + np.outer(halo, glow), "line.png")

    # Homing-laser trail: head cap, body and tail cap across the width; glow profile across
    # the height.
    w, h = 64, 32
    pic = Layer(w, h)
    c = pic.ctx
    for x in range(w):
        u = (x + 0.5) / w
        if u < 0.25:
            k = 0.75 + 0.25 * math.sin(u / 0.25 * math.pi / 2)
        elif u < 0.75:
            k = 1.0
        else:
            k = max(0.0, 1 - (u - 0.75) / 0.25) ** 1.5
        fill_grad(c, 0, 0, 0, h, [(0, (0.3, 0.6, 1.0, 0)), (0.3, (0.4, 0.8, 1.0, 0.55 * k)),
                                  (0.5, (1, 1, 1, k)), (0.7, (0.4, 0.8, 1.0, 0.55 * k)),
                                  (1, (0.3, 0.6, 1.0, 0))])
        c.rectangle(x, 0, 1, h)
        c.fill()
    save(pic, "streak1.png")

    # Fighter exhaust trail: a soft band across the stroke, even along it.
    pic = Layer(64, 64)
    fill_grad(pic.ctx, 0, 0, 64, 0, [(0, (0.2, 0.5, 1.0, 0)), (0.3, (0.3, 0.75, 1.0, 0.35)),
                                     (0.5, (0.85, 0.97, 1.0, 0.8)), (0.7, (0.3, 0.75, 1.0, 0.35)),
                                     (1, (0.2, 0.5, 1.0, 0))])
    pic.ctx.paint()
    save(pic, "shipTrail.png")


# --- floor tiles ---------------------------------------------------------------------------

def tile(name, w, h, draw, line=(0.55, 0.75, 1.0), bg=(0.02, 0.03, 0.06), width=2.0):
    s = Sprite(w, h)
    s.body.ctx.set_source_rgb(*bg)
    s.body.ctx.paint()
    c = s.lines.ctx
    c.set_source_rgba(*line, 1.0)
    c.set_line_width(width)
    for ox in (-w, 0, w):
        for oy in (-h, 0, h):
            c.save()
            c.translate(ox, oy)
            draw(c, w, h)
            c.restore()
    c.stroke()
    # Glow wraps too: blur a 3x3 repeat and keep the middle.
    big = Layer(3 * w, 3 * h)
    for ox in range(3):
        for oy in range(3):
            big.ctx.set_source_surface(s.lines.surface, ox * w, oy * h)
            big.ctx.paint()
    g = big.blurred(5)
    out = Layer(w, h)
    s.body.paint_onto(out)
    out.ctx.set_source_surface(g.surface, -w, -h)
    out.ctx.paint_with_alpha(0.9)
    s.lines.paint_onto(out)
    save(out, name)


def hexa(c, w, h):
    s = w / 6.0  # flat-top hexagons, two columns per tile width
    dy = h / 7.0  # seven rows per tile height
    for col in range(2):
        for row in range(7):
            cx = col * 3 * s + s
            cy = row * dy + dy / 2
            for k, yoff in ((0, 0), (1, dy / 2)):
                x0 = cx + k * 1.5 * s
                y0 = cy + yoff
                pts = [(x0 + s * math.cos(a * math.pi / 3),
                        y0 + dy / 2 * math.sin(a * math.pi / 3) / math.sin(math.pi / 3))
                       for a in range(6)]
                poly(c, pts)


def square(c, w, h):
    n = 4
    for i in range(n):
        for j in range(n):
            x, y = i * w / n, j * h / n
            rounded_rect(c, x + 3, y + 3, w / n - 6, h / n - 6, 4)


def cruces(c, w, h):
    n = 2
    for i in range(n):
        for j in range(n):
            for k in range(2):
                cx = i * w / n + (w / n / 2) * k + w / (4 * n)
                cy = j * h / n + (h / n / 2) * k + h / (4 * n)
                a = 9
                c.move_to(cx - a, cy)
                c.line_to(cx + a, cy)
                c.move_to(cx, cy - a)
                c.line_to(cx, cy + a)
    c.rectangle(0, 0, w, h)


def infinity(c, w, h):
    # Interlocking loops on a diagonal lattice.
    for i in range(2):
        for j in range(2):
            cx, cy = i * w / 2 + w / 4, j * h / 2 + h / 4
            for dx in (-12, 12):
                c.new_sub_path()
                c.arc(cx + dx, cy, 12, 0, TAU)
    for i in range(3):
        c.move_to(i * w / 2, 0)
        c.line_to(i * w / 2, h)


def unarmed(c, w, h):
    n = 4
    for i in range(n):
        for j in range(n):
            cx, cy = (i + 0.5) * w / n, (j + 0.5) * h / n
            r = w / n / 2 - 3
            poly(c, [(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)])
            c.new_sub_path()
            c.arc(cx, cy, 2, 0, TAU)


def insane(c, w, h):
    n = 4
    for j in range(n):
        y = j * h / n
        pts = []
        for i in range(2 * n + 1):
            pts.append((i * w / (2 * n), y + (0 if i % 2 == 0 else h / n)))
        poly(c, pts, close=False)
    c.move_to(0, 0)
    c.line_to(w, 0)


def zombie(c, w, h):
    # Circuit traces with pads.
    rnd = random.Random(7)
    g = 16
    for k in range(6):
        x = rnd.randrange(0, w // g) * g
        y = rnd.randrange(0, h // g) * g
        pts = [(x, y)]
        for _ in range(rnd.randrange(2, 5)):
            d = rnd.choice([(g, 0), (0, g), (g, g), (-g, g)])
            steps = rnd.randrange(1, 4)
            x, y = x + d[0] * steps, y + d[1] * steps
            pts.append((x, y))
        poly(c, pts, close=False)
        for (px, py) in (pts[0], pts[-1]):
            c.new_sub_path()
            c.arc(px, py, 3, 0, TAU)


def star(c, w, h):
    def st(cx, cy, r):
        pts = []
        for k in range(10):
            rr = r if k % 2 == 0 else r * 0.45
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        poly(c, pts)
    st(w / 4, h / 4, 20)
    st(3 * w / 4, 3 * h / 4, 20)
    st(3 * w / 4, h / 4, 8)
    st(w / 4, 3 * h / 4, 8)


def tiles():
    tile("gridTileHexa.png", 128, 256, hexa, line=(0.5, 0.8, 1.0))
    tile("gridTileSquare.png", 128, 128, square, line=(0.6, 0.7, 1.0))
    tile("gridTileCruces.png", 128, 128, cruces, line=(0.85, 0.6, 1.0))
    tile("gridTileInfinity.png", 128, 128, infinity, line=(0.5, 0.75, 1.0))
    tile("gridTileUnarmed.png", 128, 128, unarmed, line=(0.45, 1.0, 0.9))
    tile("gridTileInsane.png", 128, 128, insane, line=(0.55, 1.0, 0.5))
    tile("gridTileZombie.png", 128, 128, zombie, line=(0.8, 0.55, 1.0))
    tile("gridTileStar.png", 128, 128, star, line=(0.6, 0.8, 1.0))


# --- craft ---------------------------------------------------------------------------------

def craft(w, h, outline, fill_top, fill_bottom, line_col, width=2.0, details=None, glow=4.0,
          halo=0.0, line_alpha=1.0):
    """One ship: filled outline with a glowing rim; details(s) adds panel lines and lights."""
    s = Sprite(w, h)
    c = s.body.ctx
    poly(c, outline)
    fill_grad(c, 0, 0, 0, h, [(0, fill_top), (1, fill_bottom)])
    c.fill()
    c = s.lines.ctx
    poly(c, outline)
    stroke(c, line_col, width, line_alpha)
    if details:
        details(s)
    return s.finish(glow=glow, halo=halo)


def fighter_outline(cx=40, top=3, scale=1.0):
    k = scale
    half = [(cx, top), (cx - 6 * k, top + 16 * k), (cx - 10 * k, top + 34 * k),
            (cx - 30 * k, top + 56 * k), (cx - 36 * k, top + 70 * k), (cx - 22 * k, top + 68 * k),
            (cx - 12 * k, top + 62 * k), (cx - 6 * k, top + 66 * k)]
    return mirror(half, cx)[:-1] + [(cx, top + 60 * k)] if False else mirror(half, cx)


def fighter_details(s, cx=40, top=3, k=1.0):
    c = s.lines.ctx
    # Cockpit canopy.
    c.move_to(cx, top + 18 * k)
    c.curve_to(cx - 5 * k, top + 26 * k, cx - 5 * k, top + 34 * k, cx, top + 38 * k)
    c.curve_to(cx + 5 * k, top + 34 * k, cx + 5 * k, top + 26 * k, cx, top + 18 * k)
    stroke(c, WHITE, 1.6 * k)
    # Wing panel lines.
    for sgn in (-1, 1):
        c.move_to(cx + sgn * 10 * k, top + 40 * k)
        c.line_to(cx + sgn * 28 * k, top + 60 * k)
    stroke(c, CYAN, 1.2 * k, 0.8)
    b = s.body.ctx
    b.move_to(cx, top + 18 * k)
    b.curve_to(cx - 5 * k, top + 26 * k, cx - 5 * k, top + 34 * k, cx, top + 38 * k)
    b.curve_to(cx + 5 * k, top + 34 * k, cx + 5 * k, top + 26 * k, cx, top + 18 * k)
    fill_grad(b, 0, top + 18 * k, 0, top + 38 * k, [(0, (0.8, 1, 1)), (1, (0.1, 0.4, 0.6))])
    b.fill()
    for sgn in (-1, 1):
        glow_dot(s.top, cx + sgn * 8 * k, top + 64 * k, 5 * k, CYAN)


def fighter_sprite(w=80, h=80, cx=40, top=3, k=1.0):
    return craft(w, h, fighter_outline(cx, top, k), (0.32, 0.42, 0.55), (0.10, 0.14, 0.22), CYAN,
                 width=2.2 * k, details=lambda s: fighter_details(s, cx, top, k), glow=4 * k,
                 halo=0.25)


def wingman_sprite():
    w = h = 40
    half = [(20, 3), (15, 14), (4, 30), (6, 36), (14, 32), (17, 37)]

    def det(s):
        glow_dot(s.top, 20, 17, 4, LIME)
        glow_dot(s.top, 20, 34, 3.5, CYAN)
    return craft(w, h, mirror(half, 20), (0.25, 0.45, 0.35), (0.08, 0.16, 0.14), LIME, 2.0, det,
                 halo=0.3)


def orbiter_sprite():
    w = h = 40
    s = Sprite(w, h)
    c = s.body.ctx
    radial(c, 20, 20, 0, 14, [(0, (0.35, 0.3, 0.6)), (1, (0.1, 0.08, 0.2))])
    c.arc(20, 20, 13, 0, TAU)
    c.fill()
    c = s.lines.ctx
    c.arc(20, 20, 13, 0, TAU)
    stroke(c, VIOLET, 2.0)
    for k in range(3):
        a = k * TAU / 3 - math.pi / 2
        c.move_to(20 + 13 * math.cos(a), 20 + 13 * math.sin(a))
        c.line_to(20 + 18 * math.cos(a), 20 + 18 * math.sin(a))
    stroke(c, VIOLET, 2.4)
    glow_dot(s.top, 20, 20, 7, VIOLET)
    return s.finish(glow=4, halo=0.35)


def drone_sprite():
    w = h = 40
    outline = [(20, 3), (31, 12), (31, 28), (20, 37), (9, 28), (9, 12)]

    def det(s):
        c = s.lines.ctx
        for sgn in (-1, 1):
            c.move_to(20 + sgn * 11, 16)
            c.line_to(20 + sgn * 18, 10)
            c.move_to(20 + sgn * 11, 24)
            c.line_to(20 + sgn * 18, 30)
        stroke(c, AMBER, 2.0)
        glow_dot(s.top, 20, 20, 6, AMBER)
    return craft(w, h, outline, (0.45, 0.35, 0.2), (0.15, 0.1, 0.05), AMBER, 2.0, det, halo=0.3)


def carried(layer, outline, name):
    """`layer`, once it is sure to carry every vertex of the hit outline drawn over it."""
    for (x, y) in outline:
        if abs(x) > layer.w / 2 or abs(y) > layer.h / 2:
            sys.exit("%s (%d x %d) does not carry hit vertex %g, %g" % (name, layer.w, layer.h, x, y))
    return layer


def player():
    fighter_hit = read_hit_outlines("game", "player", "FighterHitOutline.def")["Fighter"]
    save(carried(fighter_sprite(), fighter_hit, "fighter.png"), "fighter.png")
    save(wingman_sprite(), "wingman.png")
    save(orbiter_sprite(), "orbiter.png")
    save(drone_sprite(), "drone.png")
    samples()


def paste(dst, src, x, y, scale=1.0, alpha=1.0):
    c = dst.ctx
    c.save()
    c.translate(x, y)
    c.scale(scale, scale)
    c.set_source_surface(src.surface, -src.w / 2, -src.h / 2)
    c.paint_with_alpha(alpha)
    c.restore()


def bullet_line(dst, x0, y0, x1, y1, col, width=3):
    c = dst.ctx
    c.move_to(x0, y0)
    c.line_to(x1, y1)
    stroke(c, col, width + 4, 0.3)
    c.move_to(x0, y0)
    c.line_to(x1, y1)
    stroke(c, WHITE, width)


def samples():
    """Help-page pictures: the fighter with each kind of extension at work."""
    w, h = 260, 104
    fighter = fighter_sprite()
    # Wingmen fire angled bullets beside the fighter.
    pic = Layer(w, h)
    for sgn in (-1, 1):
        for k in range(3):
            bullet_line(pic, 130 + sgn * (50 + k * 22), 40 - k * 12, 130 + sgn * (58 + k * 22), 26 - k * 12, LIME, 2)
    bullet_line(pic, 130, 30, 130, 6, CYAN, 3)
    paste(pic, fighter, 130, 66, 0.62)
    for sgn in (-1, 1):
        paste(pic, wingman_sprite(), 130 + sgn * 48, 78, 0.9)
    save(pic, "wingmanSample.png")
    # Orbiters circle the fighter beside its laser beam.
    pic = Layer(w, h)
    c = pic.ctx
    fill_grad(c, 118, 0, 142, 0, [(0, (0.3, 0.6, 1, 0)), (0.5, (0.85, 0.95, 1, 0.95)), (1, (0.3, 0.6, 1, 0))])
    c.rectangle(118, 0, 24, 50)
    c.fill()
    c.new_sub_path()
    c.arc(130, 66, 44, 0, TAU)
    c.set_dash([4, 6])
    stroke(c, VIOLET, 1.2, 0.6)
    c.set_dash([])
    paste(pic, fighter, 130, 66, 0.62)
    paste(pic, orbiter_sprite(), 86, 66, 0.8)
    paste(pic, orbiter_sprite(), 174, 66, 0.8)
    save(pic, "orbiterSample.png")
    # Drones trail the fighter and launch homing lasers.
    pic = Layer(w, h)
    c = pic.ctx
    for sgn in (-1, 1):
        c.move_to(130 + sgn * 40, 70)
        c.curve_to(130 + sgn * 80, 40, 130 + sgn * 100, 20, 130 + sgn * 70, 6)
        stroke(c, (0.4, 0.8, 1.0), 6, 0.3)
        c.move_to(130 + sgn * 40, 70)
        c.curve_to(130 + sgn * 80, 40, 130 + sgn * 100, 20, 130 + sgn * 70, 6)
        stroke(c, WHITE, 2)
    paste(pic, fighter, 130, 54, 0.62)
    paste(pic, drone_sprite(), 96, 86, 0.8)
    paste(pic, drone_sprite(), 164, 86, 0.8)
    save(pic, "droneSample.png")


# --- bullets -------------------------------------------------------------------------------

def capsule_bullet(w, h, col, core_w):
    pic = Layer(w, h)
    c = pic.ctx
    cx = w / 2
    for width, a, colr in ((w - 1, 0.25, col), (w * 0.6, 0.6, col), (core_w, 1.0, WHITE)):
        c.move_to(cx, width / 2 + 0.5)
        c.line_to(cx, h - width / 2 - 0.5)
        stroke(c, colr, width, a)
    return pic


def orb_bullet(d, col, ring=True, spokes=0):
    pic = Layer(d, d)
    r = d / 2
    c = pic.ctx
    radial(c, r, r, 0, r, [(0, (1, 1, 1, 1)), (0.35, (1, 1, 1, 1)), (0.5, (*col, 1)),
                           (0.75, (*col, 0.55)), (1, (*col, 0))])
    c.arc(r, r, r, 0, TAU)
    c.fill()
    if ring:
        c.arc(r, r, r * 0.62, 0, TAU)
        stroke(c, col, 1.5)
    for k in range(spokes):
        a = k * TAU / spokes
        c.move_to(r + r * 0.3 * math.cos(a), r + r * 0.3 * math.sin(a))
        c.line_to(r + r * 0.85 * math.cos(a), r + r * 0.85 * math.sin(a))
        stroke(c, (1, 0.95, 0.8), 1.6)
    return pic


def bullets():
    save(capsule_bullet(12, 34, CYAN, 3.5), "bullet.png")
    save(capsule_bullet(10, 24, LIME, 3), "bullet2.png")
    # Enemy bullets are round and warm, unlike the player's cool streaks, and bright enough to
    # read over any floor.
    save(orb_bullet(26, ORANGE, ring=True, spokes=4), "enemyBullet.png")
    save(orb_bullet(22, MAGENTA, ring=True), "enemyBullet2.png")
    # A violet lance pointing up.
    pic = Layer(18, 36)
    c = pic.ctx
    for wdt, a, col in ((16, 0.35, VIOLET), (10, 0.85, VIOLET), (4.5, 1.0, WHITE)):
        poly(c, [(9, 1), (9 + wdt / 2, 20), (9, 35), (9 - wdt / 2, 20)])
        c.set_source_rgba(*col, a)
        c.fill()
    save(pic, "enemyBullet3.png")


# --- jets (sheet frames) -------------------------------------------------------------------
# Drawn in light greys, nose down; the game tints each kind.

JET_FILL = ((0.62, 0.64, 0.68), (0.30, 0.32, 0.36))


def jet(outline, details=None, w=64, h=64, width=2.0):
    return craft(w, h, outline, JET_FILL[0], JET_FILL[1], WHITE, width, details, glow=3.5,
                 halo=0.2)


def canopy(s, cx, cy, rx, ry):
    b = s.body.ctx
    b.save()
    b.translate(cx, cy)
    b.scale(rx, ry)
    b.arc(0, 0, 1, 0, TAU)
    b.restore()
    b.set_source_rgb(0.08, 0.09, 0.12)
    b.fill()
    c = s.top.ctx
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, TAU)
    c.restore()
    stroke(c, WHITE, 1.2, 0.9)
    glow_dot(s.top, cx - rx * 0.3, cy + ry * 0.3, max(rx, ry) * 0.5, WHITE)


def engines(s, pts, r=3.5):
    for (x, y) in pts:
        glow_dot(s.top, x, y, r, WHITE)


def lines_(s, segs, alpha=0.8, width=1.2):
    c = s.lines.ctx
    for (x0, y0, x1, y1) in segs:
        c.move_to(x0, y0)
        c.line_to(x1, y1)
    stroke(c, WHITE, width, alpha)


def jets():
    frames = {}
    # 1: delta dart.
    frames["enemy1.png"] = jet(mirror([(32, 60), (26, 40), (6, 14), (8, 8), (22, 14), (26, 6)], 32),
                               lambda s: (canopy(s, 32, 36, 4, 7), engines(s, [(28, 9), (36, 9)])))
    # 2: swept wings with twin tail booms.
    frames["enemy2.png"] = jet(mirror([(32, 58), (28, 46), (8, 30), (4, 34), (6, 22), (16, 20),
                                       (18, 6), (24, 6), (26, 18)], 32),
                               lambda s: (canopy(s, 32, 40, 4, 6), engines(s, [(21, 9), (43, 9)]),
                                          lines_(s, [(21, 8, 21, 24), (43, 8, 43, 24)])))

    # 3: saucer with three prongs.
    def d3(s):
        c = s.lines.ctx
        c.arc(32, 30, 12, 0, TAU)
        stroke(c, WHITE, 1.2, 0.8)
        canopy(s, 32, 30, 6, 6)
    pts3 = []
    for k in range(36):
        a = k * TAU / 36
        r = 20 + (9 if k in (9, 21, 33) else 0)
        pts3.append((32 + r * math.cos(a), 30 + r * math.sin(a)))
    frames["enemy3.png"] = jet(pts3, d3)
    # 4: four angled blades.
    frames["enemy4.png"] = jet(mirror([(32, 58), (28, 44), (6, 54), (4, 48), (24, 34), (24, 28),
                                       (4, 14), (8, 8), (26, 18), (28, 6)], 32),
                               lambda s: (canopy(s, 32, 34, 4, 8), engines(s, [(32, 9)], 4)))
    # 5: crescent bat wing.
    frames["enemy5.png"] = jet(mirror([(32, 52), (24, 46), (14, 48), (4, 56), (2, 40), (8, 22),
                                       (20, 12), (28, 16), (30, 8)], 32),
                               lambda s: (canopy(s, 32, 34, 5, 6), engines(s, [(26, 18), (38, 18)]),
                                          lines_(s, [(10, 44, 24, 24), (54, 44, 40, 24)])))
    # 6: forward-swept wings.
    frames["enemy6.png"] = jet(mirror([(32, 60), (28, 48), (6, 56), (4, 50), (22, 30), (24, 16),
                                       (14, 8), (20, 4), (30, 10)], 32),
                               lambda s: (canopy(s, 32, 40, 4, 7), engines(s, [(32, 12)], 4),
                                          lines_(s, [(10, 50, 24, 36), (54, 50, 40, 36)])))
    # 7: long diving needle with canards.
    frames["enemy7.png"] = jet(mirror([(32, 62), (29, 42), (18, 46), (18, 40), (28, 30), (28, 16),
                                       (14, 8), (14, 4), (30, 4)], 32), w=64,
                               details=lambda s: (canopy(s, 32, 36, 3, 8), engines(s, [(32, 7)], 4)))

    # 8 (kind 07B): twin-hull catamaran.
    def d8(s):
        canopy(s, 32, 30, 4, 5)
        engines(s, [(16, 8), (48, 8)])
        lines_(s, [(16, 14, 16, 50), (48, 14, 48, 50)])
    frames["enemy8.png"] = jet([(16, 62), (9, 50), (8, 14), (12, 4), (20, 4), (24, 14), (32, 18),
                                (40, 14), (44, 4), (52, 4), (56, 14), (55, 50), (48, 62), (42, 50),
                                (40, 40), (32, 44), (24, 40), (22, 50)], d8)
    # 9 (kind 07V): chevron.
    frames["enemy9.png"] = jet(mirror([(32, 54), (4, 30), (2, 16), (10, 14), (30, 30), (30, 8)], 32),
                               lambda s: (canopy(s, 32, 40, 4, 5), engines(s, [(32, 12)], 4),
                                          lines_(s, [(8, 20, 30, 38), (56, 20, 34, 38)])))

    # 10 (kind 08): heavy gunship with two gun pods.
    def d10(s):
        canopy(s, 32, 34, 6, 8)
        engines(s, [(26, 8), (38, 8)])
        c = s.lines.ctx
        for x in (10, 54):
            rounded_rect(c, x - 5, 22, 10, 30, 4)
        stroke(c, WHITE, 1.6)
        glow_dot(s.top, 10, 54, 4, WHITE)
        glow_dot(s.top, 54, 54, 4, WHITE)
    frames["enemy10.png"] = jet(mirror([(32, 56), (24, 52), (18, 44), (4, 40), (4, 24), (18, 22),
                                        (22, 6)], 32), d10)
    # 11 (kind HE343, spins): three-blade shuriken.
    pts11 = []
    for k in range(3):
        a = k * TAU / 3 + math.pi / 2
        for (r, da) in ((10, -0.9), (30, -0.15), (26, 0.25), (10, 0.6)):
            pts11.append((32 + r * math.cos(a + da), 32 + r * math.sin(a + da)))
    frames["enemy11.png"] = jet(pts11, lambda s: canopy(s, 32, 32, 6, 6))
    # 12 (kind DMR_S, spins and rams): sawblade.
    pts12 = []
    for k in range(16):
        a = k * TAU / 16
        r = 30 if k % 2 == 0 else 19
        pts12.append((32 + r * math.cos(a), 32 + r * math.sin(a)))

    def d12(s):
        c = s.lines.ctx
        c.arc(32, 32, 12, 0, TAU)
        stroke(c, WHITE, 1.4, 0.9)
        glow_dot(s.top, 32, 32, 7, WHITE)
    frames["enemy12.png"] = jet(pts12, d12)
    # 13 (kind HOX, spins): hexagonal ring with four blades.
    pts13 = []
    for k in range(6):
        a = k * TAU / 6 + math.pi / 6
        pts13.append((32 + 24 * math.cos(a), 32 + 24 * math.sin(a)))

    def d13(s):
        c = s.lines.ctx
        for k in range(4):
            a = k * TAU / 4 + math.pi / 4
            c.move_to(32 + 10 * math.cos(a), 32 + 10 * math.sin(a))
            c.line_to(32 + 30 * math.cos(a + 0.3), 32 + 30 * math.sin(a + 0.3))
        stroke(c, WHITE, 3.0)
        c.arc(32, 32, 10, 0, TAU)
        stroke(c, WHITE, 1.6)
        glow_dot(s.top, 32, 32, 5, WHITE)
    frames["enemy13.png"] = jet(pts13, d13)
    for name, layer in frames.items():
        save_frame(layer, "enemySprite", name)


# --- ground units, mid-bosses, battleship and bosses ---------------------------------------

def read_hit_outlines(*where):
    """Hit outlines by name from a .def file of the game's (its path below the top of the
    tree), the file the game and the asset test read."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", *where)
    with open(path) as f:
        text = "\n".join(line.split("//")[0] for line in f)
    number = r"(-?[0-9.]+)"
    outlines = {}
    for name, body in re.findall(r"HIT_OUTLINE\(\s*(\w+)\s*,\s*\"[^\"]*\"\s*,(.*?)\)", text, re.S):
        points = re.findall(r"\{\s*" + number + r"\s*,\s*" + number + r"\s*\}", body)
        outlines[name] = [(float(x), float(y)) for (x, y) in points]
    return outlines


HIT = read_hit_outlines("game", "enemies", "HitOutlines.def")


def to_img(w, h, pts):
    """Hit-shape points (y up, around the centre) in image pixels (y down)."""
    return [(w / 2 + x, h / 2 - y) for (x, y) in pts]


def heavy(w, h, outline, details=None, width=2.6, glow=5.0, inset=0.78):
    """A large enemy: light armour rim around a darker inner deck, so big fills do not read
    as one flat slab once tinted."""
    cx = sum(x for x, _ in outline) / len(outline)
    cy = sum(y for _, y in outline) / len(outline)
    inner = [(cx + (x - cx) * inset, cy + (y - cy) * inset) for (x, y) in outline]

    def both(s):
        poly(s.body.ctx, inner)
        fill_grad(s.body.ctx, 0, 0, 0, h, [(0, (0.46, 0.48, 0.53)), (1, (0.2, 0.21, 0.25))])
        s.body.ctx.fill()
        panel(s, inner, 0.45, 1.2)
        if details:
            details(s)
    return craft(w, h, outline, (0.72, 0.74, 0.78), (0.36, 0.38, 0.42), WHITE, width, both,
                 glow=glow, halo=0.25)


def panel(s, pts, alpha=0.55, width=1.3, close=True):
    poly(s.lines.ctx, pts, close)
    stroke(s.lines.ctx, WHITE, width, alpha)


def dark(s, pts):
    poly(s.body.ctx, pts)
    s.body.ctx.set_source_rgba(0.1, 0.11, 0.14, 0.9)
    s.body.ctx.fill()


def ring(s, cx, cy, r, width=1.6, alpha=0.9, fill=None):
    c = s.lines.ctx
    c.new_sub_path()
    c.arc(cx, cy, r, 0, TAU)
    if fill:
        s.body.ctx.new_sub_path()
        s.body.ctx.arc(cx, cy, r, 0, TAU)
        s.body.ctx.set_source_rgb(*fill)
        s.body.ctx.fill()
    stroke(c, WHITE, width, alpha)


def object_sprite():
    w = h = 64
    pts = [(32 + 29 * math.cos(k * TAU / 6), 32 + 29 * math.sin(k * TAU / 6)) for k in range(6)]
    inner = [(32 + 17 * math.cos(k * TAU / 6), 32 + 17 * math.sin(k * TAU / 6)) for k in range(6)]

    def det(s):
        dark(s, inner)
        panel(s, inner, 0.9)
        for (a, b) in zip(pts, inner):
            s.lines.ctx.move_to(*a)
            s.lines.ctx.line_to(*b)
        stroke(s.lines.ctx, WHITE, 1.2, 0.6)
        glow_dot(s.top, 32, 32, 8, WHITE)
    return heavy(w, h, pts, det, 2.2, 4)


def turret_sprite():
    w = h = 56
    s = Sprite(w, h)
    b = s.body.ctx
    rounded_rect(b, 6, 6, 44, 44, 10)
    fill_grad(b, 0, 0, 0, h, [(0, (0.6, 0.62, 0.66)), (1, (0.3, 0.32, 0.36))])
    b.fill()
    c = s.lines.ctx
    rounded_rect(c, 6, 6, 44, 44, 10)
    stroke(c, WHITE, 2.2)
    # Barrel points down: its end lies 24 points from the centre.
    b.rectangle(24, 28, 8, 26)
    b.set_source_rgb(0.55, 0.57, 0.6)
    b.fill()
    c.rectangle(24, 28, 8, 26)
    stroke(c, WHITE, 1.8)
    ring(s, 28, 28, 12, 2.0, 1.0, fill=(0.2, 0.21, 0.25))
    glow_dot(s.top, 28, 28, 5, WHITE)
    glow_dot(s.top, 28, 53, 4, WHITE)
    return s.finish(glow=4, halo=0.2)


def midboss_sprite():
    w, h = 208, 120
    hit = to_img(w, h, HIT["MidBoss"])
    outline = [(4, 18), (34, 10), (60, 18), (86, 6), (122, 6), (148, 18), (174, 10), (204, 18),
               (204, 62), (150, 88), (118, 116), (90, 116), (58, 88), (4, 62)]

    def det(s):
        for x in (30, 178):
            rounded_rect(s.body.ctx, x - 12, 22, 24, 40, 8)
            s.body.ctx.set_source_rgb(0.22, 0.23, 0.27)
            s.body.ctx.fill()
            rounded_rect(s.lines.ctx, x - 12, 22, 24, 40, 8)
            stroke(s.lines.ctx, WHITE, 1.6)
            glow_dot(s.top, x, 16, 6, WHITE)
            glow_dot(s.top, x, 66, 4, WHITE)
        panel(s, [(60, 30), (148, 30), (130, 80), (78, 80)], 0.6)
        canopy(s, 104, 92, 10, 12)
        panel(s, hit, 0.25, 1.0)
        for x in (70, 138):
            glow_dot(s.top, x, 12, 4, WHITE)
    return heavy(w, h, outline, det)


def battleship_sprite():
    w = h = 120
    pts = []
    for k in range(16):
        a = k * TAU / 16
        r = 56 if k % 2 == 0 else 48
        pts.append((60 + r * math.cos(a), 60 + r * math.sin(a)))

    def det(s):
        ring(s, 60, 60, 36, 1.4, 0.7)
        ring(s, 60, 60, 20, 1.8, 0.9, fill=(0.18, 0.19, 0.23))
        for k in range(8):
            a = k * TAU / 8
            x, y = 60 + 44 * math.cos(a), 60 + 44 * math.sin(a)
            ring(s, x, y, 5, 1.4, 0.9, fill=(0.2, 0.2, 0.24))
            glow_dot(s.top, x, y, 3, WHITE)
        glow_dot(s.top, 60, 60, 12, WHITE)
    return heavy(w, h, pts, det)


def boss1_sprite():
    # A heavy tank seen from above, gun pointing down; drawn on a 200 x 240 plan, scaled so the
    # picture carries the 140-point hit circle it has while turning.
    h = 240
    s = Sprite(288, 288)
    for layer in (s.body, s.lines, s.top):
        layer.ctx.translate(24, 0)
        layer.ctx.scale(1.2, 1.2)
    b, c = s.body.ctx, s.lines.ctx
    for x in (14, 150):
        rounded_rect(b, x, 16, 36, 208, 10)
        b.set_source_rgb(0.25, 0.26, 0.3)
        b.fill()
        rounded_rect(c, x, 16, 36, 208, 10)
        stroke(c, WHITE, 2.2)
        for k in range(13):
            y = 26 + k * 15.5
            c.move_to(x + 4, y)
            c.line_to(x + 32, y)
        stroke(c, WHITE, 1.2, 0.45)
    hull = [(44, 26), (156, 26), (162, 52), (162, 196), (146, 222), (54, 222), (38, 196), (38, 52)]
    poly(b, hull)
    fill_grad(b, 0, 0, 0, h, [(0, (0.66, 0.68, 0.72)), (1, (0.34, 0.36, 0.4))])
    b.fill()
    poly(c, hull)
    stroke(c, WHITE, 2.6)
    # Turret and barrel.
    b.rectangle(92, 120, 16, 116)
    b.set_source_rgb(0.55, 0.57, 0.6)
    b.fill()
    c.rectangle(92, 120, 16, 116)
    stroke(c, WHITE, 2.0)
    ring(s, 100, 112, 38, 2.4, 1.0, fill=(0.45, 0.47, 0.52))
    ring(s, 100, 112, 22, 1.6, 0.8, fill=(0.18, 0.19, 0.23))
    glow_dot(s.top, 100, 112, 10, WHITE)
    glow_dot(s.top, 100, 234, 5, WHITE)
    for x in (60, 140):
        glow_dot(s.top, x, 36, 5, WHITE)
    panel(s, [(50, 60), (74, 40), (126, 40), (150, 60)], 0.6, close=False)
    panel(s, [(50, 170), (70, 200), (130, 200), (150, 170)], 0.6, close=False)
    return s.finish(glow=5, halo=0.25)


def boss3_sprite():
    w, h = 360, 160
    hit = to_img(w, h, HIT["Boss3"])
    outline = mirror([(180, 158), (150, 142), (60, 102), (4, 90), (2, 30), (10, 10), (40, 18),
                      (70, 8), (110, 18), (150, 4)], 180)

    def det(s):
        panel(s, [(40, 34), (150, 28), (150, 100), (70, 86)], 0.55)
        panel(s, [(320, 34), (210, 28), (210, 100), (290, 86)], 0.55)
        dark(s, [(160, 30), (200, 30), (196, 110), (164, 110)])
        panel(s, [(160, 30), (200, 30), (196, 110), (164, 110)], 0.9)
        canopy(s, 180, 126, 12, 12)
        for x in (24, 336):
            rounded_rect(s.lines.ctx, x - 10, 40, 20, 56, 6)
            stroke(s.lines.ctx, WHITE, 1.8)
            glow_dot(s.top, x, 100, 5, WHITE)
        for x in (70, 110, 250, 290):
            glow_dot(s.top, x, 16, 5, WHITE)
        glow_dot(s.top, 180, 26, 6, WHITE)
        panel(s, hit, 0.2, 1.0)
    return heavy(w, h, outline, det)


def boss4_sprite():
    w, h = 200, 304
    hit = to_img(w, h, HIT["Boss4"])
    outline = mirror([(100, 302), (72, 302), (30, 232), (28, 180), (4, 150), (2, 60), (26, 40),
                      (26, 4), (60, 2), (74, 14)], 100)

    def det(s):
        dark(s, [(80, 40), (120, 40), (124, 200), (76, 200)])
        panel(s, [(80, 40), (120, 40), (124, 200), (76, 200)], 0.8)
        for k in range(5):
            y = 60 + k * 30
            panel(s, [(84, y), (116, y)], 0.5, close=False)
        panel(s, [(36, 70), (62, 60), (62, 210), (36, 220)], 0.6)
        panel(s, [(164, 70), (138, 60), (138, 210), (164, 220)], 0.6)
        canopy(s, 100, 240, 14, 16)
        glow_dot(s.top, 100, 258, 6, WHITE)
        for x in (44, 156):
            glow_dot(s.top, x, 12, 7, WHITE)
            glow_dot(s.top, x - 30 if x < 100 else x + 30, 140, 5, WHITE)
        panel(s, hit, 0.2, 1.0)
    return heavy(w, h, outline, det)


def boss5_sprite():
    w, h = 300, 260
    hit = to_img(w, h, HIT["Boss5"])
    outline = mirror([(150, 150), (128, 150), (120, 200), (108, 244), (96, 244), (88, 160),
                      (50, 150), (4, 120), (8, 70), (40, 40), (88, 30), (90, 4), (150, 4)], 150)

    def det(s):
        panel(s, [(96, 16), (204, 16), (204, 96), (170, 136), (130, 136), (96, 96)], 0.7)
        ring(s, 150, 34, 26, 2.0, 0.8, fill=(0.2, 0.21, 0.25))  # turret seat
        for x in (30, 270):
            glow_dot(s.top, x, 100, 6, WHITE)
        for x in (102, 198):
            glow_dot(s.top, x, 238, 5, WHITE)
        glow_dot(s.top, 150, 226, 6, WHITE)
        panel(s, [(20, 110), (88, 70)], 0.6, close=False)
        panel(s, [(280, 110), (212, 70)], 0.6, close=False)
        panel(s, hit, 0.2, 1.0)
    return heavy(w, h, outline, det)


def boss2_sprites():
    # Head: a horned skull facing down.
    w = h = 64
    hit = to_img(w, h, HIT["Boss2Head"])
    outline = mirror([(32, 62), (24, 54), (14, 60), (8, 44), (2, 22), (10, 4), (22, 2), (32, 8)], 32)

    def dh(s):
        for x in (22, 42):
            glow_dot(s.top, x, 34, 5, WHITE)
        panel(s, [(24, 48), (32, 54), (40, 48)], 0.8, close=False)
        panel(s, hit, 0.15, 1.0)
    head = heavy(w, h, outline, dh, 2.2, 4)
    # Body segment: armoured ring.
    w = h = 48
    pts = [(24 + 22 * math.cos(k * TAU / 8 + math.pi / 8), 24 + 22 * math.sin(k * TAU / 8 + math.pi / 8))
           for k in range(8)]

    def db(s):
        ring(s, 24, 24, 12, 1.6, 0.9, fill=(0.2, 0.2, 0.24))
        glow_dot(s.top, 24, 24, 6, WHITE)
        for k in range(4):
            a = k * TAU / 4
            panel(s, [(24 + 13 * math.cos(a), 24 + 13 * math.sin(a)),
                      (24 + 20 * math.cos(a), 24 + 20 * math.sin(a))], 0.7, close=False)
    body = heavy(w, h, pts, db, 2.2, 4)
    # Tail: a spike trailing up from its pivot a quarter up from the bottom.
    w, h = 40, 72
    outline = mirror([(20, 2), (14, 30), (6, 52), (10, 66), (20, 70)], 20)

    def dt(s):
        panel(s, [(20, 14), (20, 60)], 0.7, close=False)
        glow_dot(s.top, 20, 54, 6, WHITE)
    tail = heavy(w, h, outline, dt, 2.2, 4)
    return head, body, tail


def boss6_sprites():
    w = h = 150
    hit = to_img(w, h, HIT["Boss6"])
    outline = [(75 + 72 * math.cos(k * TAU / 8 + math.pi / 8), 75 + 72 * math.sin(k * TAU / 8 + math.pi / 8))
               for k in range(8)]

    def dc(s):
        ring(s, 75, 75, 44, 1.6, 0.6)
        ring(s, 75, 75, 28, 2.2, 1.0, fill=(0.14, 0.15, 0.19))
        glow_dot(s.top, 75, 75, 20, WHITE)
        for k in range(8):
            a = k * TAU / 8 + math.pi / 8
            panel(s, [(75 + 46 * math.cos(a), 75 + 46 * math.sin(a)),
                      (75 + 68 * math.cos(a), 75 + 68 * math.sin(a))], 0.6, close=False)
        panel(s, hit, 0.2, 1.0)
    core = heavy(w, h, outline, dc)
    # Side pod: at rotation 0 it sits at the core's lower-left corner and points away from it.
    w = h = 136
    hit = to_img(w, h, HIT["Boss6"])
    outline = [(68 + 66 * math.cos(k * TAU / 8 + math.pi / 8), 68 + 66 * math.sin(k * TAU / 8 + math.pi / 8))
               for k in range(8)]

    def ds(s):
        # Gun pointing to the lower-left corner.
        c = s.body.ctx
        c.save()
        c.translate(68, 68)
        c.rotate(3 * math.pi / 4)
        c.rectangle(-9, 0, 18, 62)
        c.set_source_rgb(0.5, 0.52, 0.56)
        c.fill()
        c.restore()
        c = s.lines.ctx
        c.save()
        c.translate(68, 68)
        c.rotate(3 * math.pi / 4)
        c.rectangle(-9, 0, 18, 62)
        c.restore()
        stroke(c, WHITE, 1.8)
        ring(s, 68, 68, 26, 2.0, 1.0, fill=(0.2, 0.21, 0.25))
        glow_dot(s.top, 68, 68, 10, WHITE)
        glow_dot(s.top, 68 - 42, 68 + 42, 5, WHITE)
        panel(s, hit, 0.2, 1.0)
    side = heavy(w, h, outline, ds)
    return core, side


def enemies():
    save(object_sprite(), "enemy/object.png")
    save(turret_sprite(), "enemy/turret.png")
    save(midboss_sprite(), "enemy/midboss1.png")
    save(battleship_sprite(), "enemy/battleship.png")
    save(boss1_sprite(), "enemy/boss1.png")
    save(boss3_sprite(), "enemy/boss3.png")
    save(boss4_sprite(), "enemy/boss4.png")
    save(boss5_sprite(), "enemy/boss5.png")
    head, body, tail = boss2_sprites()
    save(head, "enemy/boss2_head.png")
    save(body, "enemy/boss2_body.png")
    save(tail, "enemy/boss2_tail.png")
    core, side = boss6_sprites()
    save(core, "enemy/boss6_core.png")
    save(side, "enemy/boss6_side.png")


# --- pickups -------------------------------------------------------------------------------

def medal(frame):
    w = h = 36
    s = Sprite(w, h)
    ring(s, 18, 18, 15, 2.2, 1.0, fill=(0.35, 0.36, 0.4))
    ring(s, 18, 18, 11, 1.2, 0.7)
    pts = []
    turn = 0 if frame == 1 else math.pi / 5
    for k in range(10):
        r = 9 if k % 2 == 0 else 4
        a = -math.pi / 2 + k * math.pi / 5 + turn
        pts.append((18 + r * math.cos(a), 18 + r * math.sin(a)))
    poly(s.top.ctx, pts)
    s.top.ctx.set_source_rgb(1, 1, 1)
    s.top.ctx.fill()
    if frame == 2:
        glow_dot(s.top, 12, 11, 5, WHITE)
    return s.finish(glow=4, halo=0.4)


def hp_sprite():
    w = h = 44
    s = Sprite(w, h)
    rounded_rect(s.body.ctx, 4, 4, 36, 36, 10)
    s.body.ctx.set_source_rgba(0.05, 0.2, 0.1, 0.9)
    s.body.ctx.fill()
    rounded_rect(s.lines.ctx, 4, 4, 36, 36, 10)
    stroke(s.lines.ctx, LIME, 2.2)
    cross = [(18, 10), (26, 10), (26, 18), (34, 18), (34, 26), (26, 26), (26, 34), (18, 34),
             (18, 26), (10, 26), (10, 18), (18, 18)]
    poly(s.top.ctx, cross)
    fill_grad(s.top.ctx, 0, 10, 0, 34, [(0, (0.85, 1, 0.85)), (1, (0.3, 0.95, 0.4))])
    s.top.ctx.fill()
    return s.finish(glow=5, halo=0.4)


def bomb_icon(col, lit=True, size=96):
    s = Sprite(size, size)
    k = size / 96
    c = s.body.ctx
    c.arc(48 * k, 52 * k, 30 * k, 0, TAU)
    radial(c, 40 * k, 44 * k, 2, 34 * k, [(0, (0.4, 0.38, 0.42)), (1, (0.1, 0.1, 0.13))])
    c.fill()
    ring(s, 48 * k, 52 * k, 30 * k, 3 * k, 1.0)
    poly(s.lines.ctx, [(40 * k, 24 * k), (56 * k, 24 * k), (56 * k, 16 * k), (40 * k, 16 * k)])
    stroke(s.lines.ctx, col, 2.5 * k)
    s.lines.ctx.move_to(48 * k, 16 * k)
    s.lines.ctx.curve_to(50 * k, 6 * k, 62 * k, 6 * k, 66 * k, 12 * k)
    stroke(s.lines.ctx, col, 2.5 * k)
    if lit:
        glow_dot(s.top, 68 * k, 12 * k, 10 * k, ORANGE)
    text_centered(s.top.ctx, "B", 48 * k, 53 * k, 30 * k)
    s.top.ctx.set_source_rgb(*col)
    s.top.ctx.fill()
    # Recolour the rim: lines were drawn white by ring(); overlay tint.
    out = s.finish(glow=5 * k, halo=0.3)
    return out


def pickups():
    save(medal(1), "dropitem1.png")
    save(medal(2), "dropitem2.png")
    save(hp_sprite(), "hp.png")


# --- laser beam (sheet frames), header and tail ---------------------------------------------

def laser():
    w, h = 128, 1160
    period = 72  # the pattern moves one ninth of a period each frame, so the loop is seamless
    import numpy as np
    x = (np.arange(w) + 0.5 - w / 2) / (w / 2)
    core = np.exp(-(x / 0.16) ** 2)
    body = np.exp(-(x / 0.42) ** 2)
    halo = np.exp(-(x / 0.8) ** 2) * 0.5
    y = np.arange(h)[:, None]
    for f in range(9):
        ph = (y + f * period / 9.0) / period * TAU
        pulse = 0.75 + 0.25 * np.sin(ph)
        ripple = 0.5 + 0.5 * np.sin(ph * 2 + x[None, :] * 3)
        a = np.clip(halo[None, :] * pulse + body[None, :] * (0.6 + 0.4 * ripple) * pulse + core[None, :], 0, 1)
        white = np.clip(core[None, :] * 1.2 + body[None, :] * 0.25 * ripple, 0, 1)
        r = np.clip(0.35 + 0.65 * white, 0, 1)
        g = np.clip(0.75 + 0.25 * white, 0, 1)
        b = np.ones_like(white)
        pic = Layer(w, h)
        px = pic.pixels()
        # cairo pixels are premultiplied BGRA.
        px[..., 0] = (b * a * 255).astype(np.uint8)
        px[..., 1] = (g * a * 255).astype(np.uint8)
        px[..., 2] = (r * a * 255).astype(np.uint8)
        px[..., 3] = (a * 255).astype(np.uint8)
        pic.surface.mark_dirty()
        save_frame(pic, "laserSprite", "laser%d.png" % (f + 1))
    # Header: the flare at the tip, standing on its lower edge.
    pic = Layer(128, 64)
    c = pic.ctx
    radial(c, 64, 40, 0, 60, [(0, (1, 1, 1, 1)), (0.2, (0.7, 0.95, 1, 0.9)), (0.5, (0.35, 0.75, 1, 0.4)),
                              (1, (0.3, 0.6, 1, 0))])
    c.save()
    c.translate(64, 40)
    c.scale(1.0, 0.6)
    c.arc(0, 0, 60, 0, TAU)
    c.restore()
    c.fill()
    for k in range(-2, 3):
        c.move_to(64, 40)
        c.line_to(64 + k * 22, 4 if k == 0 else 14)
    stroke(c, WHITE, 2, 0.7)
    save(pic, "laserHeader.png")
    # Tail: the muzzle glow at the foot of the beam.
    pic = Layer(128, 96)
    c = pic.ctx
    radial(c, 64, 48, 0, 48, [(0, (1, 1, 1, 1)), (0.25, (0.75, 0.95, 1, 0.9)), (0.6, (0.35, 0.75, 1, 0.35)),
                              (1, (0.3, 0.6, 1, 0))])
    c.save()
    c.translate(64, 48)
    c.scale(1.3, 1.0)
    c.arc(0, 0, 48, 0, TAU)
    c.restore()
    c.fill()
    save(pic, "laserTail.png")


# --- interface -----------------------------------------------------------------------------

def plate(w, h, col, dim=False, r=None):
    """Button plate: dark glass with a glowing rim."""
    s = Sprite(w, h)
    r = h * 0.32 if r is None else r
    rounded_rect(s.body.ctx, 5, 5, w - 10, h - 10, r)
    fill_grad(s.body.ctx, 0, 5, 0, h - 5, [(0, (0.09, 0.13, 0.24, 0.92)), (1, (0.03, 0.05, 0.11, 0.92))])
    s.body.ctx.fill()
    rounded_rect(s.lines.ctx, 5, 5, w - 10, h - 10, r)
    stroke(s.lines.ctx, col, 2.4, 0.45 if dim else 1.0)
    # Upper sheen.
    rounded_rect(s.top.ctx, 10, 9, w - 20, (h - 18) * 0.42, r * 0.7)
    s.top.ctx.set_source_rgba(1, 1, 1, 0.04 if dim else 0.08)
    s.top.ctx.fill()
    return s


def word(s, text, col, size, dim=False, cx=None, cy=None):
    cx = s.w / 2 if cx is None else cx
    cy = s.h / 2 if cy is None else cy
    text_centered(s.lines.ctx, text, cx, cy, size)
    s.lines.ctx.set_source_rgba(*col, 0.5 if dim else 1.0)
    s.lines.ctx.fill()
    text_centered(s.top.ctx, text, cx, cy, size)
    s.top.ctx.set_source_rgba(1, 1, 1, 0.45 if dim else 0.92)
    s.top.ctx.fill()


def button(name, text, col=CYAN, w=340, h=88, size=None, dim=False):
    s = plate(w, h, col, dim)
    size = size or h * 0.36
    word(s, text, col, size, dim)
    save(s.finish(glow=4, glow_alpha=0.55 if dim else 1.0, halo=0.0 if dim else 0.25),
         "buttons/" + name)


def arrow_button(name, left):
    s = plate(100, 80, CYAN)
    pts = [(62, 22), (36, 40), (62, 58)] if left else [(38, 22), (64, 40), (38, 58)]
    poly(s.lines.ctx, pts, close=False)
    stroke(s.lines.ctx, CYAN, 6)
    poly(s.top.ctx, pts, close=False)
    stroke(s.top.ctx, WHITE, 2.5, 0.9)
    save(s.finish(glow=4, halo=0.25), "buttons/" + name)


def gear_button():
    s = plate(80, 80, CYAN, r=24)
    c = s.lines.ctx
    pts = []
    for k in range(32):
        a = k * TAU / 32
        r = 22 if (k // 2) % 2 == 0 else 16
        pts.append((40 + r * math.cos(a), 40 + r * math.sin(a)))
    poly(c, pts)
    stroke(c, CYAN, 3)
    c.arc(40, 40, 7, 0, TAU)
    stroke(c, WHITE, 2.5)
    save(s.finish(glow=4, halo=0.25), "buttons/settingsButton2.png")


def pause_button():
    # The score label runs over the top of this 72 x 72 touch area from 16 points in, so the
    # button itself is a compact plate in the lower-left corner, clear of the text.
    s = Sprite(72, 72)
    x, y, w, h = 4, 40, 36, 28
    rounded_rect(s.body.ctx, x, y, w, h, 9)
    fill_grad(s.body.ctx, 0, y, 0, y + h, [(0, (0.09, 0.13, 0.24, 0.9)), (1, (0.03, 0.05, 0.11, 0.9))])
    s.body.ctx.fill()
    rounded_rect(s.lines.ctx, x, y, w, h, 9)
    stroke(s.lines.ctx, CYAN, 2.0)
    for bx in (x + w / 2 - 5, x + w / 2 + 5):
        s.lines.ctx.rectangle(bx - 3, y + 7, 6, h - 14)
        s.top.ctx.rectangle(bx - 2, y + 8, 4, h - 16)
    s.lines.ctx.set_source_rgb(*CYAN)
    s.lines.ctx.fill()
    s.top.ctx.set_source_rgb(1, 1, 1)
    s.top.ctx.fill()
    save(s.finish(glow=3, halo=0.25), "buttons/pause.png")


def panel_bg(name, w, h):
    s = Sprite(w, h)
    rounded_rect(s.body.ctx, 6, 6, w - 12, h - 12, 22)
    fill_grad(s.body.ctx, 0, 0, 0, h, [(0, (0.07, 0.1, 0.2, 0.9)), (1, (0.02, 0.03, 0.08, 0.9))])
    s.body.ctx.fill()
    rounded_rect(s.lines.ctx, 6, 6, w - 12, h - 12, 22)
    stroke(s.lines.ctx, CYAN, 2.4)
    rounded_rect(s.lines.ctx, 16, 16, w - 32, h - 32, 14)
    stroke(s.lines.ctx, CYAN, 1.0, 0.35)
    for (x, y) in ((6, 30), (w - 6, 30), (6, h - 30), (w - 6, h - 30)):
        glow_dot(s.top, x, y, 5, CYAN)
    save(s.finish(glow=5, halo=0.2), "buttons/" + name)


def slider():
    w, h = 280, 22
    s = Sprite(w, h)
    rounded_rect(s.body.ctx, 3, 5, w - 6, h - 10, 6)
    s.body.ctx.set_source_rgba(0.03, 0.05, 0.1, 0.95)
    s.body.ctx.fill()
    rounded_rect(s.lines.ctx, 3, 5, w - 6, h - 10, 6)
    stroke(s.lines.ctx, CYAN, 1.8)
    for k in range(11):
        x = 12 + k * (w - 24) / 10
        s.top.ctx.move_to(x, 9)
        s.top.ctx.line_to(x, 13)
    stroke(s.top.ctx, CYAN, 1.2, 0.6)
    save(s.finish(glow=3, halo=0.2), "sliderTrack.png")
    s = Sprite(44, 44)
    ring(s, 22, 22, 16, 2.6, 1.0, fill=(0.08, 0.12, 0.22))
    glow_dot(s.top, 22, 22, 9, CYAN)
    save(s.finish(glow=4, halo=0.35), "sliderThumb.png")


def touch_picture():
    """Help page: a finger on the fighter, with touch ripples."""
    w, h = 220, 150
    pic = Layer(w, h)
    c = pic.ctx
    for k, r in enumerate((20, 34, 48)):
        c.new_sub_path()
        c.arc(110, 70, r, 0, TAU)
        stroke(c, CYAN, 2, 0.7 - 0.2 * k)
    paste(pic, fighter_sprite(), 110, 70, 0.7)
    # A fingertip coming from below right.
    s = Sprite(w, h)
    fing = [(112, 78), (104, 90), (108, 140), (150, 148), (152, 96), (132, 74)]
    s.body.ctx.move_to(118, 72)
    s.body.ctx.curve_to(96, 74, 100, 110, 104, 148)
    s.body.ctx.line_to(156, 148)
    s.body.ctx.curve_to(154, 120, 150, 96, 140, 84)
    s.body.ctx.curve_to(134, 74, 126, 70, 118, 72)
    s.body.ctx.set_source_rgba(0.75, 0.8, 0.9, 0.28)
    s.body.ctx.fill_preserve()
    stroke(s.lines.ctx, WHITE, 1)  # path already consumed on the body context
    c2 = s.lines.ctx
    c2.move_to(118, 72)
    c2.curve_to(96, 74, 100, 110, 104, 148)
    c2.move_to(156, 148)
    c2.curve_to(154, 120, 150, 96, 140, 84)
    c2.curve_to(134, 74, 126, 70, 118, 72)
    stroke(c2, WHITE, 2.2)
    s.lines.ctx.new_sub_path()
    poly(s.lines.ctx, fing[:0] or [(112, 84), (122, 80), (132, 84)], close=False)
    stroke(s.lines.ctx, WHITE, 1.4, 0.6)
    finger = s.finish(glow=3, halo=0.2)
    # The hand fades out towards the bottom rather than ending on a cut edge.
    px = finger.pixels()
    fade = np.clip((h - 4 - np.arange(h)) / 34.0, 0, 1)[:, None, None]
    px[...] = np.round(px * fade).astype(np.uint8)
    finger.surface.mark_dirty()
    finger.paint_onto(pic)
    save(pic, "touch.png")


def interface():
    big = [("continueButton.png", "CONTINUE"), ("newGameButton.png", "NEW GAME"),
           ("helpButton.png", "HELP"), ("highScoresButton.png", "HIGH SCORES"),
           ("moreAppsButton.png", "MORE APPS"), ("backButton.png", "BACK"),
           ("resumeButton.png", "RESUME"), ("settingsButton.png", "SETTINGS"),
           ("quitButton.png", "QUIT")]
    for name, text in big:
        button(name, text)
    for name, text, col in (("easyButton.png", "EASY", LIME), ("normalButton.png", "NORMAL", CYAN),
                            ("hardButton.png", "HARD", ORANGE), ("infinityButton.png", "INFINITY", VIOLET)):
        button(name, text, col)
    for n in range(1, 7):
        button("mission%dButton.png" % n, "MISSION %d" % n)
    for name, text in (("quitButton2.png", "QUIT"), ("retryButton.png", "RETRY"),
                       ("nextButton2.png", "NEXT"), ("yesButton.png", "YES"), ("noButton.png", "NO"),
                       ("backButton2.png", "BACK")):
        button(name, text, w=220, h=80)
    for base, text in (("touchButton", "TOUCH"), ("relativeButton", "RELATIVE")):
        button(base + ".png", text, w=210, h=76, size=26)
        button(base + "_s.png", text, w=210, h=76, size=26, dim=True)
    for base, text in (("onButton", "ON"), ("offButton", "OFF")):
        button(base + ".png", text, w=150, h=64, size=24)
        button(base + "_s.png", text, w=150, h=64, size=24, dim=True)
    arrow_button("prevButton.png", True)
    arrow_button("nextButton.png", False)
    gear_button()
    pause_button()
    save(bomb_icon(AMBER, True), "buttons/bomb.png")
    save(bomb_icon((0.5, 0.52, 0.56), False), "buttons/bombDisable.png")
    panel_bg("confirmBg.png", 600, 220)
    panel_bg("settingsBg.png", 600, 470)
    slider()
    touch_picture()


ALL = [particles, tiles, player, bullets, jets, enemies, pickups, laser, interface]

if __name__ == "__main__":
    for step in ALL:
        step()
