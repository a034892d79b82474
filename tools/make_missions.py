#!/usr/bin/python3
"""Writes the mission data: assets/Path/<difficulty>/ with GameSettings.xml, the level scripts
and the enemy path files, for the three campaigns (six missions each) and the endless mode.

Each mission number has one beat sheet, tools/missions/<n>.toml (0 is the endless mode): its
sections in order, each with a length, an intensity, the kinds it may send, its set piece and
its pickups. The sheet is the layout; the three difficulties scale it (squadron sizes, hit
points, speeds). Randomness only fills a section with its squadrons, from a generator seeded by
the mission and the section, so the output is the same on every run.

    /usr/bin/python3 tools/make_missions.py [ASSET_ROOT]     default: assets/ next to tools/
    /usr/bin/python3 tools/make_missions.py --summary         also print each mission's timing
"""
import os
import random
import sys
import tomllib

CAMPAIGNS = ("easy", "normal", "hard")
ENDLESS = "infinity"

# Enemy paths: name -> (stretched, control points in half-scale units from the top left).
# A curved path ends at its second-to-last point (or the one before, for an odd count), so
# that point lies off the screen for jets that should leave.
PATHS = [
    ("dive_left.xml", False, [(60, -40), (90, 120), (140, 240), (200, 330), (280, 520), (300, 560)]),
    ("dive_right.xml", False, [(260, -40), (230, 120), (180, 240), (120, 330), (40, 520), (20, 560)]),
    ("swoop.xml", False, [(80, -40), (100, 200), (160, 300), (220, 200), (240, -60), (240, -80)]),
    ("cross.xml", False, [(-30, 100), (100, 160), (160, 180), (220, 160), (350, 100), (360, 90)]),
    ("snake.xml", True, [(40, 0), (120, 60), (40, 120), (120, 180), (80, 260), (80, 250)]),
    ("line_down.xml", False, [(0, -40), (0, 520)]),
    ("hook_low.xml", False, [(0, -40), (10, 100), (30, 200), (50, 260), (60, 300), (60, 310)]),
    ("hook_high.xml", False, [(0, -40), (20, 40), (40, 90), (50, 120), (60, 150), (60, 160)]),
    ("hook_drop.xml", False, [(0, -40), (20, 120), (50, 220), (40, 340), (20, 520), (20, 540)]),
    ("hover.xml", False, [(160, -40), (150, 60), (170, 120), (190, 160), (200, 180), (200, 190)]),
    ("fall.xml", False, [(0, 0)]),
    # Added for the later missions.
    ("cross_back.xml", False, [(350, 100), (220, 160), (160, 180), (100, 160), (-30, 100), (-40, 90)]),
    ("arc_left.xml", False, [(-30, 60), (90, 150), (170, 230), (230, 330), (260, 580), (262, 600)]),
    ("arc_right.xml", False, [(350, 60), (230, 150), (150, 230), (90, 330), (60, 580), (58, 600)]),
    ("dive_center.xml", False, [(160, -40), (110, 140), (160, 280), (210, 420), (160, 600), (160, 620)]),
    ("loop_left.xml", False,
     [(-30, 120), (80, 60), (160, 120), (200, 220), (140, 300), (80, 240), (-40, 200), (-50, 195)]),
    ("loop_right.xml", False,
     [(350, 120), (240, 60), (160, 120), (120, 220), (180, 300), (240, 240), (360, 200), (370, 195)]),
    ("weave.xml", True, [(20, 0), (140, 60), (20, 120), (140, 180), (20, 240), (140, 300), (80, 360), (80, 350)]),
    ("hover_left.xml", False, [(60, -40), (70, 60), (90, 120), (100, 160), (110, 180), (110, 190)]),
    ("hover_right.xml", False, [(260, -40), (250, 60), (230, 120), (220, 160), (210, 180), (210, 190)]),
    ("hook_mid.xml", False, [(0, -40), (15, 80), (35, 170), (50, 220), (60, 250), (60, 260)]),
    ("line_slant_right.xml", False, [(0, -40), (80, 520)]),
    ("line_slant_left.xml", False, [(0, -40), (-80, 520)]),
    # Battleships: a slow pass across the upper half that leaves by the far side, so a ship is
    # fought, not rammed.
    ("ship_sweep.xml", False, [(-60, -40), (60, 90), (160, 150), (260, 130), (340, 70), (420, 20), (430, 15)]),
    ("ship_sweep_back.xml", False, [(380, -40), (260, 90), (160, 150), (60, 130), (-20, 70), (-100, 20), (-110, 15)]),
]
PATH_ORDER = [name for name, _, _ in PATHS]


SHEETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "missions")

# Jet kinds: hit points, score and squadron size in the first mission on easy; "speed" only for
# the kinds that fly their own manoeuvre.
JETS = {
    "ET_JET_01": dict(hp=60, score=100, num=5),
    "ET_JET_02": dict(hp=60, score=100, num=5),
    "ET_JET_03": dict(hp=80, score=120, num=4),
    "ET_JET_04": dict(hp=60, score=120, num=5),
    "ET_JET_05": dict(hp=60, score=120, num=5),
    "ET_JET_06": dict(hp=100, score=150, num=3),
    "ET_JET_07": dict(hp=100, score=200, num=3),
    "ET_JET_08": dict(hp=150, score=250, num=3),
    "ET_JET_07V": dict(hp=100, score=200, num=3),
    "ET_JET_07B": dict(hp=100, score=200, num=4),
    "ET_JET_HE343": dict(hp=60, score=400, num=2, speed=120),
    "ET_JET_DMR_S": dict(hp=40, score=300, num=1, speed=150),
    "ET_JET_HOX": dict(hp=50, score=400, num=2, speed=250),
}
# Kinds that fight on screen for a long time: their squadrons stay small.
SMALL_SQUADRONS = {"ET_JET_HE343", "ET_JET_DMR_S", "ET_JET_HOX"}

PICKUPS = ["PI_GUN_FLUSH", "PI_GUN_STRAIGHT", "PI_ASSIST", "PI_SCORE_01", "PI_SCORE_02",
           "PI_SCORE_03", "PI_BOMB", "PI_LIFE"]
MEDALS = ["PI_SCORE_01", "PI_SCORE_02", "PI_SCORE_03"]

# Floor units: e_type -> (entry name, hit points, score) in the first mission on easy. Tanks are
# composite entries: their hit points and score go into children.
GROUND = {
    "ET_OBJECT": ("obj_att", 40, 150),
    "ET_TURRET_SMALL": ("trt_att", 60, 200),
    "ET_TURRET_TINY": ("trt_att", 50, 200),
    "ET_TURRET_MID": ("trt_att", 80, 250),
    "ET_TURRET_SNOW": ("trt_att", 70, 250),
    "ET_TURRET_HEAVY": ("trt_att", 100, 300),
    "ET_TURRET_TANK_SMOKE": ("trt_att", 110, 300),
    "ET_TANK_TINY": ("combo_att", 100, 300),
    "ET_TANK_SNOW": ("combo_att", 120, 300),
    "ET_TANK_NORMAL": ("combo_att", 160, 400),
}
BATTLESHIPS = {"ET_TINY_BATTLESHIP", "ET_SMALL_BATTLESHIP", "ET_BATTLESHIP_STANDARD", "ET_SUBMARINE_STANDARD"}
FLOOR_COLUMNS = [40, 70, 100, 130, 190, 220, 250, 280]

