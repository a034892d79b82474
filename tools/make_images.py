#!/usr/bin/python3
"""Draws every picture of the game into assets/Images/ (and the sheet frames into a work folder
that pack_sheets.py turns into the sprite sheets).

Enemy pictures face down and are drawn in light greys: the game tints them per kind. The player's
craft and bullets face up. Sizes are in design points (one pixel per point).
"""
import math
import os
import random
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from neon import *  # noqa: E402,F401,F403

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
FRAMES = sys.argv[2] if len(sys.argv) > 2 else os.path.join(OUT, "..", "build", "sheet-frames")
IMG = os.path.join(OUT, "Images")
TAU = 2 * math.pi


def save(layer, name):
    layer.save(os.path.join(IMG, name))


def save_frame(layer, sheet, name):
    layer.save(os.path.join(FRAMES, sheet, name))


# --- particles and trails ------------------------------------------------------------------

def particles():
    l = Layer(32, 32)
    radial(l.ctx, 16, 16, 0, 16, [(0, (1, 1, 1, 1)), (0.25, (1, 1, 1, 0.85)),
                                  (0.6, (1, 1, 1, 0.25)), (1, (1, 1, 1, 0))])
    l.ctx.paint()
    save(l, "fire.png")

    # A thin spark: bright core line with soft sides, along y.
    l = Layer(8, 32)
    c = l.ctx
    for x in range(8):
        a = max(0.0, 1 - abs(x - 3.5) / 4.0) ** 1.6
        fill_grad(c, 0, 0, 0, 32, [(0, (1, 1, 1, 0)), (0.2, (1, 1, 1, a)),
                                   (0.8, (1, 1, 1, a)), (1, (1, 1, 1, 0))])
        c.rectangle(x, 0, 1, 32)
        c.fill()
    save(l, "line.png")

    # Homing-laser trail: head cap, body and tail cap across the width; glow profile across
    # the height.
    w, h = 64, 32
    l = Layer(w, h)
    c = l.ctx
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
    save(l, "streak1.png")

    # Fighter exhaust trail: a soft band across the stroke, even along it.
    l = Layer(64, 64)
    fill_grad(l.ctx, 0, 0, 64, 0, [(0, (0.2, 0.5, 1.0, 0)), (0.3, (0.3, 0.75, 1.0, 0.35)),
                                   (0.5, (0.85, 0.97, 1.0, 0.8)), (0.7, (0.3, 0.75, 1.0, 0.35)),
                                   (1, (0.2, 0.5, 1.0, 0))])
    l.ctx.paint()
    save(l, "shipTrail.png")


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
                pts = [(x0 + s * math.cos(a * math.pi / 3), y0 + dy / 2 * math.sin(a * math.pi / 3) / math.sin(math.pi / 3))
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
    for k in range(10):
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


def player():
    save(fighter_sprite(), "fighter.png")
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
    l = Layer(w, h)
    for sgn in (-1, 1):
        for k in range(3):
            bullet_line(l, 130 + sgn * (50 + k * 22), 40 - k * 12, 130 + sgn * (58 + k * 22), 26 - k * 12, LIME, 2)
    bullet_line(l, 130, 30, 130, 6, CYAN, 3)
    paste(l, fighter, 130, 66, 0.62)
    for sgn in (-1, 1):
        paste(l, wingman_sprite(), 130 + sgn * 48, 78, 0.9)
    save(l, "wingmanSample.png")
    # Orbiters circle the fighter beside its laser beam.
    l = Layer(w, h)
    c = l.ctx
    fill_grad(c, 118, 0, 142, 0, [(0, (0.3, 0.6, 1, 0)), (0.5, (0.85, 0.95, 1, 0.95)), (1, (0.3, 0.6, 1, 0))])
    c.rectangle(118, 0, 24, 50)
    c.fill()
    c.new_sub_path()
    c.arc(130, 66, 44, 0, TAU)
    c.set_dash([4, 6])
    stroke(c, VIOLET, 1.2, 0.6)
    c.set_dash([])
    paste(l, fighter, 130, 66, 0.62)
    paste(l, orbiter_sprite(), 86, 66, 0.8)
    paste(l, orbiter_sprite(), 174, 66, 0.8)
    save(l, "orbiterSample.png")
    # Drones trail the fighter and launch homing lasers.
    l = Layer(w, h)
    c = l.ctx
    for sgn in (-1, 1):
        c.move_to(130 + sgn * 40, 70)
        c.curve_to(130 + sgn * 80, 40, 130 + sgn * 100, 20, 130 + sgn * 70, 6)
        stroke(c, (0.4, 0.8, 1.0), 6, 0.3)
        c.move_to(130 + sgn * 40, 70)
        c.curve_to(130 + sgn * 80, 40, 130 + sgn * 100, 20, 130 + sgn * 70, 6)
        stroke(c, WHITE, 2)
    paste(l, fighter, 130, 54, 0.62)
    paste(l, drone_sprite(), 96, 86, 0.8)
    paste(l, drone_sprite(), 164, 86, 0.8)
    save(l, "droneSample.png")


# --- bullets -------------------------------------------------------------------------------

def capsule_bullet(w, h, col, core_w):
    l = Layer(w, h)
    c = l.ctx
    cx = w / 2
    for width, a, colr in ((w - 1, 0.25, col), (w * 0.6, 0.6, col), (core_w, 1.0, WHITE)):
        c.move_to(cx, width / 2 + 0.5)
        c.line_to(cx, h - width / 2 - 0.5)
        stroke(c, colr, width, a)
    return l


def orb_bullet(d, col, ring=True, spokes=0):
    l = Layer(d, d)
    r = d / 2
    c = l.ctx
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
    return l


def bullets():
    save(capsule_bullet(12, 34, CYAN, 3.5), "bullet.png")
    save(capsule_bullet(10, 24, LIME, 3), "bullet2.png")
    save(orb_bullet(22, ORANGE, ring=True, spokes=4), "enemyBullet.png")
    save(orb_bullet(18, MAGENTA, ring=False), "enemyBullet2.png")
    # A violet needle pointing up.
    l = Layer(14, 30)
    c = l.ctx
    for wdt, a, col in ((12, 0.3, VIOLET), (7, 0.75, VIOLET), (3, 1.0, WHITE)):
        poly(c, [(7, 1), (7 + wdt / 2, 16), (7, 29), (7 - wdt / 2, 16)])
        c.set_source_rgba(*col, a)
        c.fill()
    save(l, "enemyBullet3.png")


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
        lines_(s, [(16, 10, 16, 50), (48, 10, 48, 50)])
    frames["enemy8.png"] = jet(mirror([(16, 60), (10, 48), (10, 6), (22, 6), (22, 24), (32, 20)], 32)
                               [:-1] + [(32, 20), (32, 40)][1:] if False else
                               mirror([(16, 60), (10, 48), (10, 6), (22, 6), (22, 24), (28, 26),
                                       (30, 40)], 32), d8)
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
