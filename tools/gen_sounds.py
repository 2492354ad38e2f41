#!/usr/bin/python3
"""Makes the game's sounds and its sound table.

Every sound is synthesised here (tones, noise and sweeps; the music tracks are short loops), written
as a 16-bit mono 22050 Hz WAV under content/sounds/<group>/, and listed with its folder in the sound
table content/tables/audio.xml. Each sound draws its noise from a generator seeded by its own name,
so the files come out the same on every run and a change to one sound leaves the others alone.

Regenerate everything (from the repository root, standard library only):

    /usr/bin/python3 tools/gen_sounds.py
    /usr/bin/python3 tools/gen_sounds.py --check  # exit 1 when a committed file differs

A name the game plays must be in SOUNDS below; the core tests check that the code plays nothing
else.
"""

import io
import math
import os
import random
import struct
import sys
import wave
import zlib

import generated

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS_DIR = os.path.join(ROOT, "content", "sounds")
TABLE = os.path.join(ROOT, "content", "tables", "audio.xml")


# ---------------------------------------------------------------- building blocks

def frames(seconds):
    return int(round(seconds * RATE))


def osc(kind, freq, seconds, phase=0.0):
    """An oscillator; `freq` is a number or a function of the time in seconds (sweeps)."""
    out = []
    for i in range(frames(seconds)):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        phase += f / RATE
        p = phase % 1.0
        if kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif kind == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif kind == "saw":
            v = 2.0 * p - 1.0
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out.append(v)
    return out


def noise(rng, seconds, smooth=0.0):
    """White noise, darkened by a one-pole low-pass as `smooth` goes from 0 towards 1."""
    out, y = [], 0.0
    for _ in range(frames(seconds)):
        x = rng.uniform(-1.0, 1.0)
        y += (1.0 - smooth) * (x - y)
        out.append(y)
    return out


def env(samples, attack=0.005, decay=None, release=0.01):
    """Linear attack, an optional exponential decay (time constant in seconds), linear release."""
    n = len(samples)
    a, r = frames(attack), frames(release)
    out = []
    for i, v in enumerate(samples):
        g = 1.0
        if a and i < a:
            g *= i / a
        if decay:
            g *= math.exp(-(i / RATE) / decay)
        if r and i > n - r:
            g *= (n - i) / r
        out.append(v * g)
    return out


def gain(samples, g):
    return [v * g for v in samples]


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * frames(seconds)


def at(seconds, samples):
    """The samples, starting this far in."""
    return silence(seconds) + samples


def sweep(f0, f1, seconds):
    """A frequency that glides exponentially from f0 to f1."""
    return lambda t: f0 * (f1 / f0) ** min(1.0, t / seconds)


def am(samples, rate, depth):
    """Amplitude modulation (engine throb, propellers)."""
    return [v * (1.0 - depth + depth * (0.5 + 0.5 * math.sin(2 * math.pi * rate * i / RATE))) for i, v in enumerate(samples)]


def note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


# ---------------------------------------------------------------- sound families

def click(rng, freq=1200, seconds=0.06):
    return env(mix(osc("square", freq, seconds), gain(noise(rng, seconds), 0.3)), 0.001, 0.012)


def beep(freq, seconds, kind="square"):
    return env(osc(kind, freq, seconds), 0.004, None, 0.03)


def arpeggio(freqs, each, kind="square", tail=0.08):
    return seq(*[env(osc(kind, f, each + (tail if i == len(freqs) - 1 else 0)), 0.003, 0.06 if i == len(freqs) - 1 else None, 0.01)
                 for i, f in enumerate(freqs)])


def thud(rng, freq=70, seconds=0.2, dark=0.85):
    return mix(env(osc("sine", sweep(freq * 1.6, freq, 0.05), seconds), 0.002, 0.06),
               gain(env(noise(rng, seconds, dark), 0.001, 0.04), 0.8))


def clang(rng, base, seconds, ratios=(1.0, 2.76, 5.4, 8.93)):
    partials = [gain(env(osc("sine", base * r * rng.uniform(0.98, 1.02), seconds), 0.001, seconds / (2 + k)), 1.0 / (1 + k))
                for k, r in enumerate(ratios)]
    return mix(gain(env(noise(rng, 0.03), 0.0005, 0.008), 0.6), *partials)


def crash(rng, seconds, dark, bursts=5, tone=None):
    """Debris: a hit followed by a few smaller ones."""
    parts = [env(noise(rng, seconds, dark), 0.001, seconds / 3)]
    for _ in range(bursts):
        start = rng.uniform(0.02, seconds * 0.7)
        length = rng.uniform(0.02, 0.06)
        parts.append(at(start, gain(env(noise(rng, length, dark * 0.8), 0.001, length / 3), rng.uniform(0.3, 0.7))))
    if tone:
        parts.append(gain(clang(rng, tone, seconds), 0.7))
    return mix(*parts)


