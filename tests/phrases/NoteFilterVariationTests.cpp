// The note-description variations: "Show/Hide Non-Existent Chord Notes" and "Extract Notes", on
// a placed phrase and over a track.
#include <gtest/gtest.h>

#include <vector>

#include "VariationFixtures.h"
#include "music/phrases/variations/NoteFilterVariations.h"

namespace {

// Checks two variations that work on how notes are described. One sets or clears NOTE_NO_WRAP on
// the notes of a phrase, and its results are read back as flags; the other removes notes that none
// of its four pass values names, and its results are read back as the starts that remain. Small
// builders make bass and semitone notes next to the shared fixtures' chord, scale and absolute
// ones. Both variations run on single phrases and over a track with two phrases.
PhraseNoteEvent BassNote(int32 start, int32 index)
{
    PhraseNoteEvent event;
    event.InitEmpty(start, 64);
    event.flags = NOTE_BASS;
    event.note_index = int8(index);
    return event;
}

PhraseNoteEvent SemitoneNote(int32 start)
{
    PhraseNoteEvent event;
    event.InitEmpty(start, 64);
    event.flags = NOTE_SEMITONE;
    // The index equals one of the pass values in the semitone case below, so a comparison by bare
    // index alone would wrongly keep the note.
    event.note_index = 3;
    return event;
}

std::vector<uint32> flagsOf(const PhraseNoteList& notes)
{
    std::vector<uint32> flags;
    for (const PhraseNoteEvent& event : notes.events)
        flags.push_back(event.flags);
    return flags;
}

} // namespace

TEST(ShowHideChordNotesVariation, SetsOrClearsTheFlagAlone)
{
    // Covers a note that already has the flag, as well as ones with selected, locked or other
    // bits, which must survive. The flag is changed on chord, absolute and scale notes alike.
    const std::vector<uint32> mixed = {NOTE_CHORD, NOTE_CHORD | NOTE_NO_WRAP | NOTE_SELECTED, NOTE_ABSOLUTE | 0x10,
        NOTE_SCALE | NOTE_LOCKED};
    std::vector<PhraseNoteEvent> notes;
    for (uint32 flags : mixed) {
        // Spaces the notes 64 ticks apart, so that list order, which flagsOf relies on, is settled
        // by the starts.
        PhraseNoteEvent event = ChordNoteAt(int32(notes.size()) * 64, 0);
        event.flags = flags;
        notes.push_back(event);
    }
    auto showHide = Defined(InitializeShowHideChordNotes);
    auto phrase = PhraseWith(notes, 1024);
    showHide->SetParamValue(0, 1);
    showHide->Apply(phrase.get(), nullptr);
    std::vector<uint32> hidden;
    for (uint32 flags : mixed)
        hidden.push_back(flags | NOTE_NO_WRAP);
    EXPECT_EQ(flagsOf(phrase->workingNotes), hidden) << "Hide";

    showHide->SetParamValue(0, 0);
    showHide->Apply(phrase.get(), nullptr);
    std::vector<uint32> shown;
    // Show clears the flag and doesn't bring back an earlier state: the second note had
    // NOTE_NO_WRAP from the beginning and ends without it.
    for (uint32 flags : mixed)
        shown.push_back(flags & ~NOTE_NO_WRAP);
    EXPECT_EQ(flagsOf(phrase->workingNotes), shown) << "Show";

    VariationSong song;
    PhraseInstance* first = song.Place(0, 1024, {ChordNoteAt(0, 3)});
    PhraseInstance* second = song.Place(1024, 1024, {ChordNoteAt(0, 4)});
    showHide->SetParamValue(0, 1);
    song.ApplyInRange(*showHide, 0, 4096);
    EXPECT_EQ(first->workingNotes.events[0].flags, NOTE_CHORD | NOTE_NO_WRAP) << "over a track";
    EXPECT_EQ(second->workingNotes.events[0].flags, NOTE_CHORD | NOTE_NO_WRAP) << "over a track";
}

