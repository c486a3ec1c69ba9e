#!/usr/bin/env python3
"""Plays every score two ways and compares them note by note: Nuo4's own MIDI export, and
MuseScore 3 reading Nuo4's MusicXML export and writing MIDI. Where MuseScore 3 is not installed
(apt-get install musescore3) it says so and stops.

Onsets count from each file's first note (an upbeat may be preceded by the rest of its measure
or not). For each score it prints the struck notes of both (drums and the metronome left out), how many
agree in pitch and onset (within TOLERANCE seconds), and the first disagreement. Grace notes
start their main note later in one program than in the other, so a score agrees when every
other note does and at most 2 notes differ. The second voice of the export (temporary voices,
which Nuo4 shows but does not play) is left out before MuseScore reads it.

Usage: tools/musescore_compare.py [--cli PATH] [--keep DIR] SCORE_OR_FOLDER...
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TOLERANCE = 0.03  # seconds
ALLOWED = 2  # differing notes a score may have (grace-note timing)


def melody_only(path):
    """Leaves out the second voice (Nuo4's temporary voices, which its playback does not play)
    and the backups and forwards that place it, so that MuseScore plays what Nuo4 plays."""
    tree = ET.parse(path)
    for measure in tree.getroot().iter("measure"):
        for child in list(measure):
            if child.tag in ("backup", "forward") or (
                    child.tag == "note" and child.findtext("voice") == "2"):
                measure.remove(child)
    tree.write(path, encoding="UTF-8", xml_declaration=True)


def read_midi(path):
    """The note-ons (seconds, pitch) of a Standard MIDI File, channel 10 left out."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"MThd":
        raise ValueError("%s: not a MIDI file" % path)
    _, ntracks, division = struct.unpack(">HHH", data[8:14])
    pos = 8 + struct.unpack(">I", data[4:8])[0]
    events, tempos = [], []
    for _ in range(ntracks):
        size = struct.unpack(">I", data[pos + 4 : pos + 8])[0]
        track, pos = data[pos + 8 : pos + 8 + size], pos + 8 + size
        i, tick, status = 0, 0, 0
        while i < len(track):
            delta = 0
            while True:
                b = track[i]
                i += 1
                delta = (delta << 7) | (b & 0x7F)
                if b < 0x80:
                    break
            tick += delta
            if track[i] >= 0x80:
                status = track[i]
                i += 1
            if status == 0xFF:
                kind = track[i]
                length, i = 0, i + 1
                while True:
                    b = track[i]
                    i += 1
                    length = (length << 7) | (b & 0x7F)
                    if b < 0x80:
                        break
                if kind == 0x51:
                    tempos.append((tick, int.from_bytes(track[i : i + 3], "big")))
                i += length
            elif status in (0xF0, 0xF7):
                length = 0
                while True:
                    b = track[i]
                    i += 1
                    length = (length << 7) | (b & 0x7F)
                    if b < 0x80:
                        break
                i += length
            else:
                kind, channel = status & 0xF0, status & 0x0F
                two = kind not in (0xC0, 0xD0)
                d1 = track[i]
                d2 = track[i + 1] if two else 0
                i += 2 if two else 1
                if kind == 0x90 and d2 > 0 and channel != 9:
                    events.append((tick, d1))
    tempos.sort(key=lambda t: t[0])  # stable: of two tempos at one tick the later holds

    def seconds(tick):
        t, last_tick, us = 0.0, 0, 500000
        for at, value in tempos:
            if at >= tick:
                break
            t += (at - last_tick) * us / division / 1e6
            last_tick, us = at, value
        return t + (tick - last_tick) * us / division / 1e6

    notes = sorted((seconds(t), p) for t, p in events)
    # Times from the first note: an upbeat may start after a rest of the missing beats or at once.
    start = notes[0][0] if notes else 0.0
    return [(round(t - start, 4), p) for t, p in notes]


def compare(a, b):
    """Notes of a matched in b (same pitch, onset within the tolerance), and the first miss."""
    used = [False] * len(b)
    matched, first = 0, None
    j0 = 0
    for t, p in a:
        while j0 < len(b) and b[j0][0] < t - TOLERANCE:
            j0 += 1
        hit = None
        for j in range(j0, len(b)):
            if b[j][0] > t + TOLERANCE:
                break
            if not used[j] and b[j][1] == p:
                hit = j
                break
        if hit is None:
            first = first or (t, p)
        else:
            used[hit] = True
            matched += 1
    return matched, first


def scores_of(paths):
    seen, out = set(), []
    for p in paths:
        files = []
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                files += [os.path.join(root, n) for n in sorted(names) if n.endswith(".nuoabc")]
        else:
            files.append(p)
        for f in files:
            with open(f, "rb") as h:
                key = h.read()
            if key not in seen:
                seen.add(key)
                out.append(f)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--cli", default="build/test/src/app/nuo4-cli")
    ap.add_argument("--keep", help="folder for the MIDI and MusicXML files")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    mscore = shutil.which("mscore3") or shutil.which("musescore3") or shutil.which("mscore")
    if not mscore:
        print("MuseScore 3 is not installed (apt-get install musescore3): nothing compared")
        return 0
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    tmp = args.keep or tempfile.mkdtemp()
    os.makedirs(tmp, exist_ok=True)
    print("| score | Nuo4 notes | MuseScore notes | agree | differ | first difference (s, key) | result |")
    print("|---|---|---|---|---|---|---|")
    failed = 0
    for score in scores_of(args.paths):
        name = os.path.splitext(os.path.basename(score))[0]
        own, xml, theirs = (os.path.join(tmp, name + e) for e in (".mid", ".musicxml", "-ms.mid"))
        try:
            for cmd in (("midi", own), ("musicxml", xml)):
                subprocess.run([args.cli, cmd[0], score, "-o", cmd[1]], check=True,
                               capture_output=True, env=env, timeout=300)
            melody_only(xml)
            subprocess.run([mscore, "-o", theirs, xml], check=True, capture_output=True, env=env,
                           timeout=300)
            a, b = read_midi(own), read_midi(theirs)
        except (subprocess.SubprocessError, ValueError, OSError) as e:
            print("| %s | | | | | %s | error |" % (name, str(e).splitlines()[0][:60]))
            failed += 1
            continue
        matched, first = compare(a, b)
        differ = max(len(a), len(b)) - matched
        ok = differ <= ALLOWED
        failed += not ok
        where = "%.3f, %d" % first if first else ("extra notes" if differ else "")
        print("| %s | %d | %d | %d | %d | %s | %s |" % (name, len(a), len(b), matched, differ,
                                                      where, "agree" if ok else "DIFFER"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
