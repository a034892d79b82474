"""Small additive synthesiser shared by the sound-effect and music generators."""
import wave

import numpy as np

RATE = 44100


def t_axis(dur, rate=RATE):
    return np.arange(int(dur * rate)) / rate


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def _phase(freq, t):
    """Phase in cycles; a frequency that varies over time (vibrato) is integrated."""
    f = np.asarray(freq, dtype=float)
    if f.ndim == 0:
        return f * t, float(f)
    return np.cumsum(f) / RATE, float(np.max(f))


def saw(freq, t, harmonics=12, bright=1.0, phase=0.0):
    """Band-limited saw; `bright` < 1 rolls the upper harmonics off like a low-pass."""
    out = np.zeros_like(t)
    ph, top = _phase(freq, t)
    for k in range(1, harmonics + 1):
        if top * k > RATE * 0.45:
            break
        out += np.sin(2 * np.pi * k * ph + phase * k) / k * (bright ** (k - 1))
    return out * 0.6


def square(freq, t, harmonics=9, bright=1.0):
    out = np.zeros_like(t)
    ph, top = _phase(freq, t)
    for i, k in enumerate(range(1, 2 * harmonics, 2)):
        if top * k > RATE * 0.45:
            break
        out += np.sin(2 * np.pi * k * ph) / k * (bright ** i)
    return out * 0.8


def sine(freq, t):
    ph, _ = _phase(freq, t)
    return np.sin(2 * np.pi * ph)


def sweep(f0, f1, t, curve=1.0):
    """Sine whose frequency glides from f0 to f1 over t (exponential glide)."""
    dur = t[-1] if len(t) else 1.0
    u = (t / max(dur, 1e-9)) ** curve
    f = f0 * (f1 / f0) ** u
    phase = 2 * np.pi * np.cumsum(f) / RATE
    return np.sin(phase), f


def env(t, a=0.005, d=0.1, s=0.7, r=0.1, hold=None):
    """ADSR over the length of t; `hold` is the key-down time (default: all but the release)."""
    n = len(t)
    dur = n / RATE
    hold = dur - r if hold is None else hold
    e = np.ones(n)
    ta = t
    e = np.where(ta < a, ta / max(a, 1e-9), e)
    dec = (ta >= a) & (ta < a + d)
    e = np.where(dec, 1 - (1 - s) * (ta - a) / max(d, 1e-9), e)
    e = np.where((ta >= a + d) & (ta < hold), s, e)
    rel = ta >= hold
    level = s if hold >= a + d else 1.0
    e = np.where(rel, level * np.clip(1 - (ta - hold) / max(r, 1e-9), 0, 1), e)
    return e


def decay(t, tau):
    return np.exp(-t / tau)


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def lowpass(x, k):
    """Cheap low-pass: moving average over k samples (k >= 1)."""
    k = max(1, int(k))
    if k == 1:
        return x
    c = np.cumsum(np.concatenate([np.zeros(k), x]))
    return (c[k:] - c[:-k]) / k


def highpass(x, k):
    return x - lowpass(x, k)


def fade_edges(x, ms=3):
    n = int(RATE * ms / 1000)
    if n and len(x) > 2 * n:
        ramp = np.linspace(0, 1, n)
        x = x.copy()
        x[:n] *= ramp
        x[-n:] *= ramp[::-1]
    return x


def normalise(x, peak=0.89):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write_wav(path, x, rate=RATE):
    """16-bit PCM, mono (1-D) or stereo (n x 2)."""
    data = np.clip(np.round(np.asarray(x) * 32767), -32768, 32767).astype("<i2")
    ch = 1 if data.ndim == 1 else data.shape[1]
    with wave.open(path, "wb") as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def onepole(x, cutoff_hz, passes=2):
    """Smooth low-pass (one-pole, run `passes` times); no comb notches like the moving average."""
    a = np.exp(-2 * np.pi * cutoff_hz / RATE)
    y = np.asarray(x, dtype=float)
    for _ in range(passes):
        out = np.empty_like(y)
        acc = 0.0
        for i, v in enumerate(y):
            acc = (1 - a) * v + a * acc
            out[i] = acc
        y = out
    return y
