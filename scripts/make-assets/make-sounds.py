#!/usr/bin/env python3
"""Writes the game's background music and sound effects as generated tones.

Every file is a mono 16-bit PCM WAV (SDL_mixer plays WAV both as music and as effects). Nothing is
downloaded or sampled: each sound is a few sine notes with a short attack and release, so a loop
starts and ends in silence and never clicks. Run it again only when the sounds should change:

    python3 scripts/make-assets/make-sounds.py [ASSETS_DIR]
"""

import math
import os
import struct
import sys
import wave

RATE = 16000
AMPLITUDE = 0.35
# Attack and release of every note, in seconds.
EDGE = 0.012

MUSIC_DIR = "data/res/sound/music"
SOUND_DIR = "data/res/sound/sample"

# MIDI note numbers; None is a rest.
C4, D4, E4, F4, G4, A4, B4 = 60, 62, 64, 65, 67, 69, 71
C5, D5, E5, G5 = 72, 74, 76, 79
A3, E3, G3 = 57, 52, 55


def frequency(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def tone(note, seconds, overtone=0.0):
    """One note with a linear attack and release; a rest is silence."""
    count = int(seconds * RATE)
    if note is None:
        return [0.0] * count
    f = frequency(note)
    edge = max(1, int(EDGE * RATE))
    out = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, i / edge, (count - 1 - i) / edge)
        value = math.sin(2 * math.pi * f * t) + overtone * math.sin(4 * math.pi * f * t)
        out.append(envelope * value / (1.0 + overtone))
    return out


def melody(notes, beat, overtone=0.0):
    samples = []
    for note, beats in notes:
        samples.extend(tone(note, beats * beat, overtone))
    return samples


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) / len(tracks) for i in range(length)]


def write(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * AMPLITUDE * 32767)) for s in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main_city():
    # The main menu: a calm walk up and down C major over a slow bass, four seconds a loop.
    lead = melody([(C5, 1), (E5, 1), (G5, 1), (E5, 1), (D5, 1), (C5, 1), (D5, 1), (G4, 1)], 0.5)
    bass = melody([(C4, 4), (G3, 4)], 0.5)
    return mix(lead, bass)


def battle():
    # The battle: quicker A minor figures with an overtone, four seconds a loop.
    lead = melody([(A4, 1), (C5, 1), (E5, 1), (C5, 1)] * 3 + [(G4, 1), (B4, 1), (D5, 1), (B4, 1)], 0.25, 0.4)
    bass = melody([(A3, 2), (E3, 2)] * 3 + [(G3, 2), (E3, 2)], 0.25)
    return mix(lead, bass)


def win():
    return melody([(C5, 1), (E5, 1), (G5, 2)], 0.12)


def lose():
    return melody([(E4, 1), (D4, 1), (C4, 3)], 0.14)


FILES = {
    MUSIC_DIR + "/main_city.wav": main_city,
    MUSIC_DIR + "/battle.wav": battle,
    SOUND_DIR + "/sdk_win_01.wav": win,
    SOUND_DIR + "/sdk_lose_01.wav": lose,
}


def run(assets):
    for name, make in FILES.items():
        write(os.path.join(assets, name), make())
        print(name)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    run(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets"))
