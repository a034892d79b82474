#!/usr/bin/python3
"""The balance report: every mission block read from its files and played headless.

For each of the 19 blocks (easy, normal and hard 1-6, and the endless mode) the report gives
a static part read from the mission files (scripted length, jets and enemy hit points per
second, kinds, pickups, a 30-second intensity profile) and a played part: the headless host
plays the block idle, with a blind left-right sweep and with the autopilot at two skills, over
several seeds, in parallel, and its event logs give clears, times, lives lost and where, boss
times-to-kill, live enemy bullets before and during the boss, and score by source.

Writes docs/balance.md and docs/balance.png. Warnings (a mission easier than the one before it,
the densest 30 s at the very start, a boss outside its time-to-kill band) go into the report;
they never fail the run.

    /usr/bin/python3 tools/balance.py                # full report (about a minute on 15 cores)
    /usr/bin/python3 tools/balance.py --seeds 2 --endless-minutes 2   # a quick look
    /usr/bin/python3 tools/balance.py --blocks easy,hard6 --strategies sweep --out /tmp/b   # a subset
"""
import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CAMPAIGNS = ("easy", "normal", "hard")
BLOCKS = [(d, m) for d in CAMPAIGNS for m in range(1, 7)] + [("infinity", 0)]
STRATEGIES = ("idle", "sweep", "autopilot-1", "autopilot-0.5")
FPS = 60
WINDOW_SECONDS = 30
# A boss fight at full skill: about 30 s in a campaign's first mission, growing to about 67 s in
# its sixth, so the last bosses are fought and not bombed away; shorter or longer by more than
# this share is out of its band.
BOSS_FIRST, BOSS_LAST, BOSS_SLACK = 30.0, 67.0, 0.4
# Script units a new game skips at the start of its first level path.
FRESH_START = 480.0


def role_of(kind):
    """Boss, mid-boss or other, by the kind's name (as the game's event log marks them)."""
    if "MID_BOSS" in kind or "BATTLESHIP" in kind or kind == "ET_SNOW_BOSS_03":
        return "midboss"
    if "BOSS" in kind:
        return "boss"
    if "TURRET" in kind or "TANK" in kind or kind in ("ET_OBJECT",):
        return "ground"
    return "jet"


# --- the static part -------------------------------------------------------------------------

@dataclass
class Entry:
    seconds: float
    name: str
    kind: str
    count: int
    hit_points: float
    item: str


