"""Short, gentle placeholder sounds: synthesised in Python, praise voices spoken by espeak-ng,
all encoded to mono MP3 by lame (whose LAME header carries the gapless delay and padding, so the
loops loop cleanly).

Loops are made seamless before encoding: tones fit a whole number of cycles into the loop, noise
is cross-faded from the end into the start, and tails that ring past the end wrap round to it.
"""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 22050


def seconds(n):
    return int(round(n * RATE))


class Track:
    """A mono buffer of float samples with helpers to add tones and noise."""

    def __init__(self, length_s, loop=False):
        self.n = seconds(length_s)
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, i, v):
        if self.loop:
            self.s[i % self.n] += v
        elif 0 <= i < self.n:
            self.s[i] += v

    def tone(self, start, dur, freq, amp, attack=0.005, decay=None, freq_end=None, harmonics=((1, 1.0),)):
        """A tone starting at `start` seconds; `decay` is the exponential decay time (None: held, then released)."""
        i0, count = seconds(start), seconds(dur)
        phase = 0.0
        for k in range(count):
            t = k / RATE
            f = freq if freq_end is None else freq + (freq_end - freq) * k / count
            phase += 2 * math.pi * f / RATE
            env = min(1.0, t / attack) if attack > 0 else 1.0
            if decay is not None:
                env *= math.exp(-t / decay)
            else:
                env *= min(1.0, (dur - t) / 0.03)
            v = sum(a * math.sin(h * phase) for h, a in harmonics)
            self.add(i0 + k, amp * env * v)

    def noise(self, start, dur, amp, rng, low=0.2, high=0.0, shape=None):
        """Filtered noise: `low` is the one-pole low-pass coefficient (smaller is darker),
        `high` removes that much of an even darker copy (a crude band-pass). `shape(t)` is the envelope."""
        i0, count = seconds(start), seconds(dur)
        lp = lp2 = 0.0
        for k in range(count):
            x = rng.uniform(-1, 1)
            lp += low * (x - lp)
            lp2 += 0.02 * (lp - lp2)
            v = lp - high * lp2
            env = shape(k / count) if shape else 1.0
            self.add(i0 + k, amp * env * v)

    def crossfade_loop(self, extra):
        """Folds `extra` samples rendered past the end back over the start with an equal-power fade."""
        tail = self.s[self.n:]
        self.s = self.s[:self.n]
        for k, v in enumerate(tail[:extra]):
            g = k / float(extra)
            self.s[k] = self.s[k] * math.sqrt(g) + v * math.sqrt(1 - g)

    def fade_ends(self, fade_in=0.004, fade_out=0.03):
        a, b = seconds(fade_in), seconds(fade_out)
        for k in range(min(a, self.n)):
            self.s[k] *= k / a
        for k in range(min(b, self.n)):
            self.s[self.n - 1 - k] *= k / b

    def normalise(self, peak):
        top = max(abs(v) for v in self.s) or 1.0
        self.s = [v * peak / top for v in self.s]


def bell(track, start, freq, amp, decay=0.25):
    track.tone(start, decay * 5, freq, amp, attack=0.002, decay=decay,
               harmonics=((1, 1.0), (2.76, 0.35), (5.4, 0.12)))


# ---------------------------------------------------------------- the sounds

def tap(e):
    t = Track(0.14)
    f = float(e.get("pitch", 1000))
    t.tone(0, 0.13, f, 0.6, attack=0.002, decay=0.035, freq_end=f * 0.7, harmonics=((1, 1.0), (2, 0.2)))
    t.noise(0, 0.01, 0.15, random.Random(1), low=0.6)
    return t, 0.45


def sparkle(e):
    n = e["item"]
    rng = random.Random(100 + n)
    t = Track(0.8)
    scale = [1568, 1760, 2093, 2349, 2637, 3136, 3520]
    for k in range(7):
        bell(t, k * 0.055 + rng.uniform(0, 0.02), scale[(k * (n + 1)) % len(scale)] * (1 + 0.05 * (n - 3)),
             0.5 - k * 0.04, decay=0.12)
    return t, 0.4


