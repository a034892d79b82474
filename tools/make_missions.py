#!/usr/bin/python3
"""Writes the mission data: assets/Path/<difficulty>/ with GameSettings.xml, the level scripts
and the enemy path files, for the three campaigns (six missions each) and the endless mode.

Deterministic: every choice comes from a random generator seeded by the mission's name.
The first easy mission is hand-made and kept as it stands (its block below is its copy, and
its two level scripts are never rewritten).

    /usr/bin/python3 tools/make_missions.py [ASSET_ROOT]     default: assets/ next to tools/
    /usr/bin/python3 tools/make_missions.py --summary         also print each mission's timing
"""
import os
import random
import sys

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
    # Battleships: a slow sweep across the screen that ends below it.
    ("ship_sweep.xml", False, [(40, -60), (160, 110), (270, 240), (200, 380), (60, 540), (50, 600), (48, 610)]),
    ("ship_sweep_back.xml", False, [(280, -60), (160, 110), (50, 240), (120, 380), (260, 540), (270, 600), (272, 610)]),
]
PATH_ORDER = [name for name, _, _ in PATHS]

# The hand-made first easy mission: its block, as shipped.
EASY_MISSION1 = {
    "bullet": 110, "jet": 50, "tile": 25,
    "scripts": ["mission1_a", "mission1_b"],
    "splines": PATH_ORDER[:11],
}

# Jet kinds: hit points, score and squadron size of the gentlest mission; "speed" only for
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
JET_ORDER = list(JETS)
# Kinds whose squadrons stay small: each of them fights on screen for a long time.
SMALL_SQUADRONS = {"ET_JET_HE343", "ET_JET_DMR_S", "ET_JET_HOX"}

PICKUPS = ["PI_GUN_FLUSH", "PI_GUN_STRAIGHT", "PI_ASSIST", "PI_SCORE_01", "PI_SCORE_02",
           "PI_SCORE_03", "PI_BOMB", "PI_LIFE"]

# Floor units: (entry name, e_type) with base hit points and score. Tanks are combination
# entries, their hit points and score given as children.
GROUND = [
    ("obj_att", None, 40, 150),
    ("trt_att", "ET_TURRET_SMALL", 60, 200),
    ("trt_att", "ET_TURRET_TINY", 50, 200),
    ("trt_att", "ET_TURRET_MID", 80, 250),
    ("trt_att", "ET_TURRET_HEAVY", 100, 300),
    ("combo_att", "ET_TANK_SNOW", 120, 300),
    ("combo_att", "ET_TANK_TINY", 100, 300),
    ("combo_att", "ET_TANK_NORMAL", 160, 400),
]
# The mid-boss or battleship in the middle of each campaign mission, and a second one from the
# harder missions on.
MID_BOSSES = ["ET_FIGHTER_MID_BOSS", "ET_TINY_BATTLESHIP", "ET_MID_BOSS_03", "ET_BATTLESHIP_STANDARD",
              "ET_MID_BOSS_02", "ET_MID_BOSS_06"]
SECOND_MID_BOSSES = ["ET_SMALL_BATTLESHIP", "ET_SNOWFIGHTER_MID_BOSS", "ET_SUBMARINE_STANDARD",
                     "ET_SNOW_BOSS_03", "ET_TINY_BATTLESHIP", "ET_MID_BOSS_02"]
BATTLESHIPS = {"ET_TINY_BATTLESHIP", "ET_SMALL_BATTLESHIP", "ET_BATTLESHIP_STANDARD", "ET_SUBMARINE_STANDARD"}

# The boss that closes each campaign mission.
BOSSES = ["ET_BATTLE_TANK_BOSS", "ET_FIGHTER_BOSS", "ET_AIRCRAFT_BOSS", "ET_BOSS_05",
          "ET_FIGHTER_BOSS_LV7", "ET_FIGHTER_BOSS_LV8"]


def level_of(difficulty, mission):
    """0 for the first easy mission up to 3 for the last hard one."""
    if difficulty == ENDLESS:
        return 0.8
    return CAMPAIGNS.index(difficulty) + (mission - 1) / 5.0


def round_to(value, step):
    return int(round(value / step)) * step


