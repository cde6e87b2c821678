#!/usr/bin/env python3
"""Writes the engine's small placeholder sounds into content/sounds/ (16-bit mono WAV).
The files are committed; run this only to change them. Deterministic: same bytes every run."""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def write(name, samples):
    os.makedirs(HERE, exist_ok=True)
    with wave.open(os.path.join(HERE, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def tone(seconds, freqs, attack=0.005, decay=4.0, volume=0.6):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(volume * env * sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs))
    return out


def hit(seconds=0.15):
    rng = random.Random(7)
    n = int(seconds * RATE)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += (rng.uniform(-1, 1) - low) * 0.15  # low-passed noise: a dull knock
        out.append(0.9 * math.exp(-30 * t) * (low * 2.5 + 0.4 * math.sin(2 * math.pi * 110 * t)))
    return out


def hum(seconds=1.0):
    # Whole periods of 55 Hz and 110 Hz fit in one second, so the clip loops without a click.
    n = int(seconds * RATE)
    return [0.25 * (math.sin(2 * math.pi * 55 * i / RATE) + 0.5 * math.sin(2 * math.pi * 110 * i / RATE)) for i in range(n)]


write("click", tone(0.05, [1800], attack=0.001, decay=60, volume=0.5))
write("hit", hit())
write("chime", tone(0.6, [880, 1320], decay=5))
write("hum", hum())
