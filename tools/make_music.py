#!/usr/bin/python3
"""Composes and renders the game's music loops into assets/Sounds/*.mp3.

Each loop is a whole number of bars. Notes and echoes that run past the end are wrapped onto the
start, so the last bar flows into the first without a click or a gap. Each tune has its own
tempo, key, drum groove and instruments; fixed seeds make every run identical.
Needs Debian's `lame`. Usage: make_music.py [assets-dir] [name ...]
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (RATE, decay, env, highpass, lowpass, midi_hz, noise, saw, sine,  # noqa: E402
                   square, t_axis, write_wav)

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
ONLY = set(sys.argv[2:])

SCALES = {"minor": [0, 2, 3, 5, 7, 8, 10], "dorian": [0, 2, 3, 5, 7, 9, 10],
          "major": [0, 2, 4, 5, 7, 9, 11], "lydian": [0, 2, 4, 6, 7, 9, 11],
          "phrygian": [0, 1, 3, 5, 7, 8, 10], "harmonic": [0, 2, 3, 5, 7, 8, 11]}

# name: tempo, bars, key root (midi), scale, chord degrees (one per bar, cycling), drum groove,
# bass style, lead and pad timbres, section plan (per four bars), seed.
SONGS = {
    "mainMenu": dict(bpm=100, bars=28, root=57, scale="minor", prog=[0, 5, 2, 6], drums="soft",
                     bass="long", lead="bell", pad="warm", plan="IAABBAC", seed=11),
    "game1": dict(bpm=128, bars=36, root=52, scale="minor", prog=[0, 0, 5, 6], drums="four",
                  bass="eighths", lead="pulse", pad="warm", plan="IAABBCABA", seed=21),
    "game2": dict(bpm=140, bars=40, root=50, scale="dorian", prog=[0, 3, 6, 4], drums="break",
                  bass="offbeat", lead="saw", pad="glass", plan="IAABBCCABA", seed=22),
    "game3": dict(bpm=118, bars=32, root=54, scale="minor", prog=[0, 5, 3, 4], drums="four",
                  bass="octave", lead="bell", pad="glass", plan="IABBCABA", seed=23),
    "game4": dict(bpm=150, bars=40, root=48, scale="phrygian", prog=[0, 1, 0, 6], drums="break",
                  bass="eighths", lead="saw", pad="dark", plan="IAABBCCBBA", seed=24),
    "game5": dict(bpm=110, bars=32, root=55, scale="harmonic", prog=[0, 5, 3, 4], drums="half",
                  bass="long", lead="pulse", pad="dark", plan="IABBCCBA", seed=25),
    "game6": dict(bpm=160, bars=44, root=47, scale="minor", prog=[0, 5, 6, 4], drums="four",
                  bass="octave", lead="saw", pad="dark", plan="IAABBCCBBAA", seed=26),
    "infinity": dict(bpm=136, bars=36, root=56, scale="lydian", prog=[0, 1, 0, 4], drums="four",
                     bass="offbeat", lead="bell", pad="glass", plan="IAABBCBBA", seed=27),
    "complete": dict(bpm=96, bars=28, root=60, scale="major", prog=[0, 4, 5, 3], drums="soft",
                     bass="long", lead="bell", pad="warm", plan="IAABBAC", seed=28),
}

# Which parts play in each kind of section.
SECTIONS = {"I": dict(drums=0.5, bass=1, pad=1, arp=1, lead=0),
            "A": dict(drums=1, bass=1, pad=1, arp=1, lead=0),
            "B": dict(drums=1, bass=1, pad=1, arp=1, lead=1),
            "C": dict(drums=0.35, bass=1, pad=1, arp=0, lead=1)}


class Mix:
    """A stereo loop buffer; everything added past the end wraps to the start."""

    def __init__(self, seconds):
        self.n = int(round(seconds * RATE))
        self.buf = np.zeros((self.n, 2))

    def add(self, at, sig, gain=1.0, pan=0.0):
        start = int(round(at * RATE)) % self.n
        sig = np.asarray(sig) * gain
        left, right = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        pos = 0
        while pos < len(sig):
            a = (start + pos) % self.n
            k = min(len(sig) - pos, self.n - a)
            self.buf[a:a + k, 0] += sig[pos:pos + k] * left
            self.buf[a:a + k, 1] += sig[pos:pos + k] * right
            pos += k


def echo(x, delay_s, feedback, taps, cross=True):
    """Loop-wrapping echo: the repeats of the last bar land on the first ones."""
    out = x.copy()
    d = int(delay_s * RATE)
    g = 1.0
    for i in range(1, taps + 1):
        g *= feedback
        shifted = np.roll(x, d * i, axis=0)
        if cross and i % 2:
            shifted = shifted[:, ::-1]
        out += shifted * g
    return out


# --- instruments ---------------------------------------------------------------------------

def kick(seed):
    t = t_axis(0.35)
    f = 45 + 90 * np.exp(-t / 0.03)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    return np.sin(ph) * decay(t, 0.14) + highpass(noise(len(t), seed), 2) * decay(t, 0.004) * 0.3


def snare(seed):
    t = t_axis(0.25)
    n = noise(len(t), seed)
    return (lowpass(highpass(n, 8), 2) * decay(t, 0.07) * 0.9 + sine(190, t) * decay(t, 0.05) * 0.5)


def hat(seed, open_=False):
    t = t_axis(0.2 if open_ else 0.06)
    return highpass(noise(len(t), seed), 2) * decay(t, 0.06 if open_ else 0.015) * 0.5


def bass_note(freq, dur, style):
    t = t_axis(dur + 0.05)
    tone = saw(freq, t, 10, 0.72) + 0.6 * sine(freq, t)
    if style == "long":
        return tone * env(t, 0.02, 0.2, 0.7, 0.05, hold=dur)
    return tone * env(t, 0.003, 0.08, 0.55, 0.04, hold=dur)


def pad_chord(freqs, dur, kind):
    t = t_axis(dur + 0.6)
    out = np.zeros_like(t)
    for f in freqs:
        if kind == "glass":
            out += (sine(f, t) + 0.35 * sine(2 * f, t) + 0.15 * sine(3.01 * f, t)) * 0.5
        else:
            b = 0.55 if kind == "warm" else 0.45
            out += saw(f * 0.997, t, 8, b) + saw(f * 1.003, t, 8, b)
    return out * env(t, 0.4, 0.3, 0.8, 0.6, hold=dur) / len(freqs)


def pluck(freq, dur):
    t = t_axis(dur + 0.1)
    return ((saw(freq, t, 8, 0.5) * 0.7 + square(freq * 2, t, 4, 0.4) * 0.2) * decay(t, 0.09)
            * env(t, 0.002, 0.01, 1.0, 0.05, hold=dur))


def lead_note(freq, dur, kind):
    t = t_axis(dur + 0.08)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.3, 0, 1)
    if kind == "bell":
        tone = (sine(freq * vib, t) + 0.5 * sine(2 * freq * vib, t) * decay(t, 0.3)
                + 0.25 * sine(3.5 * freq, t) * decay(t, 0.1))
        return tone * decay(t, 0.6) * env(t, 0.003, 0.05, 1.0, 0.06, hold=dur)
    if kind == "saw":
        tone = saw(freq * vib, t, 14, 0.8) + saw(freq * vib * 1.005, t, 14, 0.8)
        return tone * 0.5 * env(t, 0.01, 0.1, 0.75, 0.06, hold=dur)
    tone = square(freq * vib, t, 8, 0.7)
    return tone * 0.6 * env(t, 0.008, 0.1, 0.7, 0.06, hold=dur)


# --- composition ---------------------------------------------------------------------------

def chord(song, degree, octave=0):
    sc = SCALES[song["scale"]]
    notes = []
    for k in (0, 2, 4):
        d = degree + k
        notes.append(song["root"] + sc[d % 7] + 12 * (d // 7) + 12 * octave)
    return notes


def scale_note(song, step):
    sc = SCALES[song["scale"]]
    return song["root"] + sc[step % 7] + 12 * (step // 7)


def melody(song, rng, bars_per_phrase=2):
    """A two-bar motif of (beat offset, length in beats, scale step), varied per phrase."""
    motif = []
    beat = 0.0
    step = 7 + int(rng.integers(0, 3))
    while beat < 4 * bars_per_phrase:
        length = float(rng.choice([0.5, 0.5, 1.0, 1.0, 1.5, 2.0]))
        length = min(length, 4 * bars_per_phrase - beat)
        if rng.random() < 0.18 and beat > 0:
            beat += length  # a rest
            continue
        motif.append((beat, length, step))
        step += int(rng.choice([-2, -1, -1, 1, 1, 2, 0, 3, -3]))
        step = int(np.clip(step, 4, 13))
        beat += length
    return motif


def render(name, song):
    rng = np.random.default_rng(song["seed"])
    beat = 60.0 / song["bpm"]
    bar = 4 * beat
    mix = Mix(song["bars"] * bar)
    leads = Mix(song["bars"] * bar)
    k, s, h, ho = kick(1), snare(2), hat(3), hat(4, True)
    motif_a = melody(song, rng)
    motif_b = melody(song, rng)
    plan = song["plan"]
    groove = song["drums"]
    for b in range(song["bars"]):
        sec = SECTIONS[plan[(b // 4) % len(plan)]]
        t0 = b * bar
        deg = song["prog"][b % len(song["prog"])]
        root = chord(song, deg, -1)[0]
        dv = sec["drums"]
        # Drums.
        if dv:
            fill = (b % 4 == 3)
            for q in range(16):
                at = t0 + q * beat / 4
                swing = beat / 4 * 0.08 if q % 2 else 0.0
                if groove == "four":
                    if q % 4 == 0:
                        mix.add(at, k, 0.9 * dv)
                    if q in (4, 12):
                        mix.add(at, s, 0.55 * dv, 0.1)
                    if q % 2 == 1:
                        mix.add(at + swing, ho if q % 4 == 2 else h, 0.35 * dv, 0.3)
                elif groove == "break":
                    if q in (0, 7, 10):
                        mix.add(at, k, 0.9 * dv)
                    if q in (4, 12) or (fill and q in (14, 15)):
                        mix.add(at, s, 0.55 * dv, 0.1)
                    mix.add(at + swing, h, (0.3 if q % 2 else 0.18) * dv, 0.3)
                elif groove == "half":
                    if q in (0, 6):
                        mix.add(at, k, 0.95 * dv)
                    if q == 8:
                        mix.add(at, s, 0.6 * dv, 0.1)
                    if q % 2 == 0:
                        mix.add(at, h, 0.25 * dv, 0.3)
                else:  # soft
                    if q in (0, 8):
                        mix.add(at, k, 0.6 * dv)
                    if q in (4, 12):
                        mix.add(at, h, 0.3 * dv, -0.2)
                    if q % 2 == 1:
                        mix.add(at + swing, h, 0.15 * dv, 0.3)
        # Bass.
        style = song["bass"]
        if style == "long":
            mix.add(t0, bass_note(midi_hz(root), bar * 0.95, style), 0.5)
        else:
            for e in range(8):
                if style == "offbeat" and e % 2 == 0:
                    continue
                n = root + (12 if style == "octave" and e % 2 else 0)
                mix.add(t0 + e * beat / 2, bass_note(midi_hz(n), beat * 0.42, style), 0.42)
        # Pad.
        if sec["pad"]:
            mix.add(t0, pad_chord([midi_hz(n) for n in chord(song, deg, 0)], bar, song["pad"]), 0.22, -0.2)
        # Arpeggio.
        if sec["arp"]:
            tones = chord(song, deg, 1) + [chord(song, deg, 2)[0]]
            order = [0, 1, 2, 3, 2, 1, 0, 1]
            for q in range(16):
                n = tones[order[q % 8]]
                leads.add(t0 + q * beat / 4, pluck(midi_hz(n), beat / 4), 0.12, 0.35 if q % 2 else -0.35)
        # Lead.
        if sec["lead"]:
            motif = motif_a if (b // 2) % 2 == 0 else motif_b
            half = (b % 2) * 4
            for (mb, ml, st) in motif:
                if half <= mb < half + 4:
                    deg_shift = deg if st < 11 else 0
                    n = scale_note(song, st + (deg_shift % 2))
                    leads.add(t0 + (mb - half) * beat, lead_note(midi_hz(n), ml * beat * 0.92, song["lead"]), 0.2, 0.1)
    wet = echo(leads.buf, beat * 0.75, 0.38, 5)
    out = mix.buf + wet
    # Gentle glue: soft clipping, then a fixed peak below full scale.
    out = np.tanh(out * 1.4) / 1.4
    out = out / max(np.max(np.abs(out)), 1e-9) * 0.84
    return out


def encode(name, pcm):
    path = os.path.join(ASSETS, "Sounds", name + ".mp3")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        write_wav(wav, pcm)
        subprocess.run(["lame", "--quiet", "-b", "80", "-m", "j", "--noreplaygain", wav, path], check=True)
    print("%s.mp3: %.1f s" % (name, len(pcm) / RATE))


def main():
    for name, song in SONGS.items():
        if ONLY and name not in ONLY:
            continue
        encode(name, render(name, song))


if __name__ == "__main__":
    main()
