#!/usr/bin/env python3
"""Compares SoundFonts for the WAV export: size, General MIDI coverage (melodic programs of bank
0 and drum kits of bank 128), and for each score the peak level of the exported WAV, its treble
content (energy above 4 kHz against the whole, in dB) and how long it rings on after the last
note-off.

Usage: tools/soundfont_measure.py NUO4_CLI SCORE... -- SOUNDFONT...
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave


def presets(path):
    """(melodic programs in bank 0, drum kits in bank 128) from the phdr chunk."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(b"phdr")
    if at < 0:
        return 0, 0
    size = struct.unpack_from("<I", data, at + 4)[0]
    melodic, drums = set(), set()
    for off in range(at + 8, at + 8 + size - 38, 38):  # the last record is the terminal one
        program, bank = struct.unpack_from("<HH", data, off + 20)
        (drums if bank == 128 else melodic if bank == 0 else set()).add(program)
    return len(melodic), len(drums)


def highpass(samples, rate, cutoff=4000.0):
    """A second-order Butterworth high-pass (bilinear transform)."""
    w = math.tan(math.pi * cutoff / rate)
    q = math.sqrt(2.0)
    n = 1.0 / (1.0 + q * w + w * w)
    b0, b1, b2 = n, -2.0 * n, n
    a1, a2 = 2.0 * (w * w - 1.0) * n, (1.0 - q * w + w * w) * n
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def measure_wav(path):
    with wave.open(path, "rb") as w:
        rate, frames = w.getframerate(), w.getnframes()
        raw = w.readframes(frames)
    pcm = struct.unpack("<%dh" % (len(raw) // 2), raw)
    mono = [(pcm[i] + pcm[i + 1]) / 65534.0 for i in range(0, len(pcm), 2)]
    peak = max((abs(v) for v in pcm), default=0) / 32767.0
    total = sum(v * v for v in mono) or 1e-30
    treble = sum(v * v for v in highpass(mono, rate)) or 1e-30
    return rate, len(mono), 20 * math.log10(peak or 1e-9), 10 * math.log10(treble / total)


def main(argv):
    if "--" not in argv or len(argv) < 4:
        print(__doc__)
        return 2
    cut = argv.index("--")
    cli, scores, fonts = argv[1], argv[2:cut], argv[cut + 1 :]
    print("| SoundFont | size MB | GM programs | drum kits | score | peak dBFS | treble dB | length s |")
    print("|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for font in fonts:
            melodic, drums = presets(font)
            size = os.path.getsize(os.path.realpath(font)) / 1e6
            for score in scores:
                out = os.path.join(tmp, "out.wav")
                subprocess.run([cli, "wav", score, "-o", out, "--soundfont", font], check=True,
                               capture_output=True)
                rate, n, peak, treble = measure_wav(out)
                print("| %s | %.1f | %d | %d | %s | %.1f | %.1f | %.1f |" % (
                    os.path.basename(font), size, melodic, drums, os.path.basename(score), peak,
                    treble, n / rate))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
