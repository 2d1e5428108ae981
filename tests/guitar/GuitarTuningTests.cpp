// Guitar tunings: the built-in list, the note and fret helpers, the 'GUIT' chunk, the debug
// texts and the current guitar.
#include "music/guitar/GuitarTuning.h"

#include <gtest/gtest.h>

#include <string>

#include "core/PBuffer.h"
#include "music/guitar/CurrentGuitar.h"

namespace {

// Scans the list in order and returns the first entry whose name starts with the prefix, or null
// when none does. The pointer leads into the shared list itself, so the tests copy the tuning
// before changing a field.
const guitar_tuning* tuningNamed(const char* prefix)
{
    for (const guitar_tuning& tuning : GetGuitarTunings()) {
        if (tuning.name.StartsWith(prefix))
            return &tuning;
    }
    return nullptr;
}

// The bytes of a literal, zeros inside it included.
template <size_t N>
std::string raw(const char (&text)[N])
{
    // N counts the literal's closing zero, so N - 1 leaves it out. Passing the length keeps zeros
    // inside the literal, where a constructor taking only the pointer would stop at the first one.
    return std::string(text, N - 1);
}

std::string bytesOf(const PBuffer& buffer)
{
    // The position after a write is the number of bytes written. Call this before SetPosition(0),
    // or the result is empty.
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

} // namespace

TEST(GuitarTunings, DisplayNamesNameTheOpenNotes)
{
    const TArray<guitar_tuning>& tunings = GetGuitarTunings();
    ASSERT_EQ(tunings.Count(), 51);
    // Both calls must return the same object, which is why tuningNamed can hand out pointers into
    // it.
    EXPECT_EQ(&tunings, &GetGuitarTunings());
    struct Case {
        const char* prefix;
        const char* name;
        int strings;
    };
    const Case cases[] = {
        {"Standard Tuning", "Standard Tuning (E2 A2 D3 G3 B3 E4)", 6},
        {"Drop D", "Drop D Tuning (D2 A2 D3 G3 B3 E4)", 6},
        {"DADGAD", "DADGAD Tuning (D2 A2 D3 G3 A3 D4)", 6},
        {"Open G Tuning", "Open G Tuning (D2 G2 D3 G3 B3 D4)", 6},
        {"Open D Tuning", "Open D Tuning (D2 A2 D3 F#3 A3 D4)", 6},
        {"Open E Tuning", "Open E Tuning (E2 B2 E3 G#3 B3 E4)", 6},
        {"Bass Guitar Standard", "Bass Guitar Standard Tuning (E1 A1 D2 G2)", 4},
        {"12-string", "12-string Pedal Steel Universal E9/B6 Tuning (C3 E3 F#3 G#3 B3 C#4 E4 F#4 G#4 B4 D#4 D4)",
            12},
    };
    for (const Case& c : cases) {
        const guitar_tuning* tuning = tuningNamed(c.prefix);
        ASSERT_NE(tuning, nullptr) << c.prefix;
        EXPECT_STREQ(tuning->name.String(), c.name);
        EXPECT_EQ(tuning->stringCount, c.strings) << c.prefix;
        EXPECT_EQ(tuning->capo, 0);
        EXPECT_EQ(tuning->toFret, 24);
    }
    // The first entry is the standard tuning, and the separators and headings keep their texts.
    EXPECT_TRUE(tunings[0].name.StartsWith("Standard Tuning ("));
    // Separators and headings are entries of the same array as the tunings, told apart by a
    // leading "-" and a string count of 0, so they take up indexes too.
    for (int index : {13, 44})
        EXPECT_STREQ(tunings[index].name.String(), "-");
    EXPECT_STREQ(tunings[14].name.String(), "-6-string tunings:");
    EXPECT_STREQ(tunings[45].name.String(), "-Bass tunings:");
    for (int index : {13, 14, 44, 45})
        EXPECT_EQ(tunings[index].stringCount, 0);
    // Slots past the strings hold no note.
    EXPECT_EQ(tuningNamed("Bass Drop C")->openNotes[4], 0);
    EXPECT_STREQ(tunings[50].name.String(), "Bass C-G-D-A Tuning (C1 G1 D2 A2)");
}

TEST(GuitarTunings, NotesAndFrets)
{
    // A default-constructed tuning already holds the standard open notes 40, 45, 50, 55, 59 and
    // 64, on which all numbers below rest.
    const guitar_tuning standard;
    struct Case {
        int string;
        int note;
        int8 limit;
        int8 fret;
    };
    // The fret is the note minus the open note, and the limit is exclusive. On string 0, note 64
    // gives 64 - 40 = 24, below 25, while note 65 gives 25 and is refused with -1. Note 39 lies
    // under the open string and is refused too.
    const Case cases[] = {
        {0, 45, 25, 5}, {0, 39, 25, -1}, {0, 65, 25, -1}, {0, 64, 25, 24}, {0, 40, 25, 0}, {5, 70, 5, -1},
        {5, 68, 5, 4},
        // Compared as 8-bit signed values: 168 reads as -88, below the open note.
        {0, 168, 127, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(standard.FretForNote(c.string, c.note, c.limit), c.fret) << c.string << " " << c.note;
    EXPECT_EQ(standard.StringNote(1, 7), 52);
    // 64 + 200 is 264, which does not fit in the 8-bit result and wraps to 8.
    EXPECT_EQ(standard.StringNote(5, 200), uint8(264));
    EXPECT_EQ(standard.PositionNote(guitar_position{2, 3, 255, 0}), 53);
    // Fret -1 yields the open note 50, not 49.
    EXPECT_EQ(standard.PositionNote(guitar_position{2, -1, 255, 0}), 50);
}

TEST(GuitarTunings, ChunkRoundTrip)
{
    // A copy, so that the changes below don't reach the shared list and the other tests.
    guitar_tuning tuning = *tuningNamed("7-string");
    tuning.capo = 2;
    tuning.fromFret = 1;
    tuning.toFret = 15;
    tuning.maxStretch = 4;
    tuning.maxFingers = 3;
    tuning.minNotes = 4;
    tuning.minInterval = 1;
    tuning.extraFlag = 7;
    tuning.sorting = kFingeringsFewestFingersFirst;
    PBuffer buffer;
    ASSERT_EQ(tuning.Write(buffer), 0);
    // The tag with its letters reversed, version 1, the string count 7, seven open notes, then the
    // eight settings from capo to extraFlag in the order they are set above, and six zero bytes: 4
    // + 1 + 1 + 7 + 8 + 6 = 27.
    const std::string expected = raw("TIUG\x01\x07\x23\x28\x2d\x32\x37\x3b\x40\x02\x01\x0f\x04\x03\x04\x01\x07"
                                     "\0\0\0\0\0\0");
    EXPECT_EQ(bytesOf(buffer), expected);

    guitar_tuning read;
    read.name = "kept";
    // Write leaves the position at the end, so it has to go back before reading.
    buffer.SetPosition(0);
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(buffer.Position(), 27);
    EXPECT_STREQ(read.name.String(), "kept");
    // Neither the name nor the sorting is stored in the chunk. The writer had fewest fingers
    // first, yet the reader keeps its own value.
    EXPECT_EQ(read.sorting, kFingeringsLowestFretFirst);
    EXPECT_EQ(read.stringCount, 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(read.openNotes[i], tuning.openNotes[i]);
    EXPECT_EQ(read.capo, 2);
    EXPECT_EQ(read.fromFret, 1);
    EXPECT_EQ(read.toFret, 15);
    EXPECT_EQ(read.maxStretch, 4);
    EXPECT_EQ(read.maxFingers, 3);
    EXPECT_EQ(read.minNotes, 4);
    EXPECT_EQ(read.minInterval, 1);
    EXPECT_EQ(read.extraFlag, 7);
}

TEST(GuitarTunings, DamagedChunks)
{
    // Cut off after the string count and one open note: the rest reads as 0.
    PBuffer cut;
    // The length 7 stops the view right after the first open note, although the count promises
    // three strings.
    cut.SetView("TIUG\x01\x03\x28", 7);
    guitar_tuning tuning;
    ASSERT_EQ(tuning.Read(cut), 0);
    EXPECT_EQ(tuning.stringCount, 3);
    EXPECT_EQ(tuning.openNotes[0], 40);
    EXPECT_EQ(tuning.openNotes[1], 0);
    EXPECT_EQ(tuning.openNotes[2], 0);
    EXPECT_EQ(tuning.toFret, 0);
    EXPECT_EQ(tuning.extraFlag, 0);
    EXPECT_EQ(cut.Position(), 7);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each entry fails at a different check. The version 2 chunk has the full 26 bytes of a
    // six-string tuning, so only its version can cause the refusal, and thirteen strings is one
    // more than the twelve allowed.
    const Case refused[] = {
        {"empty", std::string()},
        {"other tag", raw("gnfg\x01\x06")},
        {"tag only", std::string("TIUG")},
        {"version 2", raw("TIUG\x02\x06(-27;@\0\0\x18\x03\x04\x03\x02\x01\0\0\0\0\0\0")},
        {"thirteen strings", raw("TIUG\x01\x0d(-27;@(-27;@(")},
    };
    for (const Case& c : refused) {
        // DADGAD starts at note 38 where the standard tuning has 40, so a refused read that reset
        // the tuning to its default would show up here.
        guitar_tuning unchanged = *tuningNamed("DADGAD");
        PBuffer buffer;
        buffer.SetView(c.bytes.data(), int32(c.bytes.size()));
        EXPECT_EQ(unchanged.Read(buffer), -1) << c.name;
        EXPECT_EQ(unchanged.stringCount, 6) << c.name;
        EXPECT_EQ(unchanged.openNotes[0], 38) << c.name;
    }
}

TEST(GuitarTunings, DebugTexts)
{
    guitar_tuning tuning = *tuningNamed("Bass Drop D");
    // Each note is followed by a space, also the last one, and a capo of 0 is left out of the
    // text.
    EXPECT_STREQ(tuning.Dump().String(), "Tuning: 4 strings: 26 33 38 43 ");
    tuning.capo = 3;
    EXPECT_STREQ(tuning.Dump().String(), "Tuning: 4 strings: 26 33 38 43   Capo: 3");
    EXPECT_STREQ(tuning.DumpSetup().String(),
        "Guitar setup: Tuning: 4 strings: 26 33 38 43   Capo: 3\nFrom fret: 0\nTo fret: 24\n"
        "Max frets strech: 3\nMax fingers needed: 4\nMinimum note count: 3\nMinimum interval: 2\n");
}

TEST(CurrentGuitar, TuningStringsAndLastPosition)
{
    guitar_tuning dropD = *tuningNamed("Drop D");
    dropD.capo = 1;
    dropD.fromFret = 2;
    // A reference to the one shared state. The functions called below change that same object, so
    // their effects can be checked through it.
    CurrentGuitarState& guitar = CurrentGuitar();
    guitar.maxJump = 11;
    // Puts a sounding note on string 3, which the change of tuning has to clear.
    guitar.strings[3] = guitar_position{3, 4, 255, 59};
    SetCurrentGuitarTuning(dropD);
    EXPECT_EQ(guitar.tuning.name, dropD.name);
    EXPECT_EQ(guitar.tuning.openNotes[0], 38);
    EXPECT_EQ(guitar.tuning.capo, 1);
    EXPECT_EQ(guitar.tuning.fromFret, 2);
    EXPECT_EQ(guitar.maxJump, 11);  // the arranger's settings stay
    // A silent string holds its own index, fret -1 and note 255.
    for (int i = 0; i < kGuitarMaxStrings; ++i)
        EXPECT_EQ(guitar.strings[i], (guitar_position{int8(i), -1, 255, 255}));
    EXPECT_EQ(guitar.lastFret, -1);
    EXPECT_EQ(guitar.lastString, -1);

    // The four numbers replace the tuning's own range, stretch and finger count: the first fret 2
    // set in dropD becomes 5.
    SetCurrentGuitarTuningWithOptions(dropD, 5, 12, 4, 2);
    EXPECT_EQ(guitar.tuning.fromFret, 5);
    EXPECT_EQ(guitar.tuning.toFret, 12);
    EXPECT_EQ(guitar.tuning.maxStretch, 4);
    EXPECT_EQ(guitar.tuning.maxFingers, 2);

    // The same note 57 is placed on two strings, so that the release below has to free both.
    OccupyGuitarString(guitar_position{2, 7, 255, 57});
    OccupyGuitarString(guitar_position{1, 12, 255, 57});
    OccupyGuitarString(guitar_position{4, -1, 255, 60});   // no fret: ignored
    OccupyGuitarString(guitar_position{-1, 3, 255, 60});   // no string: ignored
    OccupyGuitarString(guitar_position{12, 3, 255, 60});   // past the twelve strings: ignored
    // The last position comes from the second call, string 1 at fret 12. The three ignored calls
    // must not move it.
    EXPECT_EQ(guitar.lastFret, 12);
    EXPECT_EQ(guitar.lastString, 1);
    EXPECT_TRUE(guitar.IsStringSounding(2));
    EXPECT_FALSE(guitar.IsStringSounding(4));
    // Strings are released by note and not by index, so every string holding 57 falls silent.
    ReleaseGuitarNote(57);
    EXPECT_FALSE(guitar.IsStringSounding(1));
    EXPECT_FALSE(guitar.IsStringSounding(2));
    EXPECT_EQ(guitar.strings[2], (guitar_position{2, -1, 255, 255}));
    // The state outlives this test, so the default tuning is put back for whatever runs next.
    SetCurrentGuitarTuning(guitar_tuning());
}
