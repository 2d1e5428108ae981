// BasicChord: defaults, roots and octaves, harmony and simplicity, and the 'chrd' chunk.
#include "music/chords/BasicChord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/PBuffer.h"
#include "tests/chords/ChordTestSupport.h"

// BasicChord is checked in two halves: its arithmetic, scores and text on chords in memory, then
// the binary chunk that WriteChunk produces and ReadChunk takes back. Chords come from "tmp" or
// from MakeChord, whose last argument is the root; notes are intervals above that root, and -1
// means no octave or no bass. The chunk tests patch or cut bytes at offsets worked out by hand
// from the field sizes, so a change of the layout, or of the names and notes used, moves those
// offsets too.
TEST(BasicChord, DefaultsAndTmp)
{
    const BasicChord empty;
    EXPECT_FALSE(empty.IsSet());
    EXPECT_EQ(empty.noteCount, 0);
    EXPECT_EQ(empty.octave, -1);
    EXPECT_EQ(empty.bass, -1);
    // The untouched saved octave is -10 and not -1, because -1 is itself a value that a chunk may
    // hold, as RefusedAndShortChunks shows.
    EXPECT_EQ(empty.savedOctave, -10);
    EXPECT_TRUE(empty.valid);

    // "tmp" is the major triad without asking the chord-type library.
    const BasicChord triad("tmp");
    EXPECT_TRUE(triad.IsSet());
    EXPECT_STREQ(triad.name.String(), "Major");
    EXPECT_STREQ(triad.shortNames.String(), ",M,Maj");
    ASSERT_EQ(triad.noteCount, 3);
    EXPECT_EQ(triad.notes[1], 4);
    EXPECT_EQ(triad.notes[2], 7);

    BasicChord invalid = triad;
    // IsSet needs this flag as well as the content, while HasNameAndNotes looks at the content
    // alone.
    invalid.valid = false;
    EXPECT_FALSE(invalid.IsSet());
    EXPECT_TRUE(invalid.HasNameAndNotes());
    // A copy is valid again; an assignment keeps the flag.
    EXPECT_TRUE(BasicChord(invalid).valid);
}

TEST(BasicChord, AbsoluteFirstNoteGivesRootAndOctave)
{
    // The first note splits into 62 % 12 = 2 for the root and 62 / 12 = 5 for the octave. The
    // notes are then stored relative to it: 62, 65, 69 become 0, 3, 7.
    const int16 notes[] = {62, 65, 69};
    const BasicChord chord("Minor", 3, notes, 0, -1, true);
    EXPECT_EQ(chord.root, 2);
    EXPECT_EQ(chord.octave, 5);
    EXPECT_EQ(chord.notes[1], 3);
    EXPECT_EQ(chord.notes[2], 7);
}

TEST(BasicChord, RootBassAndTransposition)
{
    struct Case {
        int setRoot;
        int octaveBefore;
        int root;
        int octave;
    };
    // A root of 12 or more also supplies the octave, but only if none is set: 30 gives root 6 and
    // octave 30 / 12 = 2, while 14 gives root 2 and leaves the octave at 4. A root below 12, such
    // as 5, leaves an unset octave unset.
    const Case cases[] = {{30, -1, 6, 2}, {14, 4, 2, 4}, {5, -1, 5, -1}};
    for (const Case& c : cases) {
        BasicChord chord("tmp");
        chord.octave = c.octaveBefore;
        chord.SetRoot(c.setRoot);
        EXPECT_EQ(chord.root, c.root) << c.setRoot;
        EXPECT_EQ(chord.octave, c.octave) << c.setRoot;
    }

    BasicChord chord("tmp");
    // From root 0 down to 11 crosses an octave, but an unset octave has to stay -1 and not become
    // -2.
    chord.TransposeRoot(-1);
    EXPECT_EQ(chord.root, 11);
    EXPECT_EQ(chord.octave, -1);
    chord.octave = 4;
    chord.TransposeRoot(2); // B up a tone: C# an octave higher
    EXPECT_EQ(chord.root, 1);
    EXPECT_EQ(chord.octave, 5);
    // 1 - 3 = -2 wraps to 10 and takes the octave down from 5 to 4.
    chord.TransposeRoot(-3);
    EXPECT_EQ(chord.root, 10);
    EXPECT_EQ(chord.octave, 4);
    // Huge moves still land on a pitch class.
    chord.octave = -1;
    // 10 - 1000003 = -999993, which wraps to 3. The C++ remainder of that negative number is -9,
    // so a bare % 12 would fail the lower bound.
    chord.TransposeRoot(-1000003);
    EXPECT_GE(chord.root, 0);
    EXPECT_LT(chord.root, 12);

    // A negative bass clears it. Otherwise it is reduced to a pitch class, 16 to 4, and
    // transposing by -6 wraps 4 - 6 = -2 to 10.
    chord.SetBass(-5);
    EXPECT_EQ(chord.bass, -1);
    chord.SetBass(16);
    EXPECT_EQ(chord.bass, 4);
    chord.TransposeBass(-6);
    EXPECT_EQ(chord.bass, 10);
    EXPECT_EQ(chord.GetBassOrRoot(), 10);
}

