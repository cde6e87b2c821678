#!/usr/bin/env python3
"""Writes the media of the game shell (boot, language choice, menu, cut-scene) into content/:
sounds/menu_music.wav, sounds/siren.wav, sounds/bomb.wav (16-bit mono WAV) and
textures/shell/*.png (the menu background and the three cut-scene pictures).
The files are committed; run this only to change them. Deterministic: same bytes every run."""
import math
import os
import random
import struct
import wave
import zlib

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


# ---------------------------------------------------------------- sounds

def write_wav(name, samples):
    folder = os.path.join(ROOT, "sounds")
    os.makedirs(folder, exist_ok=True)
    with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12)


def menu_music(seconds=12.0):
    # Am, F, C, G, three seconds each: a slow pad with a soft plucked arpeggio on top. Every
    # chord fades in and out inside its own bar, so the end meets the start without a click.
    chords = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]]
    bar = seconds / len(chords)
    n = int(seconds * RATE)
    out = [0.0] * n
    for c, chord in enumerate(chords):
        start = int(c * bar * RATE)
        length = int(bar * RATE)
        freqs = [note(m - 12) for m in chord]
        for i in range(length):
            t = i / RATE
            env = min(1.0, t / 0.8, (bar - t) / 0.8)
            s = sum(math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t) for f in freqs)
            out[start + i] += 0.07 * env * s
        # Eighth notes up and down the chord, an octave above.
        steps = [0, 1, 2, 1, 0, 1, 2, 1]
        step_len = bar / len(steps)
        for k, idx in enumerate(steps):
            f = note(chord[idx] + 12)
            s0 = start + int(k * step_len * RATE)
            for i in range(int(step_len * 1.6 * RATE)):
                j = s0 + i
                if j >= n:
                    break
                t = i / RATE
                env = min(1.0, t / 0.004) * math.exp(-5.0 * t)
                out[j] += 0.12 * env * (math.sin(2 * math.pi * f * t) + 0.2 * math.sin(6 * math.pi * f * t))
    return out


def siren(seconds=5.0):
    # A wailing tone rising and falling twice, with a few odd harmonics for a horn's edge.
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 620 + 280 * math.sin(2 * math.pi * t / 2.5 - math.pi / 2)
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / 0.3, (seconds - t) / 0.6)
        out.append(0.42 * env * (math.sin(phase) + 0.3 * math.sin(3 * phase) + 0.12 * math.sin(5 * phase)))
    return out


def bomb(seconds=6.0):
    # A sharp crack, then a long low rumble dying away.
    rng = random.Random(11)
    n = int(seconds * RATE)
    out, low, lower = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1, 1)
        low += (white - low) * 0.08
        lower += (low - lower) * 0.05
        crack = white * math.exp(-35 * t)
        rumble = (lower * 6.0 + 0.5 * math.sin(2 * math.pi * 38 * t)) * math.exp(-0.7 * t) * min(1.0, t / 0.05)
        out.append(0.55 * crack + 0.8 * rumble)
    peak = max(abs(v) for v in out)
    return [0.9 * v / peak for v in out]


# ---------------------------------------------------------------- pictures