def tinkle(rng, seconds, count, low, high):
    parts = []
    for _ in range(count):
        start = rng.uniform(0.0, seconds * 0.6)
        length = rng.uniform(0.05, 0.15)
        parts.append(at(start, gain(env(osc("sine", rng.uniform(low, high), length), 0.001, length / 4), rng.uniform(0.3, 0.8))))
    return mix(*parts)


def whoosh(rng, seconds, f0, f1):
    """Noise through a band that sweeps: a resonant one-pole pair whose cut-off follows the sweep."""
    out, low, band = [], 0.0, 0.0
    f = sweep(f0, f1, seconds)
    for i in range(frames(seconds)):
        cutoff = min(0.99, 2 * math.pi * f(i / RATE) / RATE)
        x = rng.uniform(-1.0, 1.0)
        low += cutoff * (x - low)
        band += cutoff * (low - band)
        out.append(low - band)
    shape = [math.sin(math.pi * i / len(out)) for i in range(len(out))]
    return [v * s * 3.0 for v, s in zip(out, shape)]


def engine_loop(rng, freq, throb, seconds):
    """An engine that loops seamlessly: whole cycles of its tone and its throb fit the length."""
    body = mix(osc("saw", freq, seconds), gain(osc("square", freq / 2, seconds), 0.5), gain(noise(rng, seconds, 0.9), 0.3))
    return am(body, throb, 0.5)


def propeller(rng, seconds):
    return am(mix(osc("saw", 95, seconds), gain(noise(rng, seconds, 0.9), 0.3)), 24, 0.6)


def voice(f0, peak, f1, seconds):
    """A short shout: a saw through two fixed formant-like partials, pitch up then down."""
    f = lambda t: f0 + (peak - f0) * min(1.0, t / (seconds * 0.3)) if t < seconds * 0.3 else peak + (f1 - peak) * (t - seconds * 0.3) / (seconds * 0.7)
    return env(mix(osc("saw", f, seconds), gain(osc("sine", lambda t: f(t) * 3, seconds), 0.4)), 0.02, None, 0.08)


# ---------------------------------------------------------------- music

def music(rng, bpm, steps, melody, bass, drums=False, kind="square"):
    """A loop of `steps` sixteenth notes; every note fades out inside its step, so the seam is clean."""
    step = 60.0 / bpm / 4
    out = silence(step * steps)
    def put(start, samples):
        begin = frames(start)
        for i, v in enumerate(samples):
            if begin + i < len(out):
                out[begin + i] += v
    for i in range(steps):
        m = melody[i % len(melody)]
        if m is not None:
            put(i * step, gain(env(osc(kind, note(m), step * 0.95), 0.004, step * 0.6, 0.01), 0.35))
        b = bass[i % len(bass)]
        if b is not None:
            put(i * step, gain(env(osc("triangle", note(b), step * 0.95), 0.004, step, 0.01), 0.6))
        if drums:
            if i % 4 == 0:
                put(i * step, gain(env(osc("sine", sweep(150, 50, 0.08), step * 0.9), 0.001, 0.05, 0.01), 0.9))
            if i % 2 == 1:
                put(i * step, gain(env(noise(rng, step * 0.5), 0.001, 0.015, 0.005), 0.25))
    return out


# ---------------------------------------------------------------- the sounds