TEST(BasicChord, HarmonyAndSimplicity)
{
    struct Case {
        std::initializer_list<int> notes;
        float harmony;
        uint32 simplicity;
    };
    // Harmony is the mean score of all note pairs, each scored by its interval. For 0, 4, 7 the
    // intervals 4, 7 and 3 score 0.6, 0.85 and 0.5, together 1.95 / 3 = 0.65. Adding the note 24
    // to that triad raises the simplicity figure from 2 to 1002, so a larger number means a less
    // simple chord.
    const Case cases[] = {
        {{0, 4, 7}, 0.65f, 2},
        {{0, 3, 7}, (0.5f + 0.85f + 0.6f) / 3, 3},
        {{0, 4, 7, 10}, (0.6f + 0.85f + 0.2f + 0.5f + 0.2f + 0.5f) / 6, 6},
        {{0, 7}, 0.85f, 4},
        {{0, 4, 7, 24}, (0.6f + 0.85f + 1.0f + 0.5f + 0.25f + 0.55f) / 6, 1002},
    };
    for (const Case& c : cases) {
        const BasicChord chord = MakeChord("x", "x", c.notes);
        EXPECT_NEAR(chord.harmony, c.harmony, 1e-5);
        EXPECT_EQ(chord.GetSimplicity(), c.simplicity);
    }
    // One note has no pairs.
    EXPECT_TRUE(std::isnan(MakeChord("x", "x", {0}).harmony));
}

TEST(BasicChord, DumpNamesNotesAndScores)
{
    BasicChord chord = MakeChord("Minor Seventh", "m7", {0, 3, 7, 10}, 2);
    // The rendered notes in the dump come from this call. With no octave set they are placed from
    // 60: root 2 gives 62, and the intervals 3, 7 and 10 give 65, 69 and 72.
    chord.UpdateAbsoluteNotes(nullptr);
    PString dump;
    chord.Dump(dump);
    const std::string text = dump.String();
    EXPECT_NE(text.find("\"Dm7\" relative=0 base=2 (+0) octave=-1 bass=-1 (+0)"), std::string::npos) << text;
    EXPECT_NE(text.find("4{0 3 7 10 } rendered: 4{62 65 69 72 }  harmony="), std::string::npos) << text;
    EXPECT_NE(text.find("simplicity=7"), std::string::npos) << text;
}

TEST(BasicChordChunk, RoundTrip)
{
    // Nearly every field gets a value other than its default, so one that is dropped or read in
    // the wrong order shows up below.
    BasicChord chord = MakeChord("Dominant 7th", "7,dom7", {0, 4, 7, 10}, 7);
    chord.bass = 11;
    chord.rootAlteration = -1;
    chord.bassAlteration = 1;
    chord.octave = 4;
    chord.position = 1024;
    chord.length = 512;
    chord.kind = 1;
    chord.scaleRelative = true;
    chord.valid = false;
    chord.SetInversionText("Open@0,1;0;0;0");
    chord.savedOctave = 3;
    chord.secondSteps[0] = 0x01;
    chord.secondSteps[1] = 0xFE;

    PBuffer written;
    ASSERT_EQ(chord.WriteChunk(written), 0);
    PBuffer buffer;
    // The view ends at the write position, so the later check that Position equals Size shows that
    // the reader consumes exactly what the writer produced.
    buffer.SetView(written.Data(), written.Position());
    // The tag reads "drhc" in the file.
    EXPECT_EQ(std::memcmp(buffer.Data(), "drhc\x01", 5), 0);
    buffer.SetPosition(0);
    BasicChord read;
    ASSERT_EQ(read.ReadChunk(buffer), 0);
    EXPECT_EQ(buffer.Position(), buffer.Size());
    EXPECT_STREQ(read.name.String(), "Dominant 7th");
    EXPECT_STREQ(read.shortNames.String(), "7,dom7");
    EXPECT_EQ(read.root, 7);
    EXPECT_EQ(read.bass, 11);
    EXPECT_EQ(read.rootAlteration, -1);
    EXPECT_EQ(read.bassAlteration, 1);
    EXPECT_EQ(read.octave, 4);
    EXPECT_EQ(read.position, 1024);
    EXPECT_EQ(read.length, 512);
    EXPECT_EQ(read.kind, 1);
    EXPECT_TRUE(read.scaleRelative);
    EXPECT_FALSE(read.valid);
    EXPECT_EQ(read.noteCount, 4);
    EXPECT_EQ(read.notes[3], 10);
    EXPECT_STREQ(read.voicingText.String(), "Open@0,1;0;0;0");
    // Compared with the arrays of the written chord and not with literals, so this test does not
    // depend on how the voicing text turns into steps.
    EXPECT_EQ(std::memcmp(read.voicingSteps, chord.voicingSteps, sizeof(chord.voicingSteps)), 0);
    EXPECT_EQ(std::memcmp(read.voicingAdditions, chord.voicingAdditions, 8), 0);
    EXPECT_EQ(read.savedOctave, 3);
    EXPECT_EQ(read.secondSteps[0], 0x01);
    EXPECT_EQ(read.secondSteps[1], 0xFE);
    EXPECT_EQ(read.secondSteps[2], 0);
}

