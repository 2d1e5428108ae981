// Overlapping-note parts: groups of notes of equal pitch sounding at once in different
// phrases, their part bytes, and the sweep against the pair walk on random songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/phraseeditor/EventPartsOracle.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;

namespace {

uint8 partByte(PhraseInstance* phrase, int32 index, int32 slot = 0)
{
    return phrase->workingNotes.events[index].lanes[slot];
}

struct TrackSong {
    Song song;
    std::vector<Track*> tracks;
    PhraseEditorElement2 editor{nullptr, 0, 1};
    explicit TrackSong(int32 count)
    {
        for (int32 i = 0; i < count; ++i) {
            tracks.push_back(song.AddTrack(nullptr, false));
            editor.AddTrack(tracks.back());
        }
        editor.SetEventPartsMode(2);
    }
};

struct PlacedNote {
    int32 start;
    int32 length;
    int16 note;
    uint8 part; // the byte expected
};

TEST(EventParts, TwoTracksOnePhraseEach)
{
    struct Case {
        const char* what;
        int32 secondPosition;
        std::vector<PlacedNote> first, second;
    };
    const std::vector<Case> cases = {
        {"one note sounding in both", 0, {{0, 256, 60, 0x20}}, {{0, 256, 60, 0x21}, {512, 256, 62, 0}}},
        {"notes that only touch", 256, {{0, 256, 60, 0}}, {{0, 256, 60, 0}}},
        {"a note starting inside the other", 0, {{100, 256, 60, 0x20}}, {{0, 200, 60, 0x21}}},
        {"overlapping notes of one phrase share an index", 0, {{0, 512, 60, 0x20}},
            {{0, 256, 60, 0x21}, {128, 256, 60, 0x21}}},
        {"other pitches", 0, {{0, 256, 60, 0}}, {{0, 256, 61, 0}}},
        {"a note that does not sound", 0, {{0, 256, -1, 0}}, {{0, 256, -1, 0}}},
    };
    for (const Case& c : cases) {
        TrackSong f(2);
        PhraseInstance* first = PlacePhrase(*f.tracks[0], 0, 1024);
        PhraseInstance* second = PlacePhrase(*f.tracks[1], c.secondPosition, 1024);
        for (const PlacedNote& note : c.first)
            AddNote(first->workingNotes, note.start, note.length, note.note);
        for (const PlacedNote& note : c.second)
            AddNote(second->workingNotes, note.start, note.length, note.note);
        f.editor.UpdateEventParts();
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(partByte(first, int32(i)), c.first[i].part) << c.what << " first " << i;
        for (size_t i = 0; i < c.second.size(); ++i)
            EXPECT_EQ(partByte(second, int32(i)), c.second[i].part) << c.what << " second " << i;
        EXPECT_FALSE(f.editor.eventPartsDirty[0]) << c.what;
        EXPECT_TRUE(f.editor.eventPartsDirty[1]) << c.what;
    }
}

TEST(EventParts, AFortyDeepStackEntersThirtyOneNotes)
{
    TrackSong f(40);
    std::vector<PhraseInstance*> placed;
    for (Track* track : f.tracks) {
        placed.push_back(PlacePhrase(*track, 0, 1024));
        AddNote(placed.back()->workingNotes, 0, 256, 64);
    }
    f.editor.UpdateEventParts();
    for (int32 i = 0; i < 40; ++i) {
        // Sizes and indices past 15 are held at 15: a size nibble of 0 would read as no group.
        const uint8 expected = i < 31 ? uint8(0xF0 | std::min(i, 15)) : 0;
        EXPECT_EQ(partByte(placed[size_t(i)], 0), expected) << i;
    }
}

TEST(EventParts, ModeZeroRecomputesNothing)
{
    TrackSong f(2);
    PhraseInstance* first = PlacePhrase(*f.tracks[0], 0, 1024);
    PhraseInstance* second = PlacePhrase(*f.tracks[1], 0, 1024);
    AddNote(first->workingNotes, 0, 256, 60);
    AddNote(second->workingNotes, 0, 256, 60);
    first->workingNotes.events[0].lanes[0] = 0x77;
    f.editor.SetEventPartsMode(0);
    f.editor.UpdateEventParts();
    EXPECT_EQ(partByte(first, 0), 0x77);
    EXPECT_EQ(partByte(second, 0), 0);
    EXPECT_TRUE(f.editor.eventPartsDirty[0]);
}

TEST(EventParts, DisplayKindTwoNumbersMembersInOrder)
{
    PhraseEditorElement2 editor(nullptr, PhraseEditorElement2::kOptionSecondPartSlot, 2);
    editor.SetEventPartsMode(1);
    PhraseInstance* first = LoosePhrase(0, 1024);
    PhraseInstance* second = LoosePhrase(0, 1024);
    AddNote(first->baseNotes, 0, 512, 60);
    AddNote(first->baseNotes, 256, 512, 60);
    AddNote(second->baseNotes, 100, 100, 60);
    editor.AddPhrase(first);
    editor.AddPhrase(second);
    editor.UpdateEventParts();
    // Against the first phrase: its two notes overlap each other, then the second's joins.
    EXPECT_EQ(first->baseNotes.events[0].lanes[1], 0x30);
    EXPECT_EQ(first->baseNotes.events[1].lanes[1], 0x31);
    EXPECT_EQ(second->baseNotes.events[0].lanes[1], 0x32);
    EXPECT_EQ(first->baseNotes.events[0].lanes[0], 0);
    EXPECT_FALSE(editor.eventPartsDirty[1]);
    delete first;
    delete second;
}

// A random song for the property test: made twice from one seed, once for each side.
struct RandomSong {
    Song song;
    std::unique_ptr<PhraseEditorElement2> editor;
    std::vector<std::unique_ptr<PhraseInstance>> loose;