def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b) with y from the top, each 0..255."""
    rows = []
    previous = bytes(width * 3)
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((max(0, min(255, int(r))), max(0, min(255, int(g))), max(0, min(255, int(b)))))
        # Filter "Up": smooth pictures compress far better.
        rows.append(b"\x02" + bytes((a - p) & 0xFF for a, p in zip(row, previous)))
        previous = bytes(row)
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", raw) + chunk(b"IEND", b"")
    folder = os.path.join(ROOT, "textures", "shell")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


W, H = 640, 360


def stars(seed, count):
    rng = random.Random(seed)
    return {(rng.randrange(W), rng.randrange(int(H * 0.6))): rng.uniform(0.4, 1.0) for _ in range(count)}


def menu_background():
    sky_top, sky_mid, glow = (8, 12, 28), (22, 34, 58), (120, 70, 40)
    star = stars(3, 140)

    def ridge(x):
        return H * 0.70 + 18 * math.sin(x / 53.0) + 10 * math.sin(x / 17.0 + 1.3) + 5 * math.sin(x / 7.0)

    def pixel(x, y):
        v = y / H
        c = mix(sky_top, sky_mid, v / 0.55) if v < 0.55 else mix(sky_mid, glow, (v - 0.55) / 0.2)
        if (x, y) in star:
            c = mix(c, (230, 235, 255), star[(x, y)])
        if y > ridge(x):
            c = (10, 12, 16)
        # The bunker's hatch on the ridge, clear of the menu's buttons.
        hx, hy = W * 0.82, ridge(W * 0.82)
        if abs(x - hx) < 22 and hy - 14 < y <= ridge(x) + 1:
            c = (28, 30, 34)
        if abs(x - hx) < 3 and hy - 40 < y < hy - 14:
            c = (28, 30, 34)
        d = math.hypot(x - hx, y - (hy - 42))
        if d < 10:
            c = mix(c, (255, 60, 40), (1 - d / 10) ** 2)
        return c

    write_png("menu_background", W, H, pixel)


def cutscene_siren():
    star = stars(5, 60)

    def pixel(x, y):
        v = y / H
        c = mix((20, 6, 18), (110, 24, 30), smooth(v / 0.75))
        if (x, y) in star and v < 0.4:
            c = mix(c, (255, 220, 220), star[(x, y)] * 0.6)
        ground = H * 0.78
        if y > ground:
            c = mix((30, 16, 20), (12, 8, 10), (y - ground) / (H - ground))
        # A house: walls, a roof, two lit windows and a door.
        left, right, top = W * 0.30, W * 0.62, H * 0.50
        roof_peak = H * 0.30
        if left <= x <= right and top <= y <= ground:
            c = (26, 14, 20)
            for wx in (W * 0.36, W * 0.52):
                if wx <= x <= wx + 34 and H * 0.56 <= y <= H * 0.64:
                    c = (235, 190, 90)
            if W * 0.455 <= x <= W * 0.495 and H * 0.63 <= y <= ground:
                c = (48, 26, 22)
        half = (right - left) / 2 + 14
        mid = (left + right) / 2
        if roof_peak <= y < top and abs(x - mid) <= half * (y - roof_peak) / (top - roof_peak):
            c = (36, 16, 22)
        # The siren on its pole, glowing red over everything.
        px, py = W * 0.80, H * 0.34
        if abs(x - px) < 2.5 and py < y < ground:
            c = (18, 10, 12)
        d = math.hypot(x - px, y - py)
        if d < 70:
            c = mix(c, (255, 40, 30), (1 - d / 70) ** 2.2)
        return c

    write_png("cutscene_siren", W, H, pixel)


def cutscene_flash():
    def pixel(x, y):
        d = math.hypot(x - W * 0.5, (y - H * 0.55) * 1.3) / (W * 0.6)
        if d < 0.25:
            return mix((255, 255, 255), (255, 250, 215), d / 0.25)
        return mix((255, 250, 215), (255, 170, 60), (d - 0.25) / 0.75)

    write_png("cutscene_flash", W, H, pixel)


def cutscene_aftermath():
    rng = random.Random(9)
    ruins = []
    x = 0
    while x < W:
        w = rng.randint(14, 46)
        ruins.append((x, x + w, H * rng.uniform(0.62, 0.74)))
        x += w + rng.randint(0, 8)

    def pixel(x, y):
        v = y / H
        c = mix((60, 30, 22), (200, 110, 50), smooth(v / 0.75))
        cx = W * 0.5
        # The cloud: a wide cap over a rising stem, lit from below.
        cap = ((x - cx) / 150.0) ** 2 + ((y - H * 0.25) / 62.0) ** 2
        stem = abs(x - cx) < 26 + 14 * (y - H * 0.3) / (H * 0.4) and H * 0.28 < y < H * 0.72
        if cap < 1 or stem:
            shade = 0.5 + 0.5 * smooth(v / 0.7)
            c = mix((70, 60, 58), (230, 140, 70), shade * (1 - min(cap, 1.0) * 0.3))
        for a, b, top in ruins:
            if a <= x < b and y > top:
                c = (24, 16, 14)
        if y > H * 0.8:
            c = mix((40, 24, 18), (14, 10, 8), (y - H * 0.8) / (H * 0.2))
        return c

    write_png("cutscene_aftermath", W, H, pixel)


if __name__ == "__main__":
    write_wav("menu_music", menu_music())
    write_wav("siren", siren())
    write_wav("bomb", bomb())
    menu_background()
    cutscene_siren()
    cutscene_flash()
    cutscene_aftermath()
