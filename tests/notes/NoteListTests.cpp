// NoteList: the empty list, sorting and comparison, the per-note edits, the onset queries and
// the 'NLst' chunk.
#include "music/notes/NoteList.h"

#include <gtest/gtest.h>

#include "NoteListTestHelpers.h"
#include "core/PBuffer.h"
#include "core/RandomNumbers.h"

// With no notes, pitch queries answer -1 and time queries 0, so a caller can tell a missing pitch
// from note value 0.
TEST(NoteList, EmptyListAnswers)
{
    NoteList list(1024);
    // Both start at a value that Invert must overwrite, which shows that it writes its outputs
    // even when there is nothing to invert.
    int32 lowest = 5;
    int32 highest = 5;
    list.Invert(&lowest, &highest);
    EXPECT_EQ(list.CountOnsets(), 0);
    EXPECT_EQ(list.GetHighestNote(), -1);
    EXPECT_EQ(list.GetLowestNote(), -1);
    EXPECT_EQ(list.GetLastNoteEnd(), 0);
    EXPECT_EQ(list.GetFirstPosition(), 0);
    EXPECT_EQ(list.GetLongestGap(), 0);
    EXPECT_EQ(list.CountLongOnsets(0), 0);
    EXPECT_EQ(lowest, -1);
    EXPECT_EQ(highest, -1);
    TArray<NoteList::Note> onset;
    // Starts away from 0 for the same reason: a missing onset must still set the position.
    int32 position = 7;
    EXPECT_EQ(list.CopyOnsetNotes(0, onset, &position), 0);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(list.CountNotes(), 0);
}

// Comparing sorts both operands in place, so indices and note pointers taken before a comparison
// may refer to other notes afterwards.
TEST(NoteList, EqualityIgnoresOrderIdAndFlagsAndSortsBoth)
{
    NoteList a = MakeNoteList(1024, {{512, 100, 64}, {0, 256, 60}, {256, 128, 62}});
    NoteList b = MakeNoteList(1024, {{256, 128, 62}, {512, 100, 64}, {0, 256, 60}});
    b.NoteAt(0).id = 9;
    b.NoteAt(1).flags = NoteList::kSelectedFlag | NoteList::kFixedFlag;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(Times(a), (NoteTimes{{0, 256, 60}, {256, 128, 62}, {512, 100, 64}}));
    EXPECT_EQ(Times(b), Times(a)) << "both lists are sorted afterwards";

    struct Case {
        const char* name;
        void (*spoil)(NoteList&);
    };
    // Each entry spoils one property in a copy of b. By now b is sorted, so index 0 is the note at
    // 0 and index 2 the one at 512. Its changed id and flags are still there, and the comparison
    // above has shown that they don't count.
    const Case unequal[] = {
        {"length", [](NoteList& l) { l.length = 2048; }},
        {"velocity", [](NoteList& l) { l.NoteAt(2).velo = 0.5f; }},
        {"octave", [](NoteList& l) { l.NoteAt(1).octave = 1; }},
        {"alteration", [](NoteList& l) { l.NoteAt(0).semi = -1; }},
        {"count", [](NoteList& l) { l.notes.RemoveAt(0); }},
    };
    for (const Case& c : unequal) {
        // A fresh copy for each case keeps one change from hiding the next.
        NoteList spoiled(b);
        c.spoil(spoiled);
        EXPECT_TRUE(a != spoiled) << c.name;
    }
    NoteList longer(b);
    // Rhythm covers lengths as well as starts: only the first note's length changes, from 256 to
    // 1, and the rhythms differ.
    longer.NoteAt(0).len = 1;
    EXPECT_FALSE(a.HasSameRhythm(longer));
    NoteList otherPitch(b);
    // The note value plays no part in the rhythm comparison.
    otherPitch.NoteAt(0).note = 1;
    EXPECT_TRUE(a.HasSameRhythm(otherPitch));
}

