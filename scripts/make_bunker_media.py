#!/usr/bin/env python3
"""Writes the bunker days' pictures (content/textures/bunker/): the wall, the shelf unit, the eight
supplies, the computer, the control panel, the guide light and arrow, the yes and no card icons,
and Bob, Betty and Billy in their four looks (well, hungry or thirsty, sick, dead). Flat shapes in
plain colours; deterministic, the files are committed."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "bunker")


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = c[3] / 255 if len(c) > 3 else 1.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(p[i] * (1 - a) + c[i] * a)
            p[3] = max(p[3], int(255 * a))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, width, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, c)

    def save(self, name):
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(os.path.join(ROOT, name + ".png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c[:3]) + ((c[3],) if len(c) > 3 else (255,))


def background():
    c = Canvas(320, 180, (92, 96, 98, 255))
    for y in range(0, 132, 22):  # concrete blocks
        off = 0 if (y // 22) % 2 == 0 else 20
        for x in range(-20 + off, 320, 40):
            c.rect(x, y, x + 39, y + 21, (104, 108, 110, 255))
    c.rect(0, 132, 320, 180, (58, 54, 50, 255))  # floor
    c.rect(0, 130, 320, 134, (40, 38, 36, 255))
    c.ellipse(160, 10, 12, 6, (230, 220, 170, 255))  # the ceiling lamp
    c.rect(159, 0, 161, 6, (30, 30, 30, 255))
    c.save("background")


def shelf():
    wood, dark = (122, 84, 50, 255), (84, 56, 32, 255)
    c = Canvas(256, 240)
    c.rect(0, 0, 10, 240, dark)
    c.rect(246, 0, 256, 240, dark)
    for y in (70, 150, 230):
        c.rect(0, y, 256, y + 10, wood)
        c.rect(0, y + 8, 256, y + 10, dark)
    c.save("shelf")


def supplies():
    s = 48
    food = Canvas(s, s)  # a tin
    food.rect(10, 10, 38, 44, (176, 176, 184, 255))
    food.rect(10, 18, 38, 36, (214, 120, 40, 255))
    food.ellipse(24, 10, 14, 4, (200, 200, 208, 255))
    food.save("food")
    water = Canvas(s, s)  # a bottle
    water.rect(16, 16, 32, 46, (90, 160, 230, 230))
    water.rect(20, 6, 28, 16, (90, 160, 230, 230))
    water.rect(19, 2, 29, 7, (30, 80, 170, 255))
    water.rect(16, 26, 32, 34, (240, 240, 250, 255))
    water.save("water")
    aid = Canvas(s, s)
    aid.rect(4, 12, 44, 44, (238, 238, 238, 255))
    aid.rect(18, 6, 30, 12, (180, 180, 180, 255))
    aid.rect(20, 18, 28, 40, (214, 40, 40, 255))
    aid.rect(12, 25, 36, 33, (214, 40, 40, 255))
    aid.save("first_aid")
    gun = Canvas(s, s)
    gun.rect(6, 14, 42, 24, (60, 60, 66, 255))
    gun.rect(26, 22, 38, 42, (90, 62, 40, 255))
    gun.rect(20, 24, 24, 32, (60, 60, 66, 255))
    gun.save("gun")
    torch = Canvas(s, s)
    torch.rect(6, 19, 32, 29, (50, 50, 60, 255))
    torch.rect(32, 14, 42, 34, (80, 80, 90, 255))
    torch.ellipse(43, 24, 4, 10, (250, 236, 120, 255))
    torch.save("flashlight")
    mask = Canvas(s, s)
    mask.ellipse(24, 20, 16, 14, (84, 120, 80, 255))
    mask.ellipse(17, 17, 5, 5, (170, 210, 220, 255))
    mask.ellipse(31, 17, 5, 5, (170, 210, 220, 255))
    mask.ellipse(24, 38, 8, 8, (50, 50, 50, 255))
    mask.save("gas_mask")
    vest = Canvas(s, s)
    vest.rect(10, 8, 38, 44, (96, 86, 120, 255))
    vest.rect(18, 4, 30, 14, (0, 0, 0, 0))
    vest.rect(12, 24, 36, 30, (70, 62, 90, 255))
    vest.save("body_armor")
    radio = Canvas(s, s)
    radio.rect(6, 16, 42, 42, (150, 100, 60, 255))
    radio.ellipse(16, 29, 7, 7, (60, 40, 30, 255))
    radio.rect(26, 22, 38, 28, (230, 220, 160, 255))
    radio.line(34, 16, 42, 2, 2, (40, 40, 40, 255))
    radio.save("radio")


def props():
    pc = Canvas(96, 96)
    pc.rect(6, 70, 90, 96, (100, 70, 44, 255))  # desk
    pc.rect(18, 12, 78, 58, (40, 40, 44, 255))
    pc.rect(23, 17, 73, 52, (50, 170, 90, 255))
    for y in range(21, 50, 6):
        pc.rect(27, y, 60 - (y % 12), y + 2, (190, 250, 200, 255))
    pc.rect(42, 58, 54, 66, (40, 40, 44, 255))
    pc.rect(26, 64, 70, 70, (70, 70, 74, 255))
    pc.save("computer")
    panel = Canvas(80, 96)
    panel.rect(0, 0, 80, 96, (70, 76, 84, 255))
    panel.rect(4, 4, 76, 92, (52, 58, 64, 255))
    colours = [(214, 120, 40, 255), (90, 160, 230, 255), (214, 40, 40, 255)]
    for i, col in enumerate(colours):
        panel.ellipse(20, 22 + i * 26, 7, 7, col)
        panel.rect(34, 18 + i * 26, 68, 26 + i * 26, (30, 34, 38, 255))
    panel.save("control_panel")
    light = Canvas(48, 48)
    for r in range(24, 0, -1):
        light.ellipse(24, 24, r, r, (255, 236, 120, int(40 + 215 * (1 - r / 24) ** 2)))
    light.save("light")
    arrow = Canvas(64, 64)
    arrow.rect(24, 4, 40, 36, (250, 210, 60, 255))
    for y in range(36, 60):
        half = (60 - y) * 26 // 24
        arrow.rect(32 - half, y, 32 + half, y + 1, (250, 210, 60, 255))
    arrow.save("arrow")
    yes = Canvas(48, 48)
    yes.ellipse(24, 24, 22, 22, (60, 170, 80, 255))
    yes.line(12, 25, 21, 34, 6, (255, 255, 255, 255))
    yes.line(21, 34, 36, 14, 6, (255, 255, 255, 255))
    yes.save("icon_yes")
    no = Canvas(48, 48)
    no.ellipse(24, 24, 22, 22, (190, 60, 50, 255))
    no.line(15, 15, 33, 33, 6, (255, 255, 255, 255))
    no.line(33, 15, 15, 33, 6, (255, 255, 255, 255))
    no.save("icon_no")


SKIN = (236, 196, 160, 255)
FAMILY = {  # shirt, trousers, hair, height (pixels of a 64 x 128 picture)
    "bob": ((60, 100, 170, 255), (50, 50, 70, 255), (80, 50, 30, 255), 124),
    "betty": ((180, 60, 90, 255), (70, 60, 80, 255), (200, 150, 60, 255), 116),
    "billy": ((70, 150, 80, 255), (60, 70, 110, 255), (120, 70, 40, 255), 88),
}


def person(name, look):
    shirt, trousers, hair, height = FAMILY[name]
    skin = SKIN
    if look == "hungry":
        skin = shade(SKIN, 0.85)
        shirt = shade(shirt, 0.8)
    elif look == "sick":
        skin = (176, 200, 140, 255)
    elif look == "dead":
        skin, shirt, trousers, hair = (150, 150, 150, 255), (100, 100, 100, 255), (80, 80, 80, 255), (70, 70, 70, 255)
    c = Canvas(64, 128)
    top = 128 - height
    head = height * 0.17
    cx = 32
    hy = top + head
    body_top = int(hy + head)
    legs_top = int(top + height * 0.62)
    c.rect(cx - 14, body_top, cx + 14, legs_top, shirt)  # body
    c.rect(cx - 19, body_top + 2, cx - 14, legs_top - 4, shirt)  # arms
    c.rect(cx + 14, body_top + 2, cx + 19, legs_top - 4, shirt)
    c.rect(cx - 12, legs_top, cx - 2, 128, trousers)
    c.rect(cx + 2, legs_top, cx + 12, 128, trousers)
    c.ellipse(cx, hy, head, head, skin)
    c.ellipse(cx, hy - head * 0.55, head * 0.95, head * 0.5, hair)
    ex, ey = head * 0.4, hy - head * 0.05
    if look == "dead":
        for sx in (-1, 1):
            c.line(cx + sx * ex - 3, ey - 3, cx + sx * ex + 3, ey + 3, 1.5, (30, 30, 30, 255))
            c.line(cx + sx * ex + 3, ey - 3, cx + sx * ex - 3, ey + 3, 1.5, (30, 30, 30, 255))
    else:
        for sx in (-1, 1):
            c.ellipse(cx + sx * ex, ey, 2, 2, (30, 30, 30, 255))
    mouth_y = hy + head * 0.5
    if look == "default":
        for i in range(-5, 6):
            c.put(int(cx + i), int(mouth_y + (25 - i * i) / 12), (120, 40, 40, 255))
    else:
        c.rect(int(cx - 5), int(mouth_y), int(cx + 5), int(mouth_y + 2), (120, 40, 40, 255))
    if look == "hungry":  # a drop of sweat
        c.ellipse(cx + head + 2, hy - 2, 2.5, 4, (120, 190, 250, 255))
    if look == "sick":
        c.ellipse(cx - ex - 1, ey + 5, 3, 2, (150, 180, 110, 255))
        c.ellipse(cx + ex + 1, ey + 5, 3, 2, (150, 180, 110, 255))
    c.save(name + "_" + look)


os.makedirs(ROOT, exist_ok=True)
background()
shelf()
supplies()
props()
for member in FAMILY:
    for look in ("default", "hungry", "sick", "dead"):
        person(member, look)


# Sounds (content/sounds/bunker_*.wav, 16-bit mono): the bunker theme, a loop of slow minor chords
# over a low drone whose periods fit the loop; the card's paper flick; the computer's beep; a short
# sung syllable for each member, Bob low, Betty higher, Billy highest.
import random
import wave

RATE = 22050
SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def write_wav(name, samples):
    os.makedirs(SOUNDS, exist_ok=True)
    with wave.open(os.path.join(SOUNDS, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def theme(seconds=8.0):
    chords = [(110.0, 130.81, 164.81), (98.0, 116.54, 146.83), (87.31, 103.83, 130.81), (98.0, 123.47, 146.83)]
    n = int(seconds * RATE)
    per = n // len(chords)
    out = []
    for i in range(n):
        t = i / RATE
        k = min(i // per, len(chords) - 1)
        local = (i - k * per) / per
        env = math.sin(math.pi * local) ** 0.5
        v = 0.18 * math.sin(2 * math.pi * 55 * t)
        v += env * 0.12 * sum(math.sin(2 * math.pi * f * t) for f in chords[k])
        out.append(v)
    return out


def blip(seconds, freqs, decay, volume, vibrato=0.0):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        env = min(1.0, t / 0.01) * math.exp(-decay * t)
        out.append(volume * env * sum(math.sin(2 * math.pi * f * t * (1 + vibrato * math.sin(2 * math.pi * 6 * t)))
                                      for f in freqs) / len(freqs))
    return out


def flick():
    rng = random.Random(3)
    return [0.5 * math.exp(-70 * i / RATE) * rng.uniform(-1, 1) for i in range(int(0.08 * RATE))]


write_wav("bunker_theme", theme())
write_wav("bunker_card", flick())
write_wav("bunker_computer", blip(0.25, [1046.5, 1568], 12, 0.45))
write_wav("bunker_bob", blip(0.35, [147, 294], 6, 0.55, 0.02))
write_wav("bunker_betty", blip(0.35, [262, 524], 6, 0.5, 0.02))
write_wav("bunker_billy", blip(0.3, [392, 784], 7, 0.5, 0.03))