TEST(BasicChordChunk, RefusedAndShortChunks)
{
    PBuffer written;
    MakeChord("Major", ",M,Maj", {0, 4, 7}, 2).WriteChunk(written);
    PBuffer good;
    good.SetView(written.Data(), written.Position());

    // A case either overwrites one byte of a good chunk or cuts the chunk short.
    struct Case {
        const char* what;
        int32 patchOffset; // -1: none
        uint8 patchValue;
        int32 cutTo;       // -1: whole
    };
    // Offset 4 is the version; the note count lies after name, short names, 22 bytes of
    // fields and the empty voicing text.
    const int32 countOffset = 5 + 6 + 7 + 22 + 1;
    // Bass, root and octave follow kind and scale-relative flag; the saved octave (-10)
    // follows the notes and the one-byte step string with its length.
    const int32 bassOffset = 5 + 6 + 7 + 2;
    // The offsets come to 20 for bass, 22 for root, 26 for octave, 41 for the note count and 56
    // for the saved octave. They hold only for the name "Major" (6 bytes with its end), the short
    // names ",M,Maj" (7) and three notes.
    const int32 rootOffset = bassOffset + 2;
    const int32 octaveOffset = rootOffset + 4;
    const int32 savedOctaveOffset = countOffset + 4 + 6 + 4 + 1;
    // Numbers are stored low byte first, so one byte can make a bad value. The octave -1 is FF FF
    // FF FF: a low byte of FE makes it -2, a high byte of 00 makes it 0x00FFFFFF. The saved octave
    // -10 starts with F6, and F7 makes it -9. 0x80 in the last byte of the note count sets its
    // sign bit.
    const Case refused[] = {
        {"version 2", 4, 2, -1},
        {"another tag", 0, 'x', -1},
        {"only the tag", -1, 0, 4},
        {"note count 33", countOffset, 33, -1},
        {"negative note count", countOffset + 3, 0x80, -1},
        // Out of the ranges the note arithmetic relies on.
        {"root 12", rootOffset, 12, -1},
        {"negative root", rootOffset + 1, 0xFF, -1},
        {"bass 12", bassOffset, 12, -1},
        {"bass -2", bassOffset, 0xFE, -1},
        {"octave -2", octaveOffset, 0xFE, -1},
        {"octave 0x00FFFFFF", octaveOffset + 3, 0x00, -1},
        {"saved octave 0x00FFFFF6", savedOctaveOffset + 3, 0x00, -1},
        {"saved octave -9", savedOctaveOffset, 0xF7, -1},
    };
    for (const Case& c : refused) {
        PBuffer buffer;
        // Filled afresh from the good chunk for each case, so that a patch does not carry over
        // into the next one.
        buffer.AppendBuffer(written);
        buffer.SetPosition(0);
        if (c.patchOffset >= 0)
            buffer.Data()[c.patchOffset] = c.patchValue;
        buffer.SetPosition(0);
        if (c.cutTo >= 0)
            buffer.SetView(good.Data(), c.cutTo);
        BasicChord chord("tmp");
        // A root that the chunk does not hold. If it and the name survive, the reader checked the
        // chunk before changing the chord.
        chord.root = 9;
        EXPECT_EQ(chord.ReadChunk(buffer), -1) << c.what;
        EXPECT_EQ(chord.root, 9) << c.what;
        EXPECT_STREQ(chord.name.String(), "Major") << c.what;
    }

    // The ends of the ranges read.
    BasicChord highest = MakeChord("Major", ",M,Maj", {0, 4, 7}, 11);
    // Together with root 11 these are the largest bass, root and octave that are accepted; 12 is
    // refused for root and bass above.
    highest.bass = 11;
    highest.octave = 10;
    highest.savedOctave = -1;
    PBuffer extremes;
    highest.WriteChunk(extremes);
    extremes.SetPosition(0);
    BasicChord readHighest;
    ASSERT_EQ(readHighest.ReadChunk(extremes), 0);
    EXPECT_EQ(readHighest.octave, 10);
    EXPECT_EQ(readHighest.savedOctave, -1);

    // A chunk cut after its notes reads the rest as 0.
    PBuffer cut;
    // 41 + 4 + 6 = 51 bytes: everything up to and including the note count and the three notes.
    cut.SetView(good.Data(), countOffset + 4 + 6);
    BasicChord chord;
    // Set to 7 so that the 0 below must come from the reader. A short chunk gives 0 here, not the
    // default -10.
    chord.savedOctave = 7;
    ASSERT_EQ(chord.ReadChunk(cut), 0);
    EXPECT_EQ(chord.noteCount, 3);
    EXPECT_EQ(chord.root, 2);
    EXPECT_EQ(chord.savedOctave, 0);
    EXPECT_EQ(chord.voicingSteps[0], 0);

    // A chunk cut inside its first fields: bass, root and octave read as 0.
    PBuffer early;
    // 12 bytes hold the tag, the version, the name and a single byte of the short names. The chunk
    // is still accepted, but bass and octave become 0, which is a real pitch class and octave, and
    // not the -1 of a new chord.
    early.SetView(good.Data(), 12);
    BasicChord partial;
    ASSERT_EQ(partial.ReadChunk(early), 0);
    EXPECT_EQ(partial.bass, 0);
    EXPECT_EQ(partial.octave, 0);
    EXPECT_EQ(partial.noteCount, 0);
}

