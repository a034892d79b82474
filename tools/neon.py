"""Drawing helpers for the game's neon vector art: glowing outlines over dark fills.

Every picture is drawn with cairo into premultiplied ARGB surfaces; glow is a blurred copy of the
line layer laid under the body. cairo's PNG writer stores straight (non-premultiplied) RGBA.
"""
import math
import os

import cairo
import numpy as np

# Player family: cyan and white. Enemy pictures are light greys, tinted by the game at run time.
CYAN = (0.35, 0.92, 1.0)
ICE = (0.75, 0.97, 1.0)
WHITE = (1.0, 1.0, 1.0)
GREY = (0.78, 0.80, 0.84)
STEEL = (0.42, 0.45, 0.50)
DARK = (0.16, 0.17, 0.21)
AMBER = (1.0, 0.72, 0.25)
LIME = (0.55, 1.0, 0.45)
VIOLET = (0.72, 0.55, 1.0)
MAGENTA = (1.0, 0.3, 0.85)
RED = (1.0, 0.28, 0.2)
ORANGE = (1.0, 0.55, 0.12)

FONT_HEAD = "EB Garamond"
FONT_ROUND = "Comfortaa"


class Layer:
    """A transparent ARGB surface of the picture's size with its own context."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        self.ctx = cairo.Context(self.surface)
        self.ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        self.ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def pixels(self):
        self.surface.flush()
        buf = self.surface.get_data()
        stride = self.surface.get_stride()
        arr = np.ndarray((self.h, stride // 4, 4), dtype=np.uint8, buffer=buf)
        return arr[:, : self.w, :]

    def blurred(self, radius):
        """A new layer holding this one blurred (three box passes, about a gaussian)."""
        out = Layer(self.w, self.h)
        src = self.pixels().astype(np.float32)
        r = max(1, int(radius / 1.7))
        for axis in (0, 1):
            for _ in range(3):
                src = _box(src, r, axis)
        dst = out.pixels()
        dst[...] = np.clip(src + 0.5, 0, 255).astype(np.uint8)
        out.surface.mark_dirty()
        return out

    def paint_onto(self, target, alpha=1.0, op=cairo.OPERATOR_OVER):
        c = target.ctx
        c.save()
        c.set_operator(op)
        c.set_source_surface(self.surface, 0, 0)
        c.paint_with_alpha(alpha)
        c.restore()

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.surface.write_to_png(path)


def _box(a, r, axis):
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="constant")
    c = np.cumsum(p, axis=axis)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return (hi - lo) / (2 * r + 1)


class Sprite:
    """A picture built from a body (fills) and lines (glowing strokes)."""

    def __init__(self, w, h):
        self.w, self.h = int(w), int(h)
        self.body = Layer(w, h)
        self.lines = Layer(w, h)
        self.top = Layer(w, h)

    def finish(self, glow=4.0, glow_alpha=1.0, halo=0.0):
        out = Layer(self.w, self.h)
        if glow > 0:
            g = self.lines.blurred(glow)
            g.paint_onto(out, glow_alpha)
            if halo > 0:
                self.lines.blurred(glow * 3).paint_onto(out, halo)
        self.body.paint_onto(out)
        self.lines.paint_onto(out)
        self.top.paint_onto(out)
        return out


# --- path helpers -------------------------------------------------------------------------

def poly(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def mirror(pts, cx):
    """Left half given top to bottom; returns the closed outline with its mirror image."""
    right = [(2 * cx - x, y) for (x, y) in reversed(pts)]
    return list(pts) + right


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def fill_grad(ctx, x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col) if len(col) == 4 else g.add_color_stop_rgb(off, *col)
    ctx.set_source(g)


def radial(ctx, cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col) if len(col) == 4 else g.add_color_stop_rgb(off, *col)
    ctx.set_source(g)


def stroke(ctx, col, width, alpha=1.0, preserve=False):
    ctx.set_source_rgba(*col, alpha)
    ctx.set_line_width(width)
    ctx.stroke_preserve() if preserve else ctx.stroke()


def glow_dot(layer, cx, cy, r, col, core=WHITE):
    c = layer.ctx
    radial(c, cx, cy, 0, r, [(0, (*core, 1.0)), (0.35, (*col, 0.9)), (1, (*col, 0.0))])
    c.arc(cx, cy, r, 0, 2 * math.pi)
    c.fill()


def text_centered(ctx, text, cx, cy, size, family=FONT_ROUND, bold=True):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, _, _ = ctx.text_extents(text)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(text)