TEST(NoteList, PerNoteEdits)
{
    // Shift marks a note with length -1 instead of taking it out, and PurgeRemoved drops it later.
    // Moved by -100, a note at 50 of 30 ticks would end at -20 and is marked; one of 80 ticks
    // would end at 30 and is cut to 0..30. In the halving case 61 lies 0.5 above 60 and rounds up
    // to 61, while 59 lies 0.5 below and rounds up to 60. Reverse places a note at length - start
    // - len: 1024 - 512 - 128 = 384. Invert takes lowest + highest - note: 60 + 67 - 62 = 65.
    NoteListEdit cases[] = {
        {"shift before 0: nothing left is marked, the rest cut to start at 0",
            MakeNoteList(1024, {{50, 30, 60}, {50, 80, 62}}), [](NoteList& l) { l.Shift(-100); },
            {{-50, -1, 60}, {0, 30, 62}}},
        {"shift onto the length keeps the note, past it marks it",
            MakeNoteList(1024, {{924, 10, 60}, {925, 10, 62}}), [](NoteList& l) { l.Shift(100); },
            {{1024, 10, 60}, {1025, -1, 62}}},
        {"sort and update: every note lasts until the next onset",
            MakeNoteList(1024, {{256, 1, 64}, {0, 2, 60}, {0, 3, 62}}), [](NoteList& l) { l.SortAndUpdate(); },
            {{0, 256, 60}, {0, 256, 62}, {256, 768, 64}}},
        {"scale intervals by half around 60, halves rounding up",
            MakeNoteList(1024, {{0, 1, 61}, {1, 1, 62}, {2, 1, 59}}), [](NoteList& l) { l.ScaleIntervals(0.5f, 60); },
            {{0, 1, 61}, {1, 1, 61}, {2, 1, 60}}},
        {"scale intervals around the first note", MakeNoteList(1024, {{0, 1, 10}, {1, 1, 14}, {2, 1, 7}}),
            [](NoteList& l) { l.ScaleIntervals(2.0f, NoteList::kNoNote); }, {{0, 1, 10}, {1, 1, 18}, {2, 1, 4}}},
        {"scale intervals saturates", MakeNoteList(1024, {{0, 1, 0}, {1, 1, 2000000000}}),
            [](NoteList& l) { l.ScaleIntervals(4.0f, 0); }, {{0, 1, 0}, {1, 1, INT32_MAX}}},
        {"purge drops marked notes and empty entries, keeping order",
            MakeNoteList(1024, {{0, -1, 60}, {5, 1, 61}, {6, 1, NoteList::kNoNote}, {3, 0, 62}}),
            [](NoteList& l) { l.PurgeRemoved(); }, {{5, 1, 61}, {3, 0, 62}}},
        {"remove beyond length", MakeNoteList(512, {{512, 1, 60}, {511, 9, 61}, {0, 1, 62}}),
            [](NoteList& l) { l.RemoveBeyondLength(); }, {{511, 9, 61}, {0, 1, 62}}},
        {"reverse mirrors and sorts", MakeNoteList(1024, {{0, 256, 60}, {512, 128, 62}}),
            [](NoteList& l) { l.Reverse(); }, {{384, 128, 62}, {768, 256, 60}}},
        {"transpose moves empty entries too", MakeNoteList(1024, {{0, 1, 60}, {1, 1, NoteList::kNoNote}}),
            [](NoteList& l) { l.Transpose(2); }, {{0, 1, 62}, {1, 1, NoteList::kNoNote + 2}}},
        {"invert between lowest and highest", MakeNoteList(1024, {{0, 1, 60}, {1, 1, 67}, {2, 1, 62}}),
            [](NoteList& l) { l.Invert(nullptr, nullptr); }, {{0, 1, 67}, {1, 1, 60}, {2, 1, 65}}},
        {"limit lengths", MakeNoteList(1024, {{0, 300, 60}, {1, 20, 61}}), [](NoteList& l) { l.LimitLengths(100); },
            {{0, 100, 60}, {1, 20, 61}}},
    };
    // Runs each edit on its own list and compares position, length and note value in list order,
    // so the order an edit leaves behind is checked too.
    ExpectEdits(cases);
}

// Mirroring a pitch has to turn its octave and alteration around as well, or the note would keep
// an offset in the old direction.
TEST(NoteList, InversionNegatesOctaveAndAlteration)
{
    NoteList list = MakeNoteList(1024, {{0, 1, 2}, {1, 1, 5}});
    list.NoteAt(0).octave = 1;
    list.NoteAt(1).semi = -1;
    int32 lowest = 0;
    int32 highest = 0;
    list.Invert(&lowest, &highest);
    // The outputs are the extremes, here 2 and 5; the mirroring swaps these two values, so they
    // hold both before and after.
    EXPECT_EQ(lowest, 2);
    EXPECT_EQ(highest, 5);
    EXPECT_EQ(list.NoteAt(0).octave, -1);
    EXPECT_EQ(list.NoteAt(1).semi, 1);
    // The two arguments act as a sum from which the note is taken: the first note is 5 after the
    // inversion above, and 0 + 10 - 5 is 5 again. Its octave is negated a second time and returns
    // to 1.
    list.InvertAround(0, 10);
    EXPECT_EQ(list.NoteAt(0).note, 5);
    EXPECT_EQ(list.NoteAt(0).octave, 1);
}