@dataclass
class StaticBlock:
    difficulty: str
    mission: int
    seconds: float = 0.0
    entries: list = field(default_factory=list)
    error: str = ""

    def jets_per_second(self):
        jets = sum(e.count for e in self.entries if e.name == "jet_att")
        return jets / self.seconds if self.seconds else 0.0

    def hit_points_per_second(self):
        return sum(e.hit_points * e.count for e in self.entries) / self.seconds if self.seconds else 0.0

    def kinds(self):
        return sorted({e.kind for e in self.entries if e.kind})

    def pickups(self):
        counts = {}
        for e in self.entries:
            if e.item:
                counts[e.item] = counts.get(e.item, 0) + 1
        return counts

    def profile(self):
        """Enemy hit points arriving in each 30-second window."""
        windows = [0.0] * max(1, int(self.seconds // WINDOW_SECONDS) + 1)
        for e in self.entries:
            windows[min(len(windows) - 1, int(e.seconds // WINDOW_SECONDS))] += e.hit_points * e.count
        return windows


def read_static(assets, difficulty, mission):
    block = StaticBlock(difficulty, mission)
    folder = assets / "Path" / difficulty
    try:
        settings = ET.parse(folder / "GameSettings.xml").getroot()
        miss = next(m for m in settings.iter("miss") if int(m.get("id", "-1")) == max(mission - 1, 0))
        # The game scrolls the script at half its floor speed, which is 2.4 x the file's figure.
        rate = int(float(miss.get("tile_map_speed")) * 2.4) * 0.5  # script units per second
        levels = [v for k, v in sorted(miss.find("map").attrib.items(), key=lambda kv: int(kv[0][1:]))]
    except (OSError, ET.ParseError, StopIteration, AttributeError, TypeError, ValueError) as error:
        block.error = f"settings not readable: {error}"
        return block
    offset = -FRESH_START / rate  # a new game starts this far into its first level path
    for level in levels:
        try:
            script = ET.parse(folder / f"{level}.xml").getroot()
        except (OSError, ET.ParseError) as error:
            block.error = f"{level}.xml not readable: {error}"
            return block
        last = 0.0
        for node in script.iter():
            if node.get("pos_y") is None:
                continue
            y = float(node.get("pos_y"))
            last = max(last, y)
            block.entries.append(Entry(offset + y / rate, node.tag, node.get("e_type", "ET_OBJECT"),
                                       int(node.get("num", "1")), float(node.get("hit_point", "0")),
                                       node.get("item", "")))
        offset += last / rate
    block.seconds = max(offset, 0.0)
    return block


# --- the played part -------------------------------------------------------------------------

@dataclass
class Run:
    difficulty: str
    mission: int
    strategy: str
    seed: int
    outcome: str = "error"
    seconds: float = 0.0
    score: int = 0
    lives_lost: list = field(default_factory=list)  # (seconds, cause, kind)
    boss_seconds: float = None  # time to kill the boss, None when it lived
    boss_at: float = None  # when the boss came, None when it never did
    bullets_before: list = field(default_factory=list)
    bullets_during: list = field(default_factory=list)
    score_by_source: dict = field(default_factory=dict)
    error: str = ""


def sweep_touches(path, seconds, seed=0):
    """A blind left-right sweep with the finger held down, for `seconds`. Each seed starts the
    sweep at its own place and way, so the seeds are separate tries and not one path again."""
    lines = ["0.30 began 320 170"]
    t, x, step = 0.3, 320.0, 18.0
    if seed:
        x = 40.0 + (seed * 137) % 560
        step = step if seed % 2 else -step
        lines.append(f"0.40 moved {x:.0f} 170")
        t = 0.4
    while t < seconds:
        t += 0.1
        x += step
        if x > 600 or x < 40:
            step = -step
        lines.append(f"{t:.2f} moved {x:.0f} {170 + 60 * (int(t * 2) % 3)}")
    path.write_text("\n".join(lines) + "\n")


def parse_events(run, text):
    boss_at = None
    boss_killed_at = None
    boss_down = False  # the census after the boss's death counts for neither part
    for line in text.splitlines():
        words = line.split()
        if len(words) < 3:
            continue
        seconds, kind = float(words[1]), words[2]
        fields = dict(w.split("=", 1) for w in words[3:] if "=" in w)
        if kind == "boss_appear" and boss_at is None:
            boss_at = seconds
        elif kind == "kill":
            role = role_of(fields.get("kind", ""))
            source = role if role != "midboss" else "mid-boss"
            run.score_by_source[source] = run.score_by_source.get(source, 0) + int(fields.get("score", 0))
        elif kind == "boss_down" and boss_at is not None:
            boss_killed_at = seconds
            boss_down = True
        elif kind == "life_lost":
            run.lives_lost.append((seconds, fields.get("cause", "?"), fields.get("kind", "?")))
        elif kind == "census" and not boss_down:
            bullets = int(fields.get("bullets", 0))
            (run.bullets_during if boss_at is not None else run.bullets_before).append(bullets)
        elif kind in ("mission_complete", "game_over"):
            run.outcome = "cleared" if kind == "mission_complete" else "game over"
            run.seconds = seconds
            run.score = int(fields.get("score", 0))
    if run.outcome == "error":
        run.outcome = "timed out"
    run.boss_at = boss_at
    if boss_at is not None and boss_killed_at is not None and run.outcome == "cleared":
        run.boss_seconds = boss_killed_at - boss_at
    kills = sum(run.score_by_source.values())
    if run.score > kills:
        run.score_by_source["pickups"] = run.score - kills


def play(binary, assets, run, frames, sweep_files):
    with tempfile.TemporaryDirectory(prefix="zv-balance-") as scratch:
        events = Path(scratch) / "events.txt"
        args = [str(binary), "--null-renderer", "--difficulty", run.difficulty, "--mission", str(run.mission),
                "--seed", str(run.seed), "--until-end", "--frames", str(frames), "--events", str(events)]
        if run.strategy == "sweep":
            args += ["--touches", str(sweep_files[run.seed])]
        elif run.strategy.startswith("autopilot"):
            args += ["--autopilot", run.strategy.split("-", 1)[1]]
        env = dict(os.environ, ZORVANTH_ASSETS=str(assets), ZORVANTH_DATA_DIR=str(Path(scratch) / "data"))
        try:
            done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=600)
        except subprocess.TimeoutExpired:
            run.error = "the run took over ten minutes"
            return run
        if done.returncode != 0:
            run.error = (done.stderr.strip().splitlines() or [f"exit {done.returncode}"])[0]
            return run
        parse_events(run, events.read_text())
        if run.outcome == "timed out":
            run.seconds = frames / FPS
            # Still flying: the facts line has the score so far.
            facts = dict(w.split("=", 1) for w in done.stdout.split() if "=" in w)
            run.score = int(facts.get("score", 0))
            kills = sum(v for k, v in run.score_by_source.items() if k != "pickups")
            if run.score > kills:
                run.score_by_source["pickups"] = run.score - kills
    return run


# --- the report ------------------------------------------------------------------------------

def mean(values):
    return statistics.fmean(values) if values else 0.0


def picked(key, wanted):
    """Whether block `key` is in a --blocks list such as "easy,hard6,endless" (empty: all)."""
    if not wanted:
        return True
    d, m = key
    names = {d, "endless" if d == "infinity" else f"{d}{m}"}
    return any(w.strip() in names for w in wanted.split(","))


def block_name(difficulty, mission):
    return "endless" if difficulty == "infinity" else f"{difficulty} {mission}"


def summarise(runs):
    ok = [r for r in runs if not r.error]
    cleared = [r for r in ok if r.outcome == "cleared"]
    boss = [r.boss_seconds for r in ok if r.boss_seconds is not None]
    return {
        "runs": len(ok),
        "errors": len(runs) - len(ok),
        "clear_rate": len(cleared) / len(ok) if ok else 0.0,
        "seconds": statistics.median([r.seconds for r in ok]) if ok else 0.0,
        "lives_lost": mean([len(r.lives_lost) for r in ok]),
        "lost_in_boss": mean([sum(1 for t, _, _ in r.lives_lost if r.boss_at is not None and t >= r.boss_at)
                              for r in ok]),
        "boss": statistics.median(boss) if boss else None,
        "before_mean": mean([mean(r.bullets_before) for r in ok]),
        "before_peak": max([max(r.bullets_before, default=0) for r in ok], default=0),
        "during_mean": mean([mean(r.bullets_during) for r in ok if r.bullets_during]),
        "during_peak": max([max(r.bullets_during, default=0) for r in ok], default=0),
        "score": statistics.median([r.score for r in ok]) if ok else 0,
        "error": next((r.error for r in runs if r.error), ""),
    }


def where_lost(runs):
    """What took the lives, and the 30 s of the mission that took the most."""
    causes = {}
    windows = {}
    for r in runs:
        for seconds, cause, kind in r.lives_lost:
            key = f"{kind} ({cause})"
            causes[key] = causes.get(key, 0) + 1
            start = int(seconds // WINDOW_SECONDS) * WINDOW_SECONDS
            windows[start] = windows.get(start, 0) + 1
    if not causes:
        return "-"
    top = sorted(causes.items(), key=lambda kv: -kv[1])[:3]
    start, n = min(windows.items(), key=lambda kv: (-kv[1], kv[0]))
    return ", ".join(f"{k} x{n}" for k, n in top) + f"; most at {start}-{start + WINDOW_SECONDS} s (x{n})"


def score_sources(runs):
    totals = {}
    for r in runs:
        for source, points in r.score_by_source.items():
            totals[source] = totals.get(source, 0) + points
    whole = sum(totals.values()) or 1
    return ", ".join(f"{s} {100 * p / whole:.0f}%" for s, p in sorted(totals.items(), key=lambda kv: -kv[1])) or "-"


def hardness(summaries):
    """One figure per mission for the curve: what the sweep and the autopilots lose."""
    sweep, strong, weak = summaries["sweep"], summaries["autopilot-1"], summaries["autopilot-0.5"]
    return (1 - sweep["clear_rate"]) + strong["lives_lost"] / 3 + (1 - weak["clear_rate"])


def boss_band(mission):
    """Seconds a campaign's boss `mission` (1-6) should take at full skill."""
    aim = BOSS_FIRST + (BOSS_LAST - BOSS_FIRST) * (min(max(mission, 1), 6) - 1) / 5
    return aim * (1 - BOSS_SLACK), aim * (1 + BOSS_SLACK)


def warnings_for(statics, played):
    found = []
    for (d, m), block in statics.items():
        name = block_name(d, m)
        if block.error:
            found.append(f"{name}: {block.error}")
            continue
        windows = block.profile()
        if len(windows) > 1 and windows.index(max(windows)) == 0:
            found.append(f"{name}: the densest 30 s of the script is the first")
        boss = played[(d, m)].get("autopilot-1", {}).get("boss")
        low, high = boss_band(m)
        if d != "infinity" and boss is not None and not (low <= boss <= high):
            found.append(f"{name}: the boss dies in {boss:.0f} s at full skill, outside {low:.0f}-{high:.0f} s")
        for strategy, s in played[(d, m)].items():
            if s["errors"]:
                found.append(f"{name}: {s['errors']} {strategy} run(s) failed ({s['error']})")
    for d in CAMPAIGNS:
        for m in range(2, 7):
            if (d, m - 1) not in played or (d, m) not in played or len(played[(d, m)]) < len(STRATEGIES):
                continue  # a subset run measures no curve
            before, now = hardness(played[(d, m - 1)]), hardness(played[(d, m)])
            if now < before - 0.1:
                found.append(f"{d} {m} measures easier than {d} {m - 1} ({now:.2f} < {before:.2f})")
    return found


def write_markdown(path, statics, played, runs, seeds, endless_minutes, warnings, chart_name, strategies=STRATEGIES):
    out = ["# Balance report", "",
           f"Made by `/usr/bin/python3 tools/balance.py --seeds {seeds}`: every mission block played headless with "
           f"{seeds} seeds per strategy (the endless mode for {endless_minutes:g} minutes at most). Strategies: idle "
           "(no touch), a blind left-right sweep (each seed starting at its own place), the autopilot at skill 1 "
           "and 0.5. Lives lost in brackets: those lost once the boss was on screen.", "",
           f"![Clear rates and script density]({chart_name})", "", "## Warnings", ""]
    out += [f"- {w}" for w in warnings] or ["- none"]
    out += ["", "## The missions as scripted", "",
            "| block | length s | jets/s | enemy HP/s | kinds | pickups | HP per 30 s |",
            "|---|---|---|---|---|---|---|"]
    for (d, m), b in statics.items():
        pickups = ", ".join(f"{k.replace('PI_', '')} {n}" for k, n in sorted(b.pickups().items()))
        profile = " ".join(f"{w / 1000:.0f}k" for w in b.profile())
        out.append(f"| {block_name(d, m)} | {b.seconds:.0f} | {b.jets_per_second():.2f} "
                   f"| {b.hit_points_per_second():.0f} "
                   f"| {len(b.kinds())} | {pickups} | {profile} |")
    for strategy in strategies:
        out += ["", f"## Played: {strategy}", "",
                "| block | cleared | time s | lives lost (in boss) | where | boss s | bullets before (mean/peak) "
                "| bullets in boss (mean/peak) | score | score by source |",
                "|---|---|---|---|---|---|---|---|---|---|"]
        for (d, m) in statics:
            s = played[(d, m)][strategy]
            mine = [r for r in runs if (r.difficulty, r.mission, r.strategy) == (d, m, strategy) and not r.error]
            boss = "-" if s["boss"] is None else f"{s['boss']:.0f}"
            cleared = "n/a" if d == "infinity" else f"{100 * s['clear_rate']:.0f}%"
            out.append(f"| {block_name(d, m)} | {cleared} | {s['seconds']:.0f} "
                       f"| {s['lives_lost']:.1f} ({s['lost_in_boss']:.1f}) | {where_lost(mine)} "
                       f"| {boss} | {s['before_mean']:.1f} / {s['before_peak']} "
                       f"| {s['during_mean']:.1f} / {s['during_peak']} "
                       f"| {s['score']:.0f} | {score_sources(mine)} |")
    path.write_text("\n".join(out) + "\n")


def write_chart(path, statics, played, strategies=STRATEGIES):
    import cairo  # Debian's python3-cairo

    blocks = list(statics)
    width, height, left, top, bar_area = 1200, 520, 60, 40, 300
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.06, 0.07, 0.12)
    ctx.paint()
    colours = {"idle": (0.5, 0.5, 0.55), "sweep": (0.95, 0.6, 0.2), "autopilot-1": (0.3, 0.85, 0.5),
               "autopilot-0.5": (0.3, 0.6, 0.95)}
    slot = (width - left - 20) / len(blocks)
    bar = slot / (len(STRATEGIES) + 1)
    ctx.select_font_face("sans")
    ctx.set_font_size(11)
    for i, key in enumerate(blocks):
        x0 = left + i * slot
        for j, strategy in enumerate(strategies):
            s = played[key][strategy]
            value = s["clear_rate"] if key[0] != "infinity" else min(1.0, s["seconds"] / 600)
            ctx.set_source_rgb(*colours[strategy])
            ctx.rectangle(x0 + j * bar, top + bar_area * (1 - value), bar - 1, bar_area * value)
            ctx.fill()
        ctx.set_source_rgb(0.85, 0.85, 0.9)
        ctx.move_to(x0, top + bar_area + 16)
        ctx.show_text(block_name(*key).replace("normal", "norm").replace("endless", "endl"))
    # Script density as a line under the bars.
    densest = max((b.hit_points_per_second() for b in statics.values()), default=1) or 1
    ctx.set_source_rgb(0.95, 0.3, 0.4)
    ctx.set_line_width(2)
    for i, b in enumerate(statics.values()):
        x = left + (i + 0.5) * slot
        y = top + bar_area + 150 - 110 * b.hit_points_per_second() / densest
        (ctx.line_to if i else ctx.move_to)(x, y)
    ctx.stroke()
    ctx.set_source_rgb(0.85, 0.85, 0.9)
    ctx.move_to(left, 24)
    ctx.show_text("clear rate per strategy (endless: minutes survived / 10)   "
                  "grey idle, orange sweep, green autopilot 1, blue autopilot 0.5;  red: enemy HP per second")
    surface.write_to_png(str(path))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", type=Path, default=ROOT / "build" / "bin" / "zorvanth-headless")
    parser.add_argument("--assets", type=Path, default=ROOT / "assets")
    parser.add_argument("--out", type=Path, default=ROOT / "docs")
    parser.add_argument("--seeds", type=int, default=8)
    parser.add_argument("--endless-minutes", type=float, default=10)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--blocks", default="", help="only these, e.g. easy,hard6,endless (default: all)")
    parser.add_argument("--strategies", default=",".join(STRATEGIES), help="only these, comma-separated")
    args = parser.parse_args()
    blocks = [key for key in BLOCKS if picked(key, args.blocks)]
    strategies = [s for s in args.strategies.split(",") if s]
    if not blocks or any(s not in STRATEGIES for s in strategies) or not strategies:
        sys.exit(f"balance: no such blocks or strategies (strategies: {', '.join(STRATEGIES)})")
    if not args.bin.is_file():
        sys.exit(f"balance: build the headless host first ({args.bin})")

    statics = {key: read_static(args.assets, *key) for key in blocks}
    runs = [Run(d, m, strategy, seed) for (d, m) in blocks for strategy in strategies
            for seed in range(1, args.seeds + 1)]
    longest = max(b.seconds for b in statics.values())
    with tempfile.TemporaryDirectory(prefix="zv-balance-") as scratch:
        sweep_files = {}
        for seed in range(1, args.seeds + 1):
            sweep_files[seed] = Path(scratch) / f"sweep-{seed}.txt"
            sweep_touches(sweep_files[seed], max(longest + 300, args.endless_minutes * 60 + 10), seed)

        def frames_for(run):
            if run.difficulty == "infinity":
                return int(args.endless_minutes * 60 * FPS)
            return int((statics[(run.difficulty, run.mission)].seconds + 300) * FPS)

        done = 0
        live = False
        # The endless runs are the longest: they start first.
        order = sorted(runs, key=lambda r: r.difficulty != "infinity")
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(play, args.bin, args.assets, r, frames_for(r), sweep_files) for r in order]
            live = sys.stderr.isatty()
            for _ in concurrent.futures.as_completed(futures):
                done += 1
                if live:
                    print(f"\rbalance: {done}/{len(runs)} runs", end="", file=sys.stderr, flush=True)
                elif done % 50 == 0 or done == len(runs):
                    print(f"balance: {done}/{len(runs)} runs", file=sys.stderr, flush=True)
        if live:
            print(file=sys.stderr)

    played = {key: {s: summarise([r for r in runs if (r.difficulty, r.mission, r.strategy) == (*key, s)])
                    for s in strategies} for key in blocks}
    warnings = warnings_for(statics, played)
    args.out.mkdir(parents=True, exist_ok=True)
    chart = args.out / "balance.png"
    write_chart(chart, statics, played, strategies)
    write_markdown(args.out / "balance.md", statics, played, runs, args.seeds, args.endless_minutes, warnings,
                   chart.name,
                   strategies)
    print(f"balance: wrote {args.out / 'balance.md'} and {chart} ({len(warnings)} warnings)")


if __name__ == "__main__":
    main()