SOUNDS = {
    "interface": {
        "btn_push": lambda r: click(r),
        "access_denied": lambda r: seq(beep(180, 0.09), silence(0.04), beep(150, 0.12)),
        "screen_on": lambda r: env(osc("sine", sweep(400, 1200, 0.18), 0.18), 0.005, None, 0.05),
        "screen_off": lambda r: env(osc("sine", sweep(1200, 400, 0.18), 0.18), 0.005, None, 0.05),
    },
    "shop": {
        "shop_purchase": lambda r: arpeggio([note(83), note(88)], 0.07),
        "shop_upgrade": lambda r: arpeggio([note(72), note(76), note(79), note(84)], 0.05),
        "shop_painting": lambda r: env(gain(noise(r, 0.3, 0.2), 0.6), 0.08, None, 0.1),
        "fuel": lambda r: seq(*[env(osc("sine", sweep(f, f * 1.8, 0.07), 0.07), 0.005, 0.03) for f in (180, 220, 200, 260)]),
        "no_oil_to_start": lambda r: seq(*[mix(env(osc("saw", sweep(70, 45, 0.08), 0.08), 0.003, 0.04),
                                               gain(env(noise(r, 0.08, 0.8), 0.002, 0.03), 0.7)) for _ in range(3)],
                                         silence(0.06)),
    },
    "wheel": {
        "fortune_spin": lambda r: mix(*[at(0.42 * (k / 10) ** 1.4, click(r, 2200, 0.02)) for k in range(10)]),
        "fortune_win": lambda r: arpeggio([note(72), note(76), note(79), note(84), note(88)], 0.05, "triangle", 0.1),
    },
    "race": {
        "game_start": lambda r: beep(440, 0.15),
        "game_start2": lambda r: beep(880, 0.3),
        "game_shutter": lambda r: env(noise(r, 0.08, 0.3), 0.001, 0.015),
        "game_finish_intro": lambda r: arpeggio([note(67), note(72), note(76), note(79)], 0.07, "square", 0.1),
        "game_finish_scoring": lambda r: click(r, 1800, 0.04),
        "game_finish_stars": lambda r: env(mix(osc("sine", 1568, 0.3), gain(osc("sine", 2093, 0.3), 0.6), gain(osc("sine", 3136, 0.3), 0.3)), 0.002, 0.08),
        "game_catapult": lambda r: mix(whoosh(r, 0.28, 300, 2500), gain(thud(r, 90, 0.15), 0.6)),
        "game_pilot0": lambda r: voice(300, 520, 250, 0.28),
        "game_pilot1": lambda r: voice(350, 620, 300, 0.28),
        "game_gate": lambda r: clang(r, 310, 0.3),
        "game_egg": lambda r: seq(env(noise(r, 0.04, 0.1), 0.001, 0.01), gain(env(osc("sine", sweep(900, 300, 0.06), 0.08), 0.001, 0.03), 0.7)),
    },
    "car": {
        "car_gas": lambda r: env(mix(osc("saw", sweep(80, 220, 0.35), 0.45), gain(noise(r, 0.45, 0.9), 0.3)), 0.02, None, 0.12),
        "rev": lambda r: env(mix(osc("saw", lambda t: 90 + 60 * math.sin(math.pi * min(1.0, t / 0.3)), 0.3), gain(noise(r, 0.3, 0.9), 0.3)), 0.02, None, 0.08),
        "loop_short": lambda r: engine_loop(r, 110, 30, 0.3),
        "loop_long": lambda r: engine_loop(r, 160, 40, 0.3),
        "car_nitro": lambda r: env(mix(gain(noise(r, 0.35, 0.05), 0.5), gain(osc("saw", sweep(200, 600, 0.35), 0.35), 0.4)), 0.03, None, 0.08),
        "car_damage": lambda r: thud(r, 70, 0.2),
        "car_explosion": lambda r: mix(env(noise(r, 0.5, 0.95), 0.002, 0.15), gain(thud(r, 50, 0.35), 0.8)),
        "car_rocket": lambda r: mix(whoosh(r, 0.35, 2500, 400), gain(env(noise(r, 0.35, 0.6), 0.01, 0.1), 0.4)),
    },
    "pickups": {
        "bns_money": lambda r: arpeggio([1319, 1760], 0.05, "square", 0.05),
        "bns_health": lambda r: env(osc("triangle", sweep(523, 784, 0.2), 0.25), 0.01, None, 0.06),
        "bns_nitro": lambda r: env(osc("square", sweep(600, 1800, 0.2), 0.2), 0.003, None, 0.04),
        "bns_ammo": lambda r: seq(click(r, 700, 0.04), silence(0.05), click(r, 1000, 0.05)),
    },
    "hits": {
        "col_carscar1": lambda r: thud(r, 90, 0.2, 0.7),
        "col_metal": lambda r: clang(r, 420, 0.25),
        "col_stone": lambda r: thud(r, 120, 0.15, 0.6),
        "col_wood": lambda r: mix(env(osc("sine", 220, 0.12), 0.001, 0.03), gain(env(noise(r, 0.12, 0.5), 0.001, 0.02), 0.6)),
        "crash_barrel": lambda r: crash(r, 0.35, 0.7, 3, tone=180),
        "crash_bones": lambda r: mix(*[at(r.uniform(0, 0.22), click(r, r.uniform(600, 1400), 0.03)) for _ in range(8)]),
        "crash_box": lambda r: crash(r, 0.3, 0.6),
        "crash_box2": lambda r: crash(r, 0.3, 0.5, 7),
        "crash_brick": lambda r: crash(r, 0.35, 0.75, 8),
        "crash_car1": lambda r: crash(r, 0.3, 0.5, 5, tone=260),
        "crash_car2": lambda r: crash(r, 0.3, 0.6, 6, tone=330),
        "crash_car3": lambda r: crash(r, 0.3, 0.4, 7, tone=210),
        "crash_coffin": lambda r: mix(crash(r, 0.35, 0.7, 4), gain(thud(r, 80, 0.25), 0.7)),
        "crash_glass": lambda r: mix(gain(env(noise(r, 0.1, 0.0), 0.001, 0.03), 0.5), tinkle(r, 0.3, 12, 2500, 6000)),
        "crash_ice": lambda r: mix(gain(env(noise(r, 0.2, 0.1), 0.001, 0.05), 0.6), tinkle(r, 0.3, 8, 1800, 4000)),
        "crash_ice2": lambda r: mix(gain(env(noise(r, 0.25, 0.2), 0.001, 0.07), 0.6), tinkle(r, 0.3, 6, 1500, 3500)),
        "crash_stone": lambda r: crash(r, 0.35, 0.85, 6),
        "crash_wood": lambda r: mix(crash(r, 0.3, 0.55, 6), gain(env(osc("sine", 180, 0.1), 0.001, 0.03), 0.5)),
        "exp_volcano": lambda r: mix(env(noise(r, 0.6, 0.97), 0.005, 0.2), gain(thud(r, 40, 0.4), 0.9)),
    },
    "props": {
        "col_cars": lambda r: thud(r, 85, 0.2, 0.75),
        "axe_slash_1": lambda r: whoosh(r, 0.25, 600, 3500),
        "appear_2": lambda r: mix(env(osc("sine", sweep(500, 1500, 0.3), 0.3), 0.04, None, 0.08), gain(tinkle(r, 0.3, 6, 2000, 4000), 0.5)),
        "Warrior_Axe_1": lambda r: mix(whoosh(r, 0.2, 500, 3000), at(0.15, gain(clang(r, 380, 0.2), 0.8))),
    },
    "carrier": {
        "plane_in": lambda r: [v * min(1.0, i / frames(0.5)) for i, v in enumerate(propeller(r, 0.6))],
        "plane_out": lambda r: [v * max(0.0, 1.0 - i / frames(0.6)) for i, v in enumerate(propeller(r, 0.6))],
    },
    "music": {
        "music_interface": lambda r: music(r, 120, 16, [72, None, 76, 79, None, 76, 74, None, 72, None, 76, 79, 81, None, 79, None],
                                           [48, None, None, None, 53, None, None, None, 55, None, None, None, 48, None, None, None], kind="triangle"),
        "music_gameplay": lambda r: music(r, 140, 16, [69, 72, 76, 72, 69, 72, 76, 79, 67, 71, 74, 71, 67, 71, 74, 77],
                                          [45, None, 45, None, 45, None, 45, None, 43, None, 43, None, 43, None, 43, None], drums=True),
        "preloader_tap_to_continue": lambda r: music(r, 100, 8, [76, None, 79, None, 81, None, 79, None],
                                                     [52, None, None, None, 57, None, None, None], kind="sine"),
    },
}

