#!/usr/bin/env python3
"""Writes the game's background music and sound effects as generated tones.

Every file is mono at 16 kHz: a 16-bit PCM WAV, or an MP3 where the game asks for a .mp3 name
(SDL_mixer plays both, as music and as effects). Nothing is downloaded or sampled: each sound is a
few sine notes or pitch sweeps with a short attack and release, so a loop starts and ends in silence
and never clicks. Run it again only when the sounds should change:

    python3 scripts/make-assets/make-sounds.py [ASSETS_DIR]

The game reads the committed files. Regenerating the .mp3 files needs the `lame` encoder (Debian
package lame); without it they are left as they are and only the WAV files are written.
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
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
C3 = 48
FS4, A5, B5 = 66, 81, 83
C6, D6, E6, G6, A6 = 84, 86, 88, 91, 93

# Bit rate of the MP3 files, in kbit/s; plenty for short mono effects at 16 kHz.
MP3_KBPS = 48
# Samples of silence after each MP3 sound: more than one MPEG-2 frame.
MP3_TAIL = 1024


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


def sweep(start, end, seconds, overtone=0.0, decay=0.0):
    """A glide from one note to another (or one held note), fading by `decay` per second."""
    count = int(seconds * RATE)
    f0, f1 = frequency(start), frequency(end)
    edge = max(1, int(EDGE * RATE))
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, i / edge, (count - 1 - i) / edge) * math.exp(-decay * t)
        value = math.sin(phase) + overtone * math.sin(2 * phase)
        out.append(envelope * value / (1.0 + overtone))
        # Glide evenly in pitch, not in hertz, so it sounds like a steady slide.
        phase += 2 * math.pi * f0 * (f1 / f0) ** (i / max(1, count - 1)) / RATE
    return out


def ping(note, seconds, overtone=0.3, decay=12.0):
    return sweep(note, note, seconds, overtone, decay)


def chain(*parts):
    samples = []
    for part in parts:
        samples.extend(part)
    return samples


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


def write_mp3(path, samples, lame):
    """Encodes the WAV data with lame; the file only replaces the old one once it is complete."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory(dir=os.path.dirname(path)) as work:
        source = os.path.join(work, "source.wav")
        encoded = os.path.join(work, "encoded.mp3")
        # SDL_mixer's decoder drops part of the last frame, so the sound gets a little silence to lose.
        write(source, samples + [0.0] * MP3_TAIL)
        subprocess.run([lame, "--silent", "--nohist", "-m", "m", "-b", str(MP3_KBPS), source, encoded], check=True)
        os.replace(encoded, path)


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


def menu_press():
    # A soft, short tick for every button.
    return ping(A5, 0.06, 0.2, 20.0)


def switch():
    # A toggle: a low and a high click.
    return chain(ping(G4, 0.05, 0.5, 10.0), ping(D5, 0.07, 0.5, 10.0))


def eat():
    # Two quick bites that drop in pitch.
    return chain(sweep(A5, D5, 0.07, 0.4), tone(None, 0.03), sweep(G5, C5, 0.09, 0.4))


def blue_fish_attack():
    # The automatic shot: a fast falling zap.
    return sweep(G6, G4, 0.14, 0.5, 6.0)


def score_star():
    # A rescued friend: a sparkle running up to a ringing top note.
    return chain(melody([(E5, 1), (G5, 1), (C6, 1)], 0.06, 0.3), ping(E6, 0.3, 0.3, 8.0))


def process_finish():
    # The end of a stage: a short fanfare over a held bass.
    lead = melody([(C5, 1), (E5, 1), (G5, 1), (C6, 3)], 0.1, 0.3)
    bass = melody([(C4, 3), (G3, 3)], 0.1)
    return mix(lead, bass)


def no_life():
    # The hero dies: a slow slide down into the bass.
    return chain(tone(G4, 0.15, 0.3), sweep(G4, C3, 0.55, 0.3, 1.5))


def coin():
    # The classic bright two-note ping.
    return chain(ping(B5, 0.07, 0.3, 4.0), ping(E6, 0.3, 0.3, 9.0))


def failure():
    # Falling half steps ending on a long low note.
    return melody([(G4, 1), (FS4, 1), (F4, 1), (E4, 3)], 0.13, 0.3)