TEST(NoteList, OnsetQueries)
{
    // Onsets at 0 (two notes), 256 (an empty entry only) and 512, in a list of 1024.
    NoteList list = MakeNoteList(1024, {{512, 64, 64}, {0, 100, 60}, {256, 10, NoteList::kNoNote}, {0, 50, 62}});
    // The empty entry counts as an onset here, unlike in the sounding queries further down.
    EXPECT_EQ(list.CountOnsets(), 3);
    EXPECT_EQ(list.GetOnsetDuration(0), 256);
    // The last onset lasts until the list's length, 1024 - 512, and not just for the 64 ticks of
    // its note.
    EXPECT_EQ(list.GetOnsetDuration(2), 512);
    // An index past the last onset answers 0 instead of failing.
    EXPECT_EQ(list.GetOnsetDuration(3), 0);
    EXPECT_EQ(list.GetOnsetPosition(2), 512);
    TArray<NoteList::Note> onset;
    int32 position = -1;
    // Returns the onset's duration, while the notes and the position come back through the
    // arguments.
    EXPECT_EQ(list.CopyOnsetNotes(0, onset, &position), 256);
    EXPECT_EQ(position, 0);
    ASSERT_EQ(onset.Count(), 2);
    EXPECT_EQ(onset[0].note, 60) << "notes at one position keep their order";
    EXPECT_EQ(onset[1].note, 62);
    TArray<NoteList::Note*> pointers = list.GetOnsetNotes(1);
    ASSERT_EQ(pointers.Count(), 1);
    // The pointers lead to the list's own notes, so writing through them changes the list. Index 2
    // is the empty entry, after the two notes at 0.
    EXPECT_EQ(pointers[0], &list.NoteAt(2));

    // Sounding onsets skip the empty entry at 256: the second one is at 512.
    EXPECT_EQ(list.GetSoundingOnsetPosition(1, 0), 512);
    EXPECT_EQ(list.GetSoundingOnsetDuration(1, 0), 512);
    EXPECT_EQ(list.GetSoundingOnsetNotes(1, 0).Count(), 1);
    // The second argument is the shortest duration that counts. An empty entry is skipped as an
    // onset, yet it still ends the onset before it, which is why the first lasts 256 and not 512.
    EXPECT_EQ(list.GetSoundingOnsetPosition(0, 300), 512) << "the first onset lasts only 256";
    position = -1;
    // There are only two sounding onsets, so index 2 finds none: the duration is 0 and the
    // position is reset. The note array may be null when only the times are wanted.
    EXPECT_EQ(list.GetSoundingOnset(2, 0, nullptr, &position), 0);
    EXPECT_EQ(position, 0);

    EXPECT_EQ(list.GetLongestGap(), 512);
    EXPECT_EQ(list.GetLastPosition(), 512);
    // The end of the last note, 512 + 64, not the length of the list.
    EXPECT_EQ(list.GetLastNoteEnd(), 576);
    EXPECT_EQ(list.GetIndicesStartingAt(0).Count(), 2);
    EXPECT_EQ(list.GetNotesEndingAt(576).Count(), 1);
    // Gives note values, not indices: of the two notes at 0, the one of 50 ticks has value 62.
    TArray<int32> values = list.GetValuesEndingAt(50);
    ASSERT_EQ(values.Count(), 1);
    EXPECT_EQ(values[0], 62);
}

TEST(NoteList, CountLongOnsets)
{
    struct Case {
        const char* name;
        NoteList list;
        int32 minimum;
        int32 expected;
    };
    // An onset counts when the distance to the next one, or to the list's length for the last, is
    // at least the minimum. The second case shows the limit is inclusive: distances of 256, 256
    // and 512 all pass a minimum of 256. In the third, 128 falls short and the tail of 896 passes.
    Case cases[] = {
        {"an empty entry first is not counted", MakeNoteList(512, {{0, 1, NoteList::kNoNote}, {256, 1, 60}}), 0, 1},
        {"gaps of 256 and the tail", MakeNoteList(1024, {{0, 1, 60}, {256, 1, 60}, {512, 1, 60}}), 256, 3},
        {"only the tail is long enough", MakeNoteList(1024, {{0, 1, 60}, {128, 1, 60}}), 512, 1},
        {"an empty last entry adds no tail", MakeNoteList(1024, {{0, 1, 60}, {256, 1, NoteList::kNoNote}}), 0, 1},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.list.CountLongOnsets(c.minimum), c.expected) << c.name;
}