PEAK = {"music": 0.5}
# Loops keep their exact length; the other sounds lose the tail that is too quiet to hear.
LOOPS = {"loop_short", "loop_long", "music_interface", "music_gameplay", "preloader_tap_to_continue"}


def trim_tail(samples, floor=0.03, fade=0.01):
    top = max(abs(v) for v in samples)
    end = len(samples)
    while end > 1 and abs(samples[end - 1]) < floor * top:
        end -= 1
    out = samples[:end]
    n = min(frames(fade), len(out))
    for i in range(n):
        out[len(out) - n + i] *= (n - i) / n
    return out


def wav_bytes(samples, peak):
    top = max(1e-9, max(abs(v) for v in samples))
    scale = peak * 32767 / top
    data = b"".join(struct.pack("<h", int(round(v * scale))) for v in samples)
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    return buffer.getvalue()


def table_text(entries):
    # The XML object serializer's own layout, so the table reads and writes back the same.
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<AudioSerialization xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">',
             "  <files>"]
    for name, prefix in entries:
        lines += ["    <AudioFile>", "      <fileName>%s</fileName>" % name, "      <fullPath>%s</fullPath>" % prefix, "    </AudioFile>"]
    lines += ["  </files>", "</AudioSerialization>"]
    return "\n".join(lines)


def main():
    out = generated.Output("tools/gen_sounds.py")
    entries, total = [], 0
    for group, sounds in SOUNDS.items():
        for name, make in sounds.items():
            rng = random.Random(zlib.crc32(name.encode("utf-8")))
            samples = make(rng)
            if name not in LOOPS:
                samples = trim_tail(samples)
            data = wav_bytes(samples, PEAK.get(group, 0.7))
            out.put(os.path.join(SOUNDS_DIR, group, name + ".wav"), data)
            total += len(data)
            entries.append((name, group + "/"))
    out.put_text(TABLE, table_text(entries))
    if not out.check:
        print("%d sounds, %d KB, and the table %s" % (len(entries), total // 1024, os.path.relpath(TABLE, ROOT)))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