TEST(ExtractNotesVariation, KeepsOnlyTheNotesPassed)
{
    struct Case {
        const char* what;
        std::vector<float> passValues; // empty: the defaults
        std::vector<PhraseNoteEvent> notes;
        std::vector<int32> kept; // starts
    };
    // One number names both kind and index: 60 passes the absolute note 60, 128 the bass at
    // whatever index, 130 + d scale degree d, 150 + c chord note c. So 133 passes degree 3 and 141
    // degree 11, while 150 passes chord note 0 but not degree 0. A slot at -1 passes nothing.
    const std::vector<Case> cases = {
        {"the defaults pass chord notes 0 and 2", {}, {ChordNoteAt(0, 0), ChordNoteAt(64, 1), ChordNoteAt(128, 2)}, {0, 128}},
        {"an absolute 60 passed", {60, -1, -1, -1}, {NoteAt(0, 64, 60), NoteAt(64, 64, 61)}, {0}},
        {"an absolute 60 with the defaults", {}, {NoteAt(0, 64, 60)}, {}},
        {"the bass passes with 128, whatever its index", {128, -1, -1, -1}, {BassNote(0, 0), BassNote(64, 5)},
            {0, 64}},
        {"the bass without 128", {}, {BassNote(0, 0)}, {}},
        {"scale degrees from 130", {130, 133, -1, -1}, {ScaleNoteAt(0, 0), ScaleNoteAt(64, 1), ScaleNoteAt(128, 3)},
            {0, 128}},
        {"a scale degree past 11 never passes", {141, -1, -1, -1}, {ScaleNoteAt(0, 11), ScaleNoteAt(64, 12)}, {0}},
        {"a chord note past 9 never passes", {159, -1, -1, -1}, {ChordNoteAt(0, 9), ChordNoteAt(64, 10)}, {0}},
        {"a chord value does not pass a scale degree", {150, -1, -1, -1}, {ScaleNoteAt(0, 0), ChordNoteAt(64, 0)}, {64}},
        {"a semitone note always goes", {150, 130, 128, 3}, {SemitoneNote(0), ChordNoteAt(64, 0)}, {64}},
        {"all four -1 remove everything", {-1, -1, -1, -1},
            {ChordNoteAt(0, 0), ScaleNoteAt(64, 0), BassNote(128, 0), NoteAt(192, 64, 60)}, {}},
    };
    for (const Case& c : cases) {
        auto extract = Defined(InitializeExtractNotes);
        // An empty list sets no slot and leaves the defaults in force. The other cases give all
        // four values, so no default can let a note through unnoticed.
        for (int32 slot = 0; slot < int32(c.passValues.size()); slot++)
            extract->SetParamValue(slot, c.passValues[slot]);
        auto phrase = PhraseWith(c.notes, 1024);
        extract->Apply(phrase.get(), nullptr);
        // Starts within a case are distinct, so they are enough to tell which notes were kept.
        EXPECT_EQ(StartsOf(phrase->workingNotes), c.kept) << c.what;
    }
}

TEST(ExtractNotesVariation, OverATrackEachPhraseLosesItsOthers)
{
    VariationSong song;
    PhraseInstance* first = song.Place(0, 1024, {ChordNoteAt(0, 0), ChordNoteAt(64, 1)});
    PhraseInstance* second = song.Place(1024, 1024, {ChordNoteAt(0, 1), ChordNoteAt(64, 2)});
    auto extract = Defined(InitializeExtractNotes);
    song.ApplyInRange(*extract, 0, 4096);
    EXPECT_EQ(StartsOf(first->workingNotes), std::vector<int32>{0});
    // Starts count from the phrase's own beginning, so the kept chord note 2 reads 64 and not 1024
    // + 64.
    EXPECT_EQ(StartsOf(second->workingNotes), std::vector<int32>{64});
}
