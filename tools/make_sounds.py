#!/usr/bin/python3
"""Synthesises the game's sound effects into assets/Sounds/*.wav (16-bit PCM, 44100 Hz, mono).

Effects are short and start at once: the game plays several of them every second.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import (RATE, decay, env, fade_edges, highpass, midi_hz, noise, normalise,  # noqa: E402
                   onepole, saw, sine, square, sweep, t_axis, write_wav)

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else
                   os.path.join(os.path.dirname(__file__), "..", "assets"), "Sounds")


def boom(dur, seed, low=55.0, tau=0.35, crack=0.5):
    t = t_axis(dur)
    n = noise(len(t), seed)
    body = onepole(n, 700) * 5.0 * decay(t, tau) + onepole(n, 2500) * 0.8 * decay(t, tau * 0.4)
    rumble, _ = sweep(low * 2.2, low * 0.6, t, 0.5)
    rumble *= decay(t, tau * 1.3)
    snap = highpass(n, 6) * decay(t, 0.03) * crack
    return body + rumble * 0.8 + snap


def notes(seq, step, tone=square, length=None, bright=0.6, tau=0.12):
    """A quick run of notes (midi numbers) `step` seconds apart."""
    length = length or step * 1.5
    total = step * (len(seq) - 1) + length + 0.05
    out = np.zeros(int(total * RATE))
    for i, n in enumerate(seq):
        t = t_axis(length)
        s = tone(midi_hz(n), t, bright=bright) * decay(t, tau) * env(t, 0.002, 0.05, 0.8, 0.03)
        a = int(i * step * RATE)
        out[a:a + len(s)] += s
    return out


def effects():
    fx = {}
    t = t_axis(0.05)
    fx["buttonClick.wav"] = (sine(1800, t) * 0.6 + square(900, t, 5, 0.5) * 0.4) * decay(t, 0.012)

    fx["bomb.wav"] = boom(1.8, 1, low=45, tau=0.55, crack=0.8)

    t = t_axis(0.14)
    s, _ = sweep(1400, 420, t, 0.6)
    fx["bulletGroup.wav"] = (s * 0.6 + highpass(noise(len(t), 2), 3) * 0.15) * decay(t, 0.045) * 0.8

    c = notes([60, 64, 67, 72, 76, 79, 84], 0.09, length=0.7, tau=0.35)
    fx["complete.wav"] = c

    fx["enemyExpo.wav"] = boom(0.65, 3, low=70, tau=0.16, crack=0.6)

    t = t_axis(0.07)
    fx["enemyHit.wav"] = (square(1200, t, 4, 0.5) * 0.4 + highpass(noise(len(t), 4), 2) * 0.5) * decay(t, 0.015) * 0.7

    fe = boom(1.4, 5, low=60, tau=0.4, crack=0.9)
    t = t_axis(1.4)
    fall, _ = sweep(900, 80, t, 0.7)
    fx["fighterExpo.wav"] = fe + fall * decay(t, 0.35) * 0.35

    fx["hp.wav"] = notes([72, 76, 79, 84], 0.07, tone=lambda f, t, bright: sine(f, t) + 0.3 * sine(2 * f, t),
                         length=0.3, tau=0.15)

    fx["item.wav"] = notes([88, 95], 0.05, length=0.16, tau=0.06, bright=0.4)

    # Restarted every half second while the beam fires: an even hum that starts and stops soft.
    t = t_axis(0.55)
    hum = saw(110, t, 14, 0.8) + saw(110.7, t, 14, 0.8) + 0.4 * sine(440, t) * (1 + 0.5 * sine(30, t))
    fizz = onepole(highpass(noise(len(t), 6), 3), 6000) * 0.12
    fx["laser.wav"] = (hum * 0.35 + fizz) * env(t, 0.02, 0.05, 1.0, 0.06)

    fx["life.wav"] = notes([67, 71, 74, 79, 83, 86], 0.065, length=0.35, tau=0.2)

    t = t_axis(0.38)
    whoosh = onepole(noise(len(t), 7), 3000) * 3.0
    s, _ = sweep(300, 1600, t, 0.8)
    fx["missile.wav"] = (whoosh + s * 0.25) * env(t, 0.01, 0.08, 0.7, 0.22)

    t = t_axis(0.5)
    s, f = sweep(220, 1320, t, 0.9)
    fx["weapon.wav"] = (s * 0.6 + 0.25 * square(f, t, 5, 0.7)) * env(t, 0.005, 0.1, 0.8, 0.18)

    os.makedirs(OUT, exist_ok=True)
    for name, x in sorted(fx.items()):
        write_wav(os.path.join(OUT, name), fade_edges(normalise(x, 0.8), 2))


if __name__ == "__main__":
    effects()