def fanfare(e):
    t = Track(1.3)
    for k, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        bell(t, k * 0.12, f, 0.6, decay=0.35 if k == 3 else 0.18)
    bell(t, 0.48, 1318.5, 0.35, decay=0.3)
    return t, 0.5


def shutter(e):
    t = Track(0.35)
    rng = random.Random(7)
    for start in (0.0, 0.09):
        t.noise(start, 0.04, 0.9, rng, low=0.7, shape=lambda x: math.exp(-x * 6))
    t.tone(0.0, 0.08, 1800, 0.15, decay=0.02)
    return t, 0.45


def firework(e):
    t = Track(0.95)
    rng = random.Random(9)
    t.tone(0.0, 0.35, 700, 0.18, attack=0.05, freq_end=1900, harmonics=((1, 1.0),))
    t.noise(0.35, 0.12, 0.9, rng, low=0.4, shape=lambda x: math.exp(-x * 5))
    for k in range(14):
        t.noise(0.42 + rng.uniform(0, 0.45), 0.015, 0.5 * rng.uniform(0.4, 1), rng, low=0.8)
    return t, 0.45


def whoosh(e):
    t = Track(0.45)
    t.noise(0, 0.45, 1.0, random.Random(11), low=0.12, high=0.8, shape=lambda x: math.sin(math.pi * x) ** 2)
    return t, 0.4


def seamless_noise(length_s, rng, fade_s=0.4, **filtering):
    """Filtered noise that loops: rendered `fade_s` longer, and the overhang faded over the start."""
    t = Track(length_s + fade_s)
    t.noise(0, length_s + fade_s, 1.0, rng, **filtering)
    t.n = seconds(length_s)
    t.crossfade_loop(seconds(fade_s))
    return t


def shower(e):
    t = seamless_noise(3.0, random.Random(13), low=0.5, high=0.6, shape=lambda x: 0.85 + 0.15 * math.sin(x * 34))
    return t, 0.3


def blower(e):
    t = seamless_noise(2.0, random.Random(17), low=0.08, high=0.3)
    # a motor hum: 120 Hz and its overtones fit whole cycles into the 2 s loop
    for k in range(t.n):
        phase = 2 * math.pi * 120 * k / RATE
        t.s[k] += 0.08 * (math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase))
    return t, 0.3


def shimmer(e):
    t = Track(2.0, loop=True)
    rng = random.Random(19)
    for k in range(26):
        bell(t, k * 2.0 / 26 + rng.uniform(0, 0.03), rng.choice([2093, 2349, 2637, 3136, 3520, 4186]),
             rng.uniform(0.2, 0.45), decay=0.09)
    return t, 0.3


def rub(e):
    wet = e.get("texture") == "wet"
    t = Track(0.6 if wet else 0.5)
    rate = 7.0 if wet else 11.0
    t.noise(0, t.n / RATE, 1.0, random.Random(23 if wet else 29), low=0.08 if wet else 0.5, high=0.5 if wet else 0.9,
            shape=lambda x: (0.55 + 0.45 * math.sin(2 * math.pi * rate * x * t.n / RATE)) * math.sin(math.pi * x))
    if wet:
        for k in range(4):
            t.tone(0.05 + k * 0.13, 0.06, 420 + 60 * k, 0.15, decay=0.02, freq_end=700 + 60 * k)
    return t, 0.35


def squish(e):
    t = Track(0.35)
    t.noise(0, 0.3, 1.0, random.Random(31), low=0.1, shape=lambda x: math.exp(-x * 4))
    t.tone(0, 0.25, 500, 0.3, decay=0.08, freq_end=250)
    return t, 0.4


def plop(e):
    t = Track(0.25)
    t.tone(0, 0.2, 320, 0.7, attack=0.003, decay=0.05, freq_end=720)
    return t, 0.45


def pop(e):
    t = Track(0.2)
    t.tone(0, 0.08, 900, 0.7, attack=0.001, decay=0.02, freq_end=300)
    t.noise(0, 0.012, 0.4, random.Random(37), low=0.7)
    return t, 0.45


def pluck(e):
    t = Track(0.18)
    t.noise(0, 0.01, 0.5, random.Random(41), low=0.9)
    t.tone(0.005, 0.12, 2200, 0.35, attack=0.001, decay=0.03, freq_end=2600)
    return t, 0.4