// The state passed in is only read, so the same state gives the same velocities on each call. A
// caller wanting fresh values must advance the state itself.
TEST(NoteList, RandomizeVelocitiesDrawsFromACopy)
{
    rnd_context state{0x1234, 0x5678};
    const rnd_context before = state;
    NoteList first = MakeNoteList(1024, {{0, 1, 60}, {1, 1, 61}, {2, 1, 62}});
    NoteList second(first);
    first.RandomizeVelocities(0.5f, 0.4f, &state);
    second.RandomizeVelocities(0.5f, 0.4f, &state);
    EXPECT_EQ(state.s0, before.s0);
    EXPECT_EQ(state.s1, before.s1);
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_EQ(first.NoteAt(i).velo, second.NoteAt(i).velo);
        // The second argument is the full width of the range: 0.5 with a width of 0.4 allows 0.3
        // to 0.7.
        EXPECT_GE(first.NoteAt(i).velo, 0.3f);
        EXPECT_LE(first.NoteAt(i).velo, 0.7f);
    }
    // Guards against drawing one value and giving it to every note.
    EXPECT_NE(first.NoteAt(0).velo, first.NoteAt(1).velo);

    const rnd_context global{0xABCDEF, 0x13579};
    SetGlobalRandomState(&global);
    // Without a state argument the process-wide one serves as the source and is likewise left
    // where it was.
    first.RandomizeVelocities(0.5f, 1.0f, nullptr);
    rnd_context after;
    CopyGlobalRandomState(&after);
    EXPECT_EQ(after.s0, global.s0) << "the process-wide state does not advance";
    EXPECT_EQ(after.s1, global.s1);
}

TEST(NoteList, NumberAndDeselect)
{
    NoteList list = MakeNoteList(1024, {{0, 1, 60}, {1, 1, 61}});
    list.NoteAt(0).flags = NoteList::kSelectedFlag | NoteList::kFixedFlag;
    // Ids follow the list order from 0, so the second note gets 1.
    list.NumberNotes();
    list.DeselectAll();
    EXPECT_EQ(list.NoteAt(1).id, 1);
    // Only the selection bit is cleared; other flags on the same note survive.
    EXPECT_EQ(list.NoteAt(0).flags, NoteList::kFixedFlag);
}

TEST(NoteListChunk, RoundTripKeepsEveryField)
{
    NoteList list = MakeNoteList(1536, {{0, 256, 3}, {256, 128, -2}});
    list.NoteAt(0).octave = -1;
    list.NoteAt(0).semi = 1;
    list.NoteAt(1).velo = 0.25f;
    list.NoteAt(1).id = 7;
    list.NoteAt(1).flags = NoteList::kFixedFlag;
    PBuffer writer;
    list.Write(writer);
    // The reader sees just the bytes written, so the size and end position below are those of the
    // chunk itself.
    WrittenBytes chunk(writer);
    PBuffer& buffer = chunk.reader;
    // A header of four 32-bit fields, then eight 32-bit fields for each note: 80 bytes in all.
    EXPECT_EQ(buffer.Size(), 16 + 32 * 2);
    // The tag is stored low byte first, so its letters appear reversed in the buffer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), 4), "tsLN");
    NoteList read(5);
    // A note and a length already present show that reading replaces the contents and does not
    // append to them.
    read.AddNote(NoteList::Note{});
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(buffer.Position(), buffer.Size());
    EXPECT_EQ(read.length, 1536);
    ASSERT_EQ(read.CountNotes(), 2);
    EXPECT_TRUE(read == list);
    // These fields are checked one by one as well, because the comparison above ignores id and
    // flags.
    EXPECT_EQ(read.NoteAt(0).octave, -1);
    EXPECT_EQ(read.NoteAt(0).semi, 1);
    EXPECT_EQ(read.NoteAt(1).id, 7);
    EXPECT_EQ(read.NoteAt(1).flags, NoteList::kFixedFlag);
}