    RandomSong(uint32 seed, int32 kind, uint64 options)
    {
        std::mt19937 random(seed);
        std::mt19937 shuffler(seed);
        const auto pick = [&](int32 low, int32 high) { return std::uniform_int_distribution<int32>(low, high)(random); };
        editor = std::make_unique<PhraseEditorElement2>(nullptr, options, kind);
        editor->SetEventPartsMode(pick(1, 2));
        const int32 trackCount = pick(1, 16);
        const bool deep = pick(0, 3) == 0;
        // In kind 2 the own phrases sometimes lie on shown tracks too.
        const bool ownOnTracks = kind == 2 && pick(0, 2) == 0;
        for (int32 t = 0; t < trackCount; ++t) {
            Track* track = kind == 2 && !ownOnTracks ? nullptr : song.AddTrack(nullptr, false);
            int32 position = pick(0, 2) * 128;
            const int32 phraseCount = pick(1, 3);
            for (int32 p = 0; p < phraseCount; ++p) {
                const int32 length = pick(1, 4) * 256;
                PhraseInstance* phrase = nullptr;
                if (track != nullptr) {
                    phrase = PlacePhrase(*track, position, length);
                    if (ownOnTracks)
                        editor->AddPhrase(phrase);
                } else {
                    loose.emplace_back(LoosePhrase(position, length));
                    phrase = loose.back().get();
                    editor->AddPhrase(phrase);
                }
                PhraseNoteList& notes = kind == 2 ? phrase->baseNotes : phrase->workingNotes;
                const int32 noteCount = pick(0, deep ? 12 : 8);
                int32 start = 0;
                std::vector<std::tuple<int32, int32, int16>> added;
                for (int32 n = 0; n < noteCount; ++n) {
                    // Equal starts, touching notes, overlaps and stacks on a few pitches;
                    // now and then a note that does not sound, or one without length (it
                    // overlaps a note sounding through its start, and one starting with it
                    // only from that note's side).
                    switch (pick(0, 3)) {
                    case 0: break;
                    case 1: start += pick(0, 2) * 32; break;
                    default: start += pick(1, 64); break;
                    }
                    const int32 shape = pick(0, 9);
                    const int32 noteLength = shape == 0 ? 0 : shape <= 2 ? 32 : pick(1, 6) * 32;
                    const int16 note = pick(0, 15) == 0 ? -1 : int16(deep ? 60 : pick(60, 63));
                    added.emplace_back(start, noteLength, note);
                }
                // Every fifth song's lists are out of start order, as an edit leaves them.
                if (seed % 5 == 0)
                    std::shuffle(added.begin(), added.end(), shuffler);
                for (const auto& [noteStart, noteLength, note] : added)
                    AddNote(notes, noteStart, noteLength, note);
                position += length - pick(0, 2) * 128;
            }
            if (track != nullptr)
                editor->AddTrack(track);
        }
        // Every seventh song shows a track (in kind 2 an own phrase) a second time, as a
        // caller adding it again would: the walk then meets its notes twice.
        if (seed % 7 == 0) {
            if (kind == 2 && editor->phrases.Count() > 0)
                editor->AddPhrase(editor->phrases.ItemAt(pick(0, editor->phrases.Count() - 1)));
            else if (editor->tracks.Count() > 0)
                editor->AddTrack(editor->tracks.ItemAt(pick(0, editor->tracks.Count() - 1)));
        }
    }

    std::vector<uint8> partBytes()
    {
        std::vector<uint8> bytes;
        const auto add = [&](PhraseInstance* phrase) {
            for (PhraseNoteList* notes : {&phrase->workingNotes, &phrase->baseNotes}) {
                for (const PhraseNoteEvent& event : notes->events) {
                    bytes.push_back(event.lanes[0]);
                    bytes.push_back(event.lanes[1]);
                }
            }
        };
        for (PhraseInstance* phrase : editor->phrases)
            add(phrase);
        for (Track* track : editor->tracks) {
            for (PhraseInstance* phrase : track->phrases)
                add(phrase);
        }
        return bytes;
    }
};

TEST(EventParts, SweepGivesThePairWalksBytesOnRandomSongs)
{
    int32 grouped = 0;
    for (uint32 seed = 1; seed <= 600; ++seed) {
        const int32 kind = seed % 2 == 0 ? 2 : 1;
        const uint64 options = seed % 3 == 0 ? PhraseEditorElement2::kOptionSecondPartSlot : 0;
        RandomSong ours(seed, kind, options);
        RandomSong oracle(seed, kind, options);
        ours.editor->UpdateEventParts();
        ComputeEventPartsByPairs(*oracle.editor);
        const std::vector<uint8> expected = oracle.partBytes();
        ASSERT_EQ(ours.partBytes(), expected) << "seed " << seed;
        for (const uint8 byte : expected)
            grouped += byte != 0 ? 1 : 0;
    }
    // The songs do group notes, deep stacks among them.
    EXPECT_GT(grouped, 1000);
}

} // namespace