NOTES = {"C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0, "A4": 440.0, "B4": 493.88,
         "C5": 523.25, "D5": 587.33, "E5": 659.25, "F5": 698.46, "G5": 783.99, "A5": 880.0,
         "C3": 130.81, "F3": 174.61, "G3": 196.0, "A3": 220.0, "E3": 164.81}


def tune(e):
    """Eight bars at 150 beats a minute (12.8 s): melody, bass and soft chords over C, G, Am, F."""
    beat = 60.0 / 150
    bars = 8
    t = Track(bars * 4 * beat, loop=True)
    melody = ["E5 D5 C5 D5", "E5 E5 E5 -", "D5 D5 D5 -", "E5 G5 G5 -",
              "E5 D5 C5 D5", "E5 E5 E5 C5", "D5 D5 E5 D5", "C5 - - -"]
    chords = [("C4", "E4", "G4"), ("G3", "B4", "D4"), ("A3", "C4", "E4"), ("F3", "A3", "C4")] * 2
    bass = ["C3", "G3", "A3", "F3"] * 2
    for bar in range(bars):
        b0 = bar * 4 * beat
        for k, note in enumerate(melody[bar].split()):
            if note != "-":
                held = 1
                rest = melody[bar].split()[k + 1:]
                while rest and rest[0] == "-":
                    held += 1
                    rest = rest[1:]
                t.tone(b0 + k * beat, held * beat * 0.95, NOTES[note], 0.28, attack=0.01, decay=0.5,
                       harmonics=((1, 1.0), (2, 0.25), (3, 0.08)))
        for k in (0, 2):
            t.tone(b0 + k * beat, beat * 1.8, NOTES[bass[bar]], 0.3, attack=0.01, decay=0.6,
                   harmonics=((1, 1.0), (2, 0.3)))
        for k in (1, 3):
            for note in chords[bar]:
                t.tone(b0 + k * beat, beat * 0.8, NOTES[note], 0.08, attack=0.01, decay=0.25)
    return t, 0.45


def voice(e, wav_path):
    """The praise line spoken by espeak-ng in a bright voice, trimmed and evened out."""
    subprocess.run(["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "72", "-a", "150", "-w", wav_path,
                    e["text"]], check=True)
    with wave.open(wav_path, "rb") as w:
        rate, frames = w.getframerate(), w.readframes(w.getnframes())
    samples = [v / 32768.0 for v in struct.unpack("<%dh" % (len(frames) // 2), frames)]
    if rate != RATE:
        step = rate / RATE
        samples = [samples[int(k * step)] for k in range(int(len(samples) / step))]
    loud = [k for k, v in enumerate(samples) if abs(v) > 0.02]
    samples = samples[max(0, loud[0] - seconds(0.02)):loud[-1] + seconds(0.06)]
    t = Track(len(samples) / RATE)
    t.n = len(samples)
    t.s = samples
    return t, 0.7


MAKERS = {"tap": tap, "sparkle": sparkle, "fanfare": fanfare, "shutter": shutter, "firework": firework,
          "whoosh": whoosh, "shower": shower, "blower": blower, "shimmer": shimmer, "rub": rub, "squish": squish,
          "plop": plop, "pop": pop, "pluck": pluck, "tune": tune}


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def make(entry, out_path):
    art = entry["art"]
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "voice.wav")
        if art == "voice":
            track, peak = voice(entry, raw)
        elif art in MAKERS:
            track, peak = MAKERS[art](entry)
        else:
            raise ValueError("%s: unknown sound art %r" % (entry["name"], art))
        track.normalise(peak)
        if not entry.get("loop"):
            track.fade_ends()
        wav = os.path.join(tmp, "sound.wav")
        write_wav(wav, track.s[:track.n])
        # Variable bit rate: small files, and (unlike a low constant rate at 22 kHz, whose first frame is too
        # small for it) always a LAME header with the encoder delay and padding that gapless decoders read.
        quality = "8" if art == "tune" else "6"
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-V", quality, "-q", "2", wav, out_path],
                       check=True)
