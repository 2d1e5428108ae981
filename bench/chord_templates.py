#!/usr/bin/env python3
# The chord-recognition benchmark's peer: reads each MIDI file's notes with mido and names
# the chord of every half bar by matching pitch-class weights (how long each pitch class
# sounds in the window) against chord templates on all twelve roots. Prints the chords
# found per file.
import sys

import mido

TEMPLATES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
    "dim": (0, 3, 6), "aug": (0, 4, 8), "sus2": (0, 2, 7), "sus4": (0, 5, 7), "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9), "9": (0, 2, 4, 7, 10), "m7b5": (0, 3, 6, 10), "dim7": (0, 3, 6, 9),
}
NAMES = ("C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B")


def notes_of(path):
    """(start, end, pitch) of every note, in ticks, and the ticks per beat."""
    midi = mido.MidiFile(path)
    notes = []
    for track in midi.tracks:
        now = 0
        sounding = {}
        for message in track:
            now += message.time
            if message.type == "note_on" and message.velocity > 0:
                sounding.setdefault((message.channel, message.note), []).append(now)
            elif message.type in ("note_off", "note_on"):
                starts = sounding.get((message.channel, message.note))
                if starts:
                    notes.append((starts.pop(0), now, message.note))
    return notes, midi.ticks_per_beat


def chords_of(path):
    notes, beat = notes_of(path)
    if not notes:
        return []
    window = 2 * beat
    end = max(note[1] for note in notes)
    weights = [[0] * 12 for _ in range(end // window + 1)]
    for start, stop, pitch in notes:
        for index in range(start // window, stop // window + 1):
            overlap = min(stop, (index + 1) * window) - max(start, index * window)
            if overlap > 0:
                weights[index][pitch % 12] += overlap
    chords = []
    for window_weights in weights:
        total = sum(window_weights)
        if total == 0:
            continue
        best, best_score = None, 0
        for root in range(12):
            for suffix, intervals in TEMPLATES.items():
                inside = sum(window_weights[(root + interval) % 12] for interval in intervals)
                score = inside - (total - inside) - 0.1 * total * len(intervals) / 12
                if score > best_score:
                    best, best_score = NAMES[root] + suffix, score
        if best is not None:
            chords.append(best)
    return chords


def main():
    for path in sys.argv[1:]:
        chords = chords_of(path)
        print(path, len(chords), " ".join(chords[:8]))


if __name__ == "__main__":
    main()