class Mission:
    """One mission block and the level scripts it names."""

    def __init__(self, difficulty, mission):
        self.difficulty = difficulty
        self.mission = mission
        self.level = level_of(difficulty, mission)
        lv = self.level
        self.bullet = int(round(110 + 20 * lv))
        self.jet = int(round(50 + 12 * lv))
        self.tile = int(round(25 + 2.5 * lv))
        # Script units per second, as the spawner advances them.
        self.rate = int(self.tile * 2.4) * 0.5
        self.rng = random.Random("%s-%d" % (difficulty, mission))
        # Floor units and mid-bosses draw from their own generator: the jet waves stay as chosen.
        self.ground_rng = random.Random("%s-%d-ground" % (difficulty, mission))
        if difficulty == ENDLESS:
            self.prefix = "infinity"
            self.duration = 150.0
            self.shares = [0.55, 0.45]
        else:
            self.prefix = "mission%d" % mission
            self.duration = 170.0 + 10.0 * (mission - 1)
            self.shares = [0.4, 0.35, 0.25]
        self.gap = 8.5 - 0.8 * lv
        self.scripts = []      # (name, [entry]) ; entry = (time, element name, attrs, children)
        self.used_paths = set()

    # Stats of one squadron of `kind`, grown with the mission's level.
    def squadron(self, kind, path=None, pos_x=0, extra=0):
        base = JETS[kind]
        lv = self.level
        num = base["num"] + (int(lv * 0.35) if kind in SMALL_SQUADRONS else int(lv * 0.5)) + extra
        attrs = [("pos_x", pos_x), ("e_type", kind), ("num", max(1, num))]
        if path:
            attrs.append(("path", path))
            self.used_paths.add(path)
        if "speed" in base:
            attrs.append(("speed", round_to(base["speed"] * (1 + 0.12 * lv), 5)))
        attrs.append(("hit_point", round_to(base["hp"] * (1 + 0.35 * lv), 10)))
        attrs.append(("score", round_to(base["score"] * (1 + 0.25 * lv), 10)))
        return attrs

    def pair_chance(self):
        return 0.1 + 0.12 * self.level

    # One wave of `kind`: a list of (seconds after the wave's start, attrs).
    def wave(self, kind):
        rng = self.rng
        pair = rng.random() < self.pair_chance()
        out = []
        if kind in ("ET_JET_01", "ET_JET_02", "ET_JET_03", "ET_JET_04", "ET_JET_05", "ET_JET_06"):
            shape = rng.choice(["single", "single", "pair", "columns", "slants"] if kind != "ET_JET_06"
                               else ["columns", "columns", "single", "slants"])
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
                xs = [60, 160, 260] if pair else rng.choice([[80, 240], [100, 220]])
                for i, x in enumerate(xs):
                    out.append((0.3 * i, self.squadron(kind, "line_down.xml", x, extra=-2 if kind != "ET_JET_06" else 0)))
            else:
                out.append((0.0, self.squadron(kind, "line_slant_right.xml", 60, extra=-2)))
                out.append((0.6, self.squadron(kind, "line_slant_left.xml", 260, extra=-2)))
        elif kind == "ET_JET_07":
            if pair:
                out.append((0.0, self.squadron(kind, "hover_left.xml")))
                out.append((0.5, self.squadron(kind, "hover_right.xml")))
            else:
                out.append((0.0, self.squadron(kind, rng.choice(["hover.xml", "hover_left.xml", "hover_right.xml"]))))
        elif kind == "ET_JET_08":
            xs = [60, 160, 260] if pair else rng.choice([[100, 220], [80, 240], [160]])
            for i, x in enumerate(xs):
                out.append((0.5 * i, self.squadron(kind, "fall.xml", x, extra=-1 if len(xs) > 2 else 0)))
        elif kind == "ET_JET_07V":
            out.append((0.0, self.squadron(kind, rng.choice(["hook_low.xml", "hook_mid.xml"]), rng.choice([40, 60, 80]))))
            if pair:
                out.append((0.5, self.squadron(kind, rng.choice(["hook_high.xml", "hook_mid.xml"]), rng.choice([180, 200]))))
        elif kind == "ET_JET_07B":
            if pair:
                out.append((0.0, self.squadron(kind, "hook_drop.xml", 40, extra=-1)))
                out.append((0.4, self.squadron(kind, "hook_drop.xml", 220, extra=-1)))
            else:
                out.append((0.0, self.squadron(kind, "hook_drop.xml", rng.choice([80, 120, 160]))))
        else:  # the kinds with their own manoeuvres
            xs = [110, 220] if pair else [rng.choice([120, 160, 200])]
            for i, x in enumerate(xs):
                out.append((1.0 * i, self.squadron(kind, None, x)))
        return out

    def kinds(self, count):
        """The mission's waves: every jet kind once, the rest weighted by the level."""
        lv = self.level
        weights = {k: max(1.0, 3.0 - 0.5 * lv) for k in JET_ORDER[:5]}
        weights.update({"ET_JET_06": 2.0 + 0.3 * lv, "ET_JET_07": 1.5 + 0.3 * lv, "ET_JET_08": 1.0 + 0.6 * lv,
                        "ET_JET_07V": 1.2 + 0.3 * lv, "ET_JET_07B": 1.2 + 0.3 * lv,
                        "ET_JET_HE343": 0.6 + 0.5 * lv, "ET_JET_DMR_S": 0.5 + 0.4 * lv,
                        "ET_JET_HOX": 0.4 + 0.5 * lv})
        names = list(JET_ORDER)
        extra = self.rng.choices(JET_ORDER, [weights[k] for k in JET_ORDER], k=max(0, count - len(names)))
        names += extra
        self.rng.shuffle(names)
        # Open gently: the first waves are of the plain path-followers.
        plain = set(JET_ORDER[:5])
        for i in range(3):
            if names[i] not in plain:
                j = next((j for j in range(3, len(names)) if names[j] in plain), None)
                if j is not None:
                    names[i], names[j] = names[j], names[i]
        return names

    def items(self, count):
        """A drop item (or None) per squadron: each kind at least once."""
        lv = self.level
        weights = [1.2, 1.2, 1.2, 4.0, 3.0, 2.0, 1.0, max(0.15, 0.5 - 0.1 * lv)]
        chance = 0.95 - 0.1 * lv
        out = [self.rng.choices(PICKUPS, weights)[0] if self.rng.random() < chance else None for _ in range(count)]
        slots = self.rng.sample(range(count), len(PICKUPS))
        for slot, item in zip(slots, PICKUPS):
            out[slot] = item
        return out

    def build(self):
        count = max(len(JET_ORDER), int(self.duration / self.gap))
        waves = [self.wave(kind) for kind in self.kinds(count)]
        squadrons = sum(len(w) for w in waves)
        items = iter(self.items(squadrons))
        bounds, start = [], 0
        for share in self.shares[:-1]:
            start += int(round(share * count))
            bounds.append(start)
        split = [waves[a:b] for a, b in zip([0] + bounds, bounds + [count])]
        names = "abc"
        for index, part in enumerate(split):
            # The first script starts where the screen's worth of script has gone by; each
            # later one starts from 0 after a short lull.
            origin = 480 if index == 0 else 0
            t = 0.7 if index == 0 else 4.0
            entries = []
            for w in part:
                for offset, attrs in w:
                    item = next(items)
                    if item:
                        attrs = attrs + [("item", item)]
                    entries.append((t + offset, "jet_att", attrs, []))
                t += self.gap * self.rng.uniform(0.8, 1.2)
            entries += self.ground_units(0.7 if index == 0 else 4.0, t)
            if index == 1:
                middle = (4.0 + t) / 2
                if self.difficulty == ENDLESS:
                    entries.append(self.mid_boss(middle - 20, "ET_FIGHTER_MID_BOSS"))
                    entries.append(self.mid_boss(middle + 20, "ET_BATTLESHIP_STANDARD"))
                else:
                    entries.append(self.mid_boss(middle, MID_BOSSES[self.mission - 1]))
                    if self.level >= 1.4:
                        entries.append(self.mid_boss(middle + 25, SECOND_MID_BOSSES[self.mission - 1]))
            if index == len(split) - 1 and self.difficulty != ENDLESS:
                entries.append((t + 3.0, "combo_att", self.boss(), [
                    ("hp", [("a", round_to(3000 * (1 + 0.5 * self.level) * (1 + 0.2 * (self.mission - 1)), 100))]),
                    ("score", [("a", 10000 * self.mission)])], "The mission's boss."))
            entries.sort(key=lambda e: e[0])
            placed = [(origin + int(round(e[0] * self.rate)),) + tuple(e[1:]) for e in entries]
            self.scripts.append(("%s_%s" % (self.prefix, names[index]), placed))
        return self

    def ground_units(self, start, end):
        """Floor units spread between `start` and `end` seconds: (time, name, attrs, children)."""
        rng, lv = self.ground_rng, self.level
        count = int(round((end - start) / (14.0 - 2.5 * lv)))
        out = []
        for i in range(count):
            t = start + (i + rng.uniform(0.2, 0.8)) * (end - start) / max(1, count)
            # Tanks and the heavier guns come in as the missions get harder.
            choices = GROUND[:3] + (GROUND[3:6] if lv >= 0.4 else []) + (GROUND[6:] if lv >= 1.0 else [])
            name, kind, hp, score = rng.choice(choices)
            hp = round_to(hp * (1 + 0.4 * lv), 10)
            score = round_to(score * (1 + 0.25 * lv), 10)
            attrs = [("pos_x", rng.choice([40, 70, 100, 130, 190, 220, 250, 280]))]
            if kind:
                attrs.append(("e_type", kind))
            children = []
            if name == "combo_att":
                children = [("hp", [("a", hp)]), ("score", [("a", score)])]
            else:
                attrs += [("hit_point", hp), ("score", score)]
            if name == "obj_att":
                attrs.append(("angle", rng.choice([0, 15, 30, 45, 60, 90])))
            if rng.random() < 0.3:
                attrs.append(("item", rng.choice(["PI_SCORE_01", "PI_SCORE_02", "PI_SCORE_03", "PI_BOMB"])))
            out.append((t, name, attrs, children))
        return out

    def mid_boss(self, t, kind):
        """A mid-boss or battleship entry at `t` seconds."""
        lv = self.level
        attrs = [("pos_x", self.ground_rng.choice([80, 240]) if kind not in BATTLESHIPS else 0),
                 ("e_type", kind)]
        if kind in BATTLESHIPS:
            path = self.ground_rng.choice(["ship_sweep.xml", "ship_sweep_back.xml"])
            attrs += [("path", path), ("speed", round_to(40 * (1 + 0.1 * lv), 5))]
            self.used_paths.add(path)
            hp = round_to(900 * (1 + 0.5 * lv), 50)
        else:
            hp = round_to(500 * (1 + 0.5 * lv), 50)  # mid-bosses take twice this
        children = [("hp", [("a", hp)]), ("score", [("a", round_to(3000 * (1 + 0.5 * lv), 100))])]
        return (t, "combo_att", attrs, children, "A mid-boss." if kind not in BATTLESHIPS else "A battleship.")

    def boss(self):
        return [("pos_x", 160), ("e_type", BOSSES[self.mission - 1])]

    def timing(self):
        """Seconds of script, from the start to the last entry."""
        total = 0.0
        for index, (_, entries) in enumerate(self.scripts):
            origin = 480 if index == 0 else 0
            total += (entries[-1][0] - origin) / self.rate
        return total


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


