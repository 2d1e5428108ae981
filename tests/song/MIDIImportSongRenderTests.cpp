// Songs from MIDI imports, rendered: every note of a many-note import comes out of the render
// as the record holds it, scaled to 256 ticks a quarter, sounding its own pitch, classed
// against the song's C major, and played by its track as a note-on and a note-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kDivision = 480;
constexpr int32 kTracks = 8;
constexpr int32 kChordsPerTrack = 800;

// The steps of C major by pitch class, -1 off the scale.
constexpr int32 kMajorStep[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};

// What a record's note becomes in its phrase, straight from the record.
struct ExpectedNote {
    int32 start;
    int32 length;
    int32 note;
    int32 velocity;
};

// Chords of one to four notes a grid step apart, each note shorter than the step, so no
// pitch of a track overlaps itself; the notes of a chord in any pitch order (a list in start
// order keeps it), and before the first and after the song's last tick notes the song
// leaves out.
MIDIImportTrack* randomRecord(std::mt19937& random, int32 index)
{
    auto* record = new MIDIImportTrack;
    record->name = "Part";
    record->channel = uint8(index == kTracks - 1 ? 9 : index);
    record->program = uint8(index * 9);
    record->notes.Add({-960, 240, 0x90, 60, 90});
    int64 tick = int64(random() % 3) * 120;
    for (int32 chord = 0; chord < kChordsPerTrack; ++chord) {
        const int32 step = 120 * int32(1 + random() % 4);
        std::vector<uint8> pitches;
        const int32 size = 1 + int32(random() % 4);
        while (int32(pitches.size()) < size) {
            const uint8 pitch = uint8(24 + random() % 84);
            if (std::find(pitches.begin(), pitches.end(), pitch) == pitches.end())
                pitches.push_back(pitch);
        }
        for (const uint8 pitch : pitches) {
            const int32 length = 60 + int32(random() % uint32(step - 60));
            record->notes.Add({tick, length, 0x90, pitch, uint8(1 + random() % 127)});
        }
        tick += step;
    }
    record->notes.Add({int64(1) << 40, 96, 0x90, 61, 100});
    return record;
}

std::vector<ExpectedNote> expectedNotesOf(const MIDIImportTrack& record)
{
    constexpr int64 kSongEnd = 0x7FFFFF;
    std::vector<ExpectedNote> notes;
    for (const MIDIImportNote& note : record.notes) {
        const int64 start = note.tick * 256 / kDivision;
        if (note.tick < 0 || start >= kSongEnd)
            continue;
        const int64 length = std::min<int64>(int64(note.length) * 256 / kDivision, kSongEnd - start);
        notes.push_back({int32(start), int32(length), note.note, note.velocity});
    }
    return notes;
}

// "tick on|off note velocity", sorted.
std::vector<std::string> playedTexts(const TFMIDIEventList& list)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const TFMIDIEvent* event = list.EventAt(i);
        // The short forms 0 and 1 are a note-on and a note-off too.
        const bool on = (event->status == 0x90 && event->data2 > 0) || event->status == 0;
        const bool off = event->status == 0x80 || event->status == 1 || (event->status == 0x90 && event->data2 == 0);
        if (!on && !off)
            continue;
        texts.push_back(std::to_string(event->tick) + (on ? " on " : " off ") + std::to_string(event->data1) + " "
            + std::to_string(on ? event->data2 : 0));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<std::string> expectedPlayedTexts(const std::vector<ExpectedNote>& notes)
{
    std::vector<std::string> texts;
    for (const ExpectedNote& note : notes) {
        texts.push_back(std::to_string(note.start) + " on " + std::to_string(note.note) + " "
            + std::to_string(note.velocity));
        texts.push_back(std::to_string(note.start + note.length) + " off " + std::to_string(note.note) + " 0");
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST(MIDIImportSongRender, EveryNoteOfAManyNoteImportRendersAsItsRecordHoldsIt)
{
    std::mt19937 random(101);
    MIDIFileImport import;
    import.division = kDivision;
    for (int32 index = 0; index < kTracks; ++index)
        import.tracks.Add(randomRecord(random, index));
    std::unique_ptr<Song> song(import.CreateSong(false));
    ASSERT_NE(song, nullptr);
    ASSERT_TRUE(song->RenderPhrases());
    ASSERT_EQ(song->CountTracks(), kTracks);

    for (int32 index = 0; index < kTracks; ++index) {
        const std::vector<ExpectedNote> expected = expectedNotesOf(*import.tracks.ItemAt(index));
        Track* track = song->GetTrack(index);
        ASSERT_EQ(track->phrases.Count(), 1);
        PhraseInstance* phrase = track->GetPhrase(0);
        for (const PhraseNoteList* list : {&phrase->GetPhraseDef()->notes, &phrase->workingNotes}) {
            const bool rendered = list == &phrase->workingNotes;
            const std::string which = "track " + std::to_string(index) + (rendered ? " rendered" : " defined");
            ASSERT_EQ(list->CountEvents(), int32(expected.size())) << which;
            for (int32 i = 0; i < list->CountEvents(); ++i) {
                const PhraseNoteEvent& event = list->events[i];
                const ExpectedNote& note = expected[size_t(i)];
                const std::string where = which + " event " + std::to_string(i);
                ASSERT_EQ(event.start, note.start) << where;
                ASSERT_EQ(event.length, note.length) << where;
                ASSERT_EQ(event.offset, 0) << where;
                ASSERT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_HAS_SOURCE) << where;
                ASSERT_EQ(event.note_index, note.note) << where;
                ASSERT_EQ(event.note_rendered, note.note) << where;
                ASSERT_EQ(event.note_source, note.note) << where;
                ASSERT_EQ(event.steps | event.semi | event.oct, 0) << where;
                ASSERT_EQ(event.level, note.velocity) << where;
                ASSERT_EQ(event.articulation_bytes, -1) << where;
                ASSERT_EQ(event.articulation2_bytes, -1) << where;
                ASSERT_EQ(event.curves, nullptr) << where;
                ASSERT_EQ(event.interval_degree | event.interval_accidental, 0) << where;
                if (!rendered) {
                    ASSERT_FLOAT_EQ(event.expr, 1.0f) << where;
                    ASSERT_EQ(event.note_class | event.class_index, 0) << where;
                    continue;
                }
                ASSERT_FLOAT_EQ(event.expr, float(note.velocity) / 127.0f) << where;
                const int32 step = kMajorStep[note.note % 12];
                ASSERT_EQ(event.note_class, step >= 0 ? 1 : 0) << where;
                ASSERT_EQ(event.class_index, step >= 0 ? step : note.note) << where;
            }
        }
        TFMIDIEventList played;
        track->RenderMIDIEvents(0, INT32_MAX, &played, false);
        EXPECT_EQ(playedTexts(played), expectedPlayedTexts(expected)) << "track " << index;
    }
}

} // namespace