def jump():
    # A short rising blip.
    return sweep(D4, A5, 0.15, 0.3)


def skill(number):
    """The hero's skills 601 to 607, and the healing item 608."""
    return {
        601: lambda: sweep(C4, C6, 0.2, 0.5),  # an upward slash
        602: lambda: sweep(C6, C4, 0.25, 0.5, 3.0),  # a downward strike
        603: lambda: mix(sweep(A3, A3, 0.35, 0.6, 4.0), sweep(E4, E4, 0.35, 0.6, 4.0)),  # a heavy blow
        604: lambda: melody([(E5, 1), (G5, 1)] * 4, 0.045, 0.3),  # a quick trill
        605: lambda: melody([(A4, 1), (C5, 1), (E5, 1), (A5, 2)], 0.06, 0.4),  # a rising burst
        606: lambda: melody([(A5, 1), (E5, 1), (C5, 1), (A4, 2)], 0.06, 0.4),  # a falling burst
        607: lambda: mix(sweep(C3, C5, 0.4, 0.6), chain(tone(None, 0.2), ping(G6, 0.2, 0.3, 10.0))),  # the big one
        608: lambda: chain(*(ping(n, 0.12, 0.2, 6.0) for n in (C5, E5, G5)), ping(C6, 0.3, 0.2, 6.0)),  # healing
    }[number]()


def bom():
    # A sea mine going off: a low thump falling into rumble.
    return mix(sweep(C4, C3, 0.45, 0.7, 1.2), sweep(G3, E3, 0.45, 0.5, 2.0))


def enemy_fish_attack():
    # The enemy fish's shot: a zap lower and rougher than the friendly one.
    return sweep(D6, D4, 0.16, 0.6, 3.0)


def spike_attack():
    # A spike striking: a sharp high stab.
    return chain(ping(A6, 0.04, 0.5, 30.0), ping(E6, 0.08, 0.4, 25.0))


def squid_attack():
    # The squid's ink: a wet falling squirt.
    return chain(sweep(E5, A4, 0.12, 0.4, 2.0), sweep(C5, F4, 0.12, 0.3, 2.0))


def bumper_attack():
    # The bumper throwing the hero back: a springy boing.
    return chain(sweep(C4, G5, 0.08, 0.5), sweep(G5, E4, 0.16, 0.5))


FILES = {
    MUSIC_DIR + "/main_city.wav": main_city,
    MUSIC_DIR + "/battle.wav": battle,
    SOUND_DIR + "/sdk_win_01.wav": win,
    SOUND_DIR + "/sdk_lose_01.wav": lose,
    SOUND_DIR + "/menu_press.mp3": menu_press,
    SOUND_DIR + "/Switch.mp3": switch,
    SOUND_DIR + "/eat.mp3": eat,
    SOUND_DIR + "/BlueFishAttack.mp3": blue_fish_attack,
    SOUND_DIR + "/ScoreStar.mp3": score_star,
    SOUND_DIR + "/ProcessFinish.mp3": process_finish,
    SOUND_DIR + "/NoLife.wav": no_life,
    SOUND_DIR + "/pomblejump/coin.wav": coin,
    SOUND_DIR + "/pomblejump/failure.wav": failure,
    SOUND_DIR + "/pomblejump/jump.wav": jump,
    SOUND_DIR + "/Bom.mp3": bom,
    SOUND_DIR + "/ShiFuYuAttack (2).mp3": enemy_fish_attack,
    SOUND_DIR + "/ShuiCiAttack.mp3": spike_attack,
    SOUND_DIR + "/WuZeiAttack.mp3": squid_attack,
    SOUND_DIR + "/XiangPiLeiAttack.mp3": bumper_attack,
}
for _number in range(601, 609):
    FILES[SOUND_DIR + "/skill_%d.wav" % _number] = lambda n=_number: skill(n)


def run(assets):
    lame = shutil.which("lame")
    for name, make in FILES.items():
        path = os.path.join(assets, name)
        if name.endswith(".mp3"):
            if not lame:
                print(name + ": skipped, lame is not installed", file=sys.stderr)
                continue
            write_mp3(path, make(), lame)
        else:
            write(path, make())
        print(name)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    run(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets"))