def make_difficulty(root, difficulty, summary):
    folder = os.path.join(root, "Path", difficulty)
    os.makedirs(folder, exist_ok=True)
    for name, stretched, points in PATHS:
        write(os.path.join(folder, name), path_xml(stretched, points))
    blocks = []
    numbers = [0] if difficulty == ENDLESS else range(1, 7)
    for number in numbers:
        if difficulty == "easy" and number == 1:
            m = EASY_MISSION1
            blocks.append(block_xml(0, m["bullet"], m["jet"], m["tile"], m["scripts"], m["splines"]))
            continue
        mission = Mission(difficulty, number).build()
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
                     mission.timing()))
    write(os.path.join(folder, "GameSettings.xml"), settings_xml(blocks))


def main(argv):
    summary = "--summary" in argv
    args = [a for a in argv if a != "--summary"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    for difficulty in CAMPAIGNS + (ENDLESS,):
        make_difficulty(root, difficulty, summary)
    # The hand-made first easy mission must be there to copy from.
    for name in EASY_MISSION1["scripts"]:
        if not os.path.exists(os.path.join(root, "Path", "easy", name + ".xml")):
            sys.exit("make_missions: Path/easy/%s.xml (hand-made) is missing" % name)


if __name__ == "__main__":
    main(sys.argv[1:])