# How each difficulty scales one layout: squadron sizes, hit points of the rank and file and of
# the bosses, the three speeds of the settings block (the floor's as a step, so that a harder
# campaign scrolls a little faster and its script keeps its length in seconds).
SCALES = {
    "easy": dict(jets=0.8, hp=0.5, boss=1.0, bullet=1.0, jet=1.0, tile=0),
    "normal": dict(jets=1.0, hp=0.6, boss=1.3, bullet=1.05, jet=1.1, tile=1),
    "hard": dict(jets=1.1, hp=0.8, boss=1.8, bullet=1.1, jet=1.2, tile=2),
    ENDLESS: dict(jets=1.0, hp=1.4, boss=1.0, bullet=1.0, jet=1.0, tile=0),
}
# Lives: about one per mission on easy, one per two missions on the harder campaigns. A sheet's
# "PI_LIFE" pickup or boss marked `every_other` keeps its life out of the odd missions there.
THIN_LIVES = {"normal", "hard"}


def round_to(value, step):
    return max(step, int(round(value / step)) * step)


def load_sheet(number):
    with open(os.path.join(SHEETS, "%d.toml" % number), "rb") as f:
        return tomllib.load(f)


class Mission:
    """One mission block built from its sheet for one difficulty."""

    def __init__(self, difficulty, number, sheet):
        self.difficulty = difficulty
        self.number = number
        self.sheet = sheet
        self.scale = SCALES[difficulty]
        speeds = sheet["speeds"]
        self.bullet = int(round(speeds["bullet"] * self.scale["bullet"]))
        self.jet = int(round(speeds["jet"] * self.scale["jet"]))
        self.tile = speeds["tile"] + self.scale["tile"]
        # Script units per second, as the spawner advances them.
        self.rate = int(self.tile * 2.4) * 0.5
        # Later missions field tougher jets of the same kinds.
        self.growth = 1.0 + 0.12 * (max(number, 1) - 1)
        self.prefix = "infinity" if difficulty == ENDLESS else "mission%d" % number
        self.scripts = []      # (name, [entry]) ; entry = (pos_y, element name, attrs, children[, comment])
        self.used_paths = set()
        self.seconds = 0.0

    # --- one squadron ---------------------------------------------------------------------

    def squadron(self, kind, path=None, pos_x=0, extra=0):
        base = JETS[kind]
        num = base["num"] + extra
        if kind not in SMALL_SQUADRONS:
            num = int(round(num * self.scale["jets"]))
        elif self.scale["jets"] > 1.1:
            num += 1
        attrs = [("pos_x", pos_x), ("e_type", kind), ("num", max(1, num))]
        if path:
            attrs.append(("path", path))
            self.used_paths.add(path)
        if "speed" in base:
            attrs.append(("speed", round_to(base["speed"] * (1 + 0.04 * (self.number - 1)), 5)))
        attrs.append(("hit_point", round_to(base["hp"] * self.growth * self.scale["hp"], 10)))
        attrs.append(("score", round_to(base["score"] * self.growth, 10)))
        return attrs

    # One wave of `kind`: a list of (seconds after the wave's start, attrs). `readable` keeps to
    # the plainest formations, for a kind's first showing.
    def wave(self, rng, kind, pair_chance, readable=False):
        pair = rng.random() < pair_chance
        out = []
        if kind in ("ET_JET_01", "ET_JET_02", "ET_JET_03", "ET_JET_04", "ET_JET_05", "ET_JET_06"):
            if readable:
                shapes = ["pair", "columns"]
            elif kind == "ET_JET_06":
                shapes = ["columns", "columns", "single", "slants"]
            else:
                shapes = ["single", "single", "pair", "columns", "slants"]
            shape = rng.choice(shapes)
            if shape == "single":
                path = rng.choice(["dive_left.xml", "dive_right.xml", "swoop.xml", "cross.xml",
                                   "cross_back.xml", "snake.xml", "weave.xml", "arc_left.xml",
                                   "arc_right.xml", "dive_center.xml", "loop_left.xml", "loop_right.xml"])
                out.append((0.0, self.squadron(kind, path)))
                if pair:
                    out.append((1.5, self.squadron(kind, rng.choice(["swoop.xml", "dive_center.xml", "snake.xml"]))))
            elif shape == "pair":
                a, b = rng.choice([("dive_left.xml", "dive_right.xml"), ("arc_left.xml", "arc_right.xml"),
                                   ("loop_left.xml", "loop_right.xml"), ("cross.xml", "cross_back.xml")])
                out.append((0.0, self.squadron(kind, a, extra=-1)))
                out.append((0.8 if pair else 2.5, self.squadron(kind, b, extra=-1)))
            elif shape == "columns":
                xs = [60, 160, 260] if pair and not readable else rng.choice([[80, 240], [100, 220]])
                for i, x in enumerate(xs):
                    extra = -2 if kind != "ET_JET_06" else 0
                    out.append((0.3 * i, self.squadron(kind, "line_down.xml", x, extra=extra)))
            else:
                out.append((0.0, self.squadron(kind, "line_slant_right.xml", 60, extra=-2)))
                out.append((0.6, self.squadron(kind, "line_slant_left.xml", 260, extra=-2)))
        elif kind == "ET_JET_07":
            if pair and not readable:
                out.append((0.0, self.squadron(kind, "hover_left.xml")))
                out.append((0.5, self.squadron(kind, "hover_right.xml")))
            else:
                out.append((0.0, self.squadron(kind, rng.choice(["hover.xml", "hover_left.xml", "hover_right.xml"]))))
        elif kind == "ET_JET_08":
            xs = [60, 160, 260] if pair and not readable else rng.choice([[100, 220], [80, 240], [160]])
            for i, x in enumerate(xs):
                out.append((0.5 * i, self.squadron(kind, "fall.xml", x, extra=-1 if len(xs) > 2 else 0)))
        elif kind == "ET_JET_07V":
            path = rng.choice(["hook_low.xml", "hook_mid.xml"])
            out.append((0.0, self.squadron(kind, path, rng.choice([40, 60, 80]))))
            if pair and not readable:
                path = rng.choice(["hook_high.xml", "hook_mid.xml"])
                out.append((0.5, self.squadron(kind, path, rng.choice([180, 200]))))
        elif kind == "ET_JET_07B":
            if pair and not readable:
                out.append((0.0, self.squadron(kind, "hook_drop.xml", 40, extra=-1)))
                out.append((0.4, self.squadron(kind, "hook_drop.xml", 220, extra=-1)))
            else:
                out.append((0.0, self.squadron(kind, "hook_drop.xml", rng.choice([80, 120, 160]))))
        else:  # the kinds with their own manoeuvres
            xs = [110, 220] if pair and not readable else [rng.choice([120, 160, 200])]
            for i, x in enumerate(xs):
                out.append((1.0 * i, self.squadron(kind, None, x)))
        return out

    # --- floor units, carriers, mid-bosses, the boss --------------------------------------

    def floor_unit(self, kind, pos_x, rng, item=None):
        name, hp, score = GROUND[kind]
        hp = round_to(hp * self.growth * self.scale["hp"], 10)
        score = round_to(score * self.growth, 10)
        attrs = [("pos_x", pos_x)]
        if kind != "ET_OBJECT":
            attrs.append(("e_type", kind))
        children = []
        if name == "combo_att":
            children = [("hp", [("a", hp)]), ("score", [("a", score)])]
        else:
            attrs += [("hit_point", hp), ("score", score)]
        if name == "obj_att":
            attrs.append(("angle", rng.choice([0, 15, 30, 45, 60, 90])))
        if item:
            attrs.append(("item", item))
        return name, attrs, children

    def carrier(self, item, rng, sturdy=0):
        """A lone floating object in the middle of the floor that carries a pickup: easy to
        shoot, so the pickup is as good as promised. A `sturdy` one takes that many hit points
        and so rides lower before it breaks: its pickup starts nearer the craft."""
        name, attrs, children = self.floor_unit("ET_OBJECT", rng.choice([130, 160, 190]), rng, item)
        if sturdy:
            attrs = [(k, sturdy if k == "hit_point" else v) for k, v in attrs]
        return name, attrs, children, "Carries %s." % item

    def mid_boss(self, kind, rng, item=None):
        attrs = [("pos_x", rng.choice([80, 240]) if kind not in BATTLESHIPS else 0), ("e_type", kind)]
        if kind in BATTLESHIPS:
            path = rng.choice(["ship_sweep.xml", "ship_sweep_back.xml"])
            attrs += [("path", path), ("speed", round_to(40 * (1 + 0.05 * (self.number - 1)), 5))]
            self.used_paths.add(path)
            hp = 900
        else:
            hp = 500  # mid-bosses take twice this
        hp = round_to(hp * self.growth * self.scale["hp"], 50)
        if item:
            attrs.append(("item", item))
        children = [("hp", [("a", hp)]), ("score", [("a", round_to(3000 * self.growth, 100))])]
        return "combo_att", attrs, children, "A battleship." if kind in BATTLESHIPS else "A mid-boss."

    def thin_life(self, spec):
        """Whether this life is left out: `every_other` on a harder campaign's odd mission."""
        return bool(spec.get("every_other")) and self.difficulty in THIN_LIVES and self.number % 2 == 1

    def boss(self, spec):
        """The boss entry; a sheet's `hp_scale` (campaign -> factor) toughens it on top of the campaign's
        own factor, for a fight that bombs alone do not end."""
        attrs = [("pos_x", 160), ("e_type", spec["kind"])]
        if spec.get("item") and not self.thin_life(spec):
            attrs.append(("item", spec["item"]))
        hp = round_to(spec["hp"] * self.scale["boss"] * spec.get("hp_scale", {}).get(self.difficulty, 1.0), 100)
        children = [("hp", [("a", hp)]), ("score", [("a", spec["score"])])]
        return "combo_att", attrs, children, "The mission's boss."

    # --- set pieces -----------------------------------------------------------------------

    def set_piece(self, name, kinds, rng):
        """A named stretch of the densest section: (seconds from its start, name, attrs,
        children, comment)."""
        out = []
        note = "Set piece: %s." % name
        if name == "crossfire":
            # Squadrons cross from both sides at once, three times, closer each time.
            for i, t in enumerate([0.0, 3.5, 6.5]):
                kind = kinds[i % len(kinds)]
                out.append((t, "jet_att", self.squadron(kind, "cross.xml"), [], note))
                out.append((t + 0.3, "jet_att", self.squadron(kind, "cross_back.xml"), [], note))
        elif name == "pincer":
            for i, t in enumerate([0.0, 3.0, 6.0]):
                kind = kinds[i % len(kinds)]
                out.append((t, "jet_att", self.squadron(kind, "arc_left.xml"), [], note))
                out.append((t + 0.2, "jet_att", self.squadron(kind, "arc_right.xml"), [], note))
        elif name == "rain":
            # Heavy jets drop straight down across the whole width, left to right and back.
            for i, x in enumerate([40, 100, 160, 220, 280, 220, 160, 100]):
                out.append((0.9 * i, "jet_att", self.squadron("ET_JET_08", "fall.xml", x, extra=-2), [], note))
        elif name == "gun line":
            # A row of guns rides in across the floor under a screen of hovering jets.
            gun = kinds[-1] if kinds[-1] in GROUND else "ET_TURRET_MID"
            for i, x in enumerate([40, 100, 160, 220, 280]):
                out.append((0.4 * i, *self.floor_unit(gun, x, rng), note))
            out.append((3.0, "jet_att", self.squadron("ET_JET_07", "hover_left.xml"), [], note))
            out.append((3.5, "jet_att", self.squadron("ET_JET_07", "hover_right.xml"), [], note))
        elif name == "hunters":
            # The free-flying kinds all at once.
            for i, kind in enumerate(k for k in kinds if k in SMALL_SQUADRONS):
                out.append((1.5 * i, "jet_att", self.squadron(kind, None, [110, 210, 160][i % 3]), [], note))
            out.append((5.0, "jet_att", self.squadron("ET_JET_07V", "hook_low.xml", 60), [], note))
            out.append((5.5, "jet_att", self.squadron("ET_JET_07V", "hook_high.xml", 200), [], note))
        elif name == "convoy" or name == "armada":
            # Battleships sweep across with their escorts; the armada adds a second ship.
            ships = kinds if name == "armada" else kinds[:1]
            for i, ship in enumerate(ships):
                out.append((8.0 * i, *self.mid_boss(ship, rng)[:3], note))
                out.append((8.0 * i + 2.0, "jet_att", self.squadron("ET_JET_07B", "hook_drop.xml", 80), [], note))
                out.append((8.0 * i + 3.0, "jet_att", self.squadron("ET_JET_06", "line_down.xml", 240), [], note))
        else:
            sys.exit("make_missions: mission %d has an unknown set piece '%s'" % (self.number, name))
        return out

    # --- the whole mission ----------------------------------------------------------------

    def section_entries(self, index, section, start):
        """Entries of one section as (global seconds, name, attrs, children[, comment])."""
        rng = random.Random("%s-%d-%d-%s" % (self.difficulty, self.number, index, section["name"]))
        seconds = section["seconds"]
        kinds = section.get("kinds", [])
        out = []
        body_start = start
        if section.get("mid_boss"):
            out.append((start + 0.5, *self.mid_boss(section["mid_boss"], rng)))
            body_start = start + 8.0  # its entrance is left to it alone
        if section.get("set_piece"):
            piece = self.set_piece(section["set_piece"], section.get("set_kinds", kinds), rng)
            at = start + seconds * 0.4
            out += [(at + e[0],) + e[1:] for e in piece]
        # A sheet's `intensity_scale` (campaign -> factor) thins its squadrons and floor units there.
        thin = self.sheet.get("intensity_scale", {}).get(self.difficulty, 1.0)
        intensity = section.get("intensity", 0.0) * thin
        count = int(round((start + seconds - body_start) * intensity / 10.0))
        gap = (start + seconds - body_start) / max(1, count)
        pair_chance = section.get("pairs", 0.2)
        medals = section.get("medals", 0.0)
        if section.get("formation") == "roll" and kinds:
            # Each kind alone, in the order given, once or more.
            order = [k for k in kinds for _ in range(max(1, count // len(kinds)))]
            readable = True
        else:
            order = [rng.choice(kinds) for _ in range(count)] if kinds else []
            readable = False
        gap = (start + seconds - body_start) / max(1, len(order))
        for i, kind in enumerate(order):
            t = body_start + gap * (i + (0.3 if readable else rng.uniform(0.1, 0.6)))
            for offset, attrs in self.wave(rng, kind, pair_chance, readable):
                if rng.random() < medals:
                    attrs = attrs + [("item", rng.choice(MEDALS))]
                out.append((t + offset, "jet_att", attrs, []))
        ground = section.get("ground", [])
        every = section.get("ground_every", 0) / thin
        if ground and every:
            for i in range(int(seconds // every)):
                t = start + every * (i + rng.uniform(0.2, 0.8))
                out.append((t, *self.floor_unit(rng.choice(ground), rng.choice(FLOOR_COLUMNS), rng,
                                                rng.choice(MEDALS) if rng.random() < medals else None)))
        for pickup in section.get("pickups", []):
            if self.thin_life(pickup):
                continue
            out.append((start + pickup["at"], *self.carrier(pickup["item"], rng, pickup.get("sturdy", 0))))
        return out

    def build(self):
        sections = self.sheet["section"]
        timed = []           # (script letter, global seconds, entry...)
        t = 0.0
        for index, section in enumerate(sections):
            for e in self.section_entries(index, section, t):
                timed.append((section["script"],) + e)
            if section is sections[-1] and "boss" in self.sheet and self.difficulty != ENDLESS:
                timed.append((section["script"], t + section["seconds"], *self.boss(self.sheet["boss"])))
            t += section["seconds"]
        if self.difficulty == ENDLESS:
            # The spawner keeps one of these per boss pass.
            for i, spec in enumerate(self.sheet.get("bosses", [])):
                timed.append((sections[-1]["script"], t + 0.1 * i, *self.boss(spec)))
        letters = sorted({e[0] for e in timed})
        end = 0.0          # global time at which the script before has been spent
        for index, letter in enumerate(letters):
            entries = sorted((e[1:] for e in timed if e[0] == letter), key=lambda e: e[0])
            origin = 480 if index == 0 else 0
            placed = [(origin + max(0, int(round((e[0] - end) * self.rate))),) + tuple(e[1:]) for e in entries]
            self.scripts.append(("%s_%s" % (self.prefix, letter), placed))
            end = entries[-1][0]
        self.seconds = end
        return self


def path_xml(stretched, points):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<path type="stretch">' if stretched else "<path>"]
    lines += ['  <contro_point x="%d" y="%d"/>' % p for p in points]
    lines.append("</path>")
    return "\n".join(lines) + "\n"


def attrs_text(attrs):
    return " ".join('%s="%s"' % (k, v) for k, v in attrs)


def script_xml(entries):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<level>", "  <enemy_script>"]
    for entry in entries:
        pos_y, name, attrs, children = entry[:4]
        text = attrs_text([("pos_y", pos_y)] + attrs)
        if len(entry) > 4:
            lines.append("    <!-- %s -->" % entry[4])
        if not children:
            lines.append("    <%s %s/>" % (name, text))
            continue
        lines.append("    <%s %s>" % (name, text))
        for child, child_attrs in children:
            lines.append("      <%s %s/>" % (child, attrs_text(child_attrs)))
        lines.append("    </%s>" % name)
    lines += ["  </enemy_script>", "</level>"]
    return "\n".join(lines) + "\n"


def block_xml(block_id, bullet, jet, tile, scripts, splines):
    maps = " ".join('m%d="%s"' % (i, s) for i, s in enumerate(scripts))
    lines = ['    <miss id="%d" enemy_bullet_speed="%d" enemy_jet_speed="%d" tile_map_speed="%d">'
             % (block_id, bullet, jet, tile), "      <map %s/>" % maps]
    lines += ['      <spline file="%s"/>' % s for s in splines]
    lines.append("    </miss>")
    return lines


def settings_xml(blocks):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<settings>", "  <miss_info>"]
    for block in blocks:
        lines += block
    lines += ["  </miss_info>", "</settings>"]
    return "\n".join(lines) + "\n"


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def make_difficulty(root, difficulty, sheets, summary):
    folder = os.path.join(root, "Path", difficulty)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".xml"):  # scripts of an older layout must not linger
            os.remove(os.path.join(folder, name))
    for name, stretched, points in PATHS:
        write(os.path.join(folder, name), path_xml(stretched, points))
    blocks = []
    numbers = [0] if difficulty == ENDLESS else range(1, 7)
    for number in numbers:
        mission = Mission(difficulty, number, sheets[number]).build()
        for name, entries in mission.scripts:
            write(os.path.join(folder, name + ".xml"), script_xml(entries))
        splines = [p for p in PATH_ORDER if p in mission.used_paths]
        blocks.append(block_xml(max(0, number - 1), mission.bullet, mission.jet, mission.tile,
                                [n for n, _ in mission.scripts], splines))
        if summary:
            squadrons = [dict(e[2]) for _, entries in mission.scripts for e in entries if e[1] == "jet_att"]
            jets = sum(s["num"] for s in squadrons)
            print("%-8s %d  speeds bullet %3d jet %2d floor %2d  %2d squadrons %3d jets  %5.1f s of script"
                  % (difficulty, number, mission.bullet, mission.jet, mission.tile, len(squadrons), jets,
                     mission.seconds))
    write(os.path.join(folder, "GameSettings.xml"), settings_xml(blocks))


def main(argv):
    summary = "--summary" in argv
    args = [a for a in argv if a != "--summary"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    sheets = {number: load_sheet(number) for number in range(0, 7)}
    for difficulty in CAMPAIGNS + (ENDLESS,):
        make_difficulty(root, difficulty, sheets, summary)


if __name__ == "__main__":
    main(sys.argv[1:])