TEST(BasicChordChunk, StepStringLengthsAreBounded)
{
    // A stored step-string length past 64 is skipped without copying; one past the buffer
    // copies only what is there.
    PBuffer written;
    BasicChord chord = MakeChord("Major", ",M,Maj", {0, 4, 7});
    chord.WriteChunk(written);
    PBuffer buffer;
    buffer.AppendBuffer(written);
    // Counted back from the end: 7 bytes that follow the saved octave, 4 for the saved octave
    // itself, and 5 for the step length with its single step byte. The check that the stored
    // length is 1 guards this sum against a change of the layout.
    const int32 stepLengthOffset = buffer.Size() - 2 - 5 - 4 - 5;
    int32 stored = 0;
    std::memcpy(&stored, buffer.Data() + stepLengthOffset, 4);
    ASSERT_EQ(stored, 1);
    const int32 huge = 100000;
    // memcpy is used because the offset, 51 in this chunk, is not aligned for a 32-bit write.
    std::memcpy(buffer.Data() + stepLengthOffset, &huge, 4);
    buffer.SetPosition(0);
    BasicChord read;
    ASSERT_EQ(read.ReadChunk(buffer), 0);
    EXPECT_EQ(buffer.Position(), buffer.Size());
    // Skipping the huge length uses up the rest of the buffer, so nothing is left for the saved
    // octave and it reads as 0.
    EXPECT_EQ(read.savedOctave, 0);

    // A negative length must not move the position backwards; reading still finishes at the end of
    // the buffer.
    const int32 negative = -100000;
    std::memcpy(buffer.Data() + stepLengthOffset, &negative, 4);
    buffer.SetPosition(0);
    ASSERT_EQ(read.ReadChunk(buffer), 0);
    EXPECT_EQ(buffer.Position(), buffer.Size());

    // 40 is within the limit of 64, but only 12 bytes follow the length field, so here the end of
    // the buffer sets the bound.
    const int32 pastEnd = 40;
    std::memcpy(buffer.Data() + stepLengthOffset, &pastEnd, 4);
    buffer.SetPosition(0);
    ASSERT_EQ(read.ReadChunk(buffer), 0);
    EXPECT_EQ(buffer.Position(), buffer.Size());
}