// The older layout has six 32-bit fields for each note. Reading must step by 24 bytes and set
// octave and alteration to 0.
TEST(NoteListChunk, VersionOneHasNoOctaveOrAlteration)
{
    PBuffer buffer;
    buffer.AddUInt32(NoteList::kChunkTag).AddInt32(1).AddInt32(1024).AddInt32(2);
    for (int32 i = 0; i < 2; ++i)
        buffer.AddInt32(i * 256).AddInt32(100).AddInt32(60 + i).AddFloat(0.5f).AddInt32(i).AddInt32(0);
    // Stands for the chunk that follows: stepping by the newer 32 bytes would run over this tag.
    buffer.AddUInt32('Next');
    WrittenBytes chunk(buffer);
    NoteList list;
    ASSERT_EQ(list.Read(chunk.reader), 0);
    EXPECT_EQ(Times(list), (NoteTimes{{0, 100, 60}, {256, 100, 61}}));
    EXPECT_EQ(list.NoteAt(1).octave, 0);
    EXPECT_EQ(list.NoteAt(1).semi, 0);
    EXPECT_EQ(list.NoteAt(1).velo, 0.5f);
    uint32 next = 0;
    chunk.reader.ReadUInt32(next);
    EXPECT_EQ(next, uint32('Next')) << "the reader stops after 24 bytes a note";
}

TEST(NoteListChunk, RefusedChunksLeaveTheListAlone)
{
    struct Case {
        const char* name;
        uint32 tag;
        int32 version;
        int32 count;
        int32 extraBytes;
    };
    // The huge count must be checked without 32-bit overflow: 2^30 notes of 32 bytes make 2^35,
    // which would wrap to 0 and seem to fit. In the last case two notes need 48 bytes and only 24
    // follow the header.
    const Case cases[] = {
        {"another chunk's tag", 'Mcrv', 2, 0, 0},
        {"version 3", NoteList::kChunkTag, 3, 0, 0},
        {"version 0", NoteList::kChunkTag, 0, 0, 0},
        {"a count of 2^30 in 40 bytes", NoteList::kChunkTag, 2, 1 << 30, 24},
        {"a version-1 count one note too many", NoteList::kChunkTag, 1, 2, 24},
    };
    for (const Case& c : cases) {
        PBuffer buffer;
        // The stored length differs from the list's 768, so a reader that took over the header
        // before refusing the chunk would be noticed.
        buffer.AddUInt32(c.tag).AddInt32(c.version).AddInt32(4096).AddInt32(c.count);
        for (int32 i = 0; i < c.extraBytes; ++i)
            buffer.AddUInt8(1);
        WrittenBytes chunk(buffer);
        NoteList list = MakeNoteList(768, {{0, 256, 60}});
        EXPECT_EQ(list.Read(chunk.reader), -1) << c.name;
        EXPECT_EQ(list.length, 768) << c.name;
        EXPECT_EQ(Times(list), (NoteTimes{{0, 256, 60}})) << c.name;
    }
}

// Neither case is an error: a count below 0 and a missing count both read as no notes, with a
// result of 0. Unlike a refused chunk, these do replace the list's contents.
TEST(NoteListChunk, NegativeCountAndCutChunk)
{
    PBuffer negative;
    negative.AddUInt32(NoteList::kChunkTag).AddInt32(2).AddInt32(512).AddInt32(-3);
    WrittenBytes negativeChunk(negative);
    NoteList list = MakeNoteList(768, {{0, 256, 60}});
    EXPECT_EQ(list.Read(negativeChunk.reader), 0);
    EXPECT_EQ(list.CountNotes(), 0);
    EXPECT_EQ(list.length, 512);

    // The chunk's own header ends the buffer: no note, length read as stored.
    PBuffer cut;
    // Tag, version and length are there but the count is not. The length 256 differs from the 512
    // read before, so it must come from this chunk.
    cut.AddUInt32(NoteList::kChunkTag).AddInt32(2).AddInt32(256);
    WrittenBytes cutChunk(cut);
    EXPECT_EQ(list.Read(cutChunk.reader), 0);
    EXPECT_EQ(list.CountNotes(), 0);
    EXPECT_EQ(list.length, 256);
}

TEST(NoteList, DumpShowsEveryNote)
{
    NoteList list = MakeNoteList(512, {{256, 128, 62}});
    list.NoteAt(0).octave = 1;
    const PString text = list.Dump();
    // Ticks are shown in hex and, in brackets, divided by 256: 0x200 is 2.000 and 0x80 is 0.500.
    // Searching for parts leaves the surrounding text free to change.
    EXPECT_NE(std::string(text.String()).find("length=0x200 (2.000)  notecount=1\n"), std::string::npos);
    EXPECT_NE(std::string(text.String()).find(
                  "  pos=0x100 (1.000)  len=0x80 (0.500)  note=62  velo=1.000  octave=1  semi=0  id=0  flags=0\n"),
        std::string::npos);
}
