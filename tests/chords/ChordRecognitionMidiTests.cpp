// Chord recognition end to end: MIDI files written by mido (python3-mido), read with the MIDI
// file reader, their chords recognised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chords/ChordTestSupport.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/MidiNotes.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Writes a type-1 file at 256 ticks a quarter note: argv[1] the path, then the events of
// one track as "tick:note:length" (notes) or "tick:sig:numerator/denominator".
const char* const kWriteMidi = R"(
import sys, mido
events = []
for item in sys.argv[2:]:
    tick, kind, value = item.split(':')
    tick = int(tick)
    if kind == 'sig':
        n, d = value.split('/')
        events.append((tick, 0, mido.MetaMessage('time_signature', numerator=int(n), denominator=int(d))))
    else:
        note, length = int(kind), int(value)
        events.append((tick, 2, mido.Message('note_on', note=note, velocity=90)))
        events.append((tick + length, 1, mido.Message('note_off', note=note, velocity=0)))
events.sort(key=lambda e: (e[0], e[1]))
track = mido.MidiTrack()
now = 0
for tick, _, message in events:
    delta = tick - now
    # Deltas above the 28 bits a MIDI file holds go through markers.
    while delta > 0x0FFFFFFF:
        track.append(mido.MetaMessage('marker', text='', time=0x0FFFFFFF))
        delta -= 0x0FFFFFFF
    track.append(message.copy(time=delta))
    now = tick
midi = mido.MidiFile(type=1, ticks_per_beat=256)
midi.tracks.append(track)
midi.save(sys.argv[1])
)";

MidiNotes writeAndRead(const TempFolder& temp, const std::vector<std::string>& events)
{
    // Each call overwrites the same file, so the notes must be read before the next call.
    const std::string path = temp / "piece.mid";
    // Debian's python, which python3-mido extends.
    std::vector<std::string> arguments = {"/usr/bin/python3", "-c", kWriteMidi, path};
    // With -c, Python puts the path in argv[1] and the events from argv[2] on, one argument each,
    // so no shell quoting is involved.
    arguments.insert(arguments.end(), events.begin(), events.end());
    int status = -1;
    testing_support::RunCommand(arguments, &status);
    // ASSERT_EQ returns without a value and would not compile in a function that returns one;
    // EXPECT_EQ records the failure and reading goes on.
    EXPECT_EQ(status, 0) << "python3-mido writes the MIDI file";
    return ReadMidiNotes(testing_support::ReadFile(path));
}

std::vector<std::string> chordsOf(const MidiNotes& midi, uint32 options)
{
    TObjectList<BasicChord*> chords;
    // The two zeros ask for the whole piece, not an empty range.
    BasicChord::DetectChords(midi.notes, 0, 0, chords, midi.signature, options, nullptr);
    std::vector<std::string> found;
    for (const BasicChord* chord : chords)
        found.push_back(DescribeChord(*chord) + "@" + std::to_string(chord->position));
    return found;
}

} // namespace

TEST(ChordRecognitionMidi, ProgressionOfAMidiFile)
{
    TestChordTypes chordTypes;
    TempFolder temp;
    // I-V-vi-IV in G as block chords in 3/4, then broken upwards.
    const std::vector<std::vector<int>> progression = {{55, 59, 62}, {50, 54, 57}, {52, 55, 59}, {48, 52, 55}};
    std::vector<std::string> blockEvents = {"0:sig:3/4"};
    std::vector<std::string> brokenEvents = {"0:sig:3/4"};
    for (size_t bar = 0; bar < progression.size(); ++bar) {
        for (size_t n = 0; n < 3; ++n) {
            const int start = int(bar) * 768;
            const std::string note = std::to_string(progression[bar][n]);
            // A block's notes end on the tick where the next bar begins. Pitches 52 and 55 sound
            // in both of the last two bars, so at tick 2304 the script must sort note_off before
            // note_on, or the old note's end would cut off the new one.
            blockEvents.push_back(std::to_string(start) + ":" + note + ":768");
            // Each later note is shorter by its delay, so all three end with the bar: the third
            // enters at 512 and lasts 256.
            brokenEvents.push_back(std::to_string(start + int(n) * 256) + ":" + note + ":" + std::to_string(768 - int(n) * 256));
        }
    }
    // A bar of 3/4 is 3 * 256 = 768 ticks. The broken chords change at these positions only if the
    // signature read from the file is used, as 4/4 bars would be 1024 ticks long.
    const std::vector<std::string> expected = {"G Major@0", "D Major@768", "E Minor@1536", "C Major@2304"};
    const MidiNotes blocks = writeAndRead(temp, blockEvents);
    ASSERT_EQ(blocks.notes.Count(), 12);
    EXPECT_EQ(blocks.signature.numerator, 3);
    EXPECT_EQ(blocks.signature.denominator, 4);
    EXPECT_EQ(chordsOf(blocks, 13), expected);
    EXPECT_EQ(chordsOf(writeAndRead(temp, brokenEvents), 13), expected);
}

TEST(ChordRecognitionMidi, NoteNearTheEndOfTheTickRange)
{
    TestChordTypes chordTypes;
    TempFolder temp;
    // The tick exceeds the largest delta, 268435455, so the script writes seven markers first and
    // leaves 120950815 ticks for the note itself.
    const MidiNotes late = writeAndRead(temp, {"1999999000:60:1000"});
    ASSERT_EQ(late.notes.Count(), 1);
    EXPECT_EQ(late.notes[0].start, 1999999000);
    TObjectList<BasicChord*> chords;
    BasicChord::DetectChords(late.notes, 0, 0, chords, late.signature, 13, nullptr);
    // The empty stretch must be joined: one chord for each bar of 1024 ticks would make almost two
    // million.
    EXPECT_LE(chords.Count(), 4);
    // The sum is taken in 64 bits because position plus length may pass the 32-bit range. The note
    // ends at 2000000000, and the last chord may stop one tick before that.
    EXPECT_EQ(int64(chords.Last()->position) + chords.Last()->length >= 1999999999, true);
}
