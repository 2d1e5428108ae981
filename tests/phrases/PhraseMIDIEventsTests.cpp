// A placed phrase's rendered notes as MIDI events: velocities, ranges, articulations and key
// switches, muting and the attribute word.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// tick, length, status, data1, data2
using Sent = std::tuple<int32, int64, int32, int32, int32>;

// The pitch goes into both the note and note_rendered, so no harmony has to be rendered first.
// Expected velocities follow from expr; the 100 handed to the constructor shows up as no note's
// velocity.
PhraseNoteEvent renderedNote(int32 start, int32 length, int16 note, float expression)
{
    PhraseNoteEvent event(start, length, note, 100);
    event.note_rendered = note;
    event.expr = expression;
    return event;
}

// Tuples let a test compare a whole list at once, count and order included. trackId and attributes
// are left out, so a test of those has to read the list itself.
std::vector<Sent> sent(const TFMIDIEventList& list)
{
    std::vector<Sent> out;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const TFMIDIEvent* e = list.EventAt(i);
        out.emplace_back(e->tick, e->length, e->status, e->data1, e->data2);
    }
    return out;
}

// Each call fills a fresh list, so a phrase can be rendered again without events of an earlier
// call mixing in.
std::vector<Sent> render(PhraseInstance& phrase, int32 from, int32 to)
{
    TFMIDIEventList list;
    phrase.RenderMIDIEvents(from, to, &list);
    return sent(list);
}

} // namespace

// Each end of a note is held against the range on its own. A note-on keeps its full length even
// when that runs past the range: 300 + 300 ends at 600, beyond 512, so no note-off follows.
TEST(PhraseMIDIEvents, NotesOfARange)
{
    struct Case {
        const char* what;
        // Song ticks, like from and to, while the notes' starts count from the phrase: at 1024, a
        // note at 0 of length 10 ends at 1034.
        int32 position;
        std::vector<PhraseNoteEvent> notes;
        int32 from;
        int32 to;
        std::vector<Sent> expected;
    };
    // Velocity is expression times 127 with the fraction dropped: 0.5 gives 63.5, so 63; 0.005
    // gives 0.635, so 0, and then neither event is sent. In the case with starts 0, 600 and 200,
    // the note at 200 lies inside the range but is never reached, because the walk ends at 600:
    // notes have to be in order of start.
    const std::vector<Case> cases = {
        {"expression 0.5 is velocity 63 on and off", 0, {renderedNote(0, 100, 60, 0.5f)}, 0, 1000,
            {{0, 100, 0x90, 60, 63}, {100, 0, 0x80, 60, 63}}},
        {"expression 0.005 sounds nothing", 0, {renderedNote(0, 100, 60, 0.005f)}, 0, 1000, {}},
        {"a note begun before the range only ends in it", 0, {renderedNote(0, 300, 62, 1.0f)}, 256, 512,
            {{300, 0, 0x80, 62, 127}}},
        {"a note ending after the range only begins in it", 0, {renderedNote(300, 300, 62, 1.0f)}, 256, 512,
            {{300, 300, 0x90, 62, 127}}},
        {"one tick: note-offs but no note-ons", 0, {renderedNote(50, 50, 64, 1.0f), renderedNote(100, 0, 60, 1.0f)},
            100, 101, {{100, 0, 0x80, 64, 127}, {100, 0, 0x80, 60, 127}}},
        {"placed: ticks of the song", 1024, {renderedNote(0, 10, 60, 1.0f)}, 1024, 2048,
            {{1024, 10, 0x90, 60, 127}, {1034, 0, 0x80, 60, 127}}},
        {"stops at the first note at or after the range's end", 0,
            {renderedNote(0, 10, 60, 1.0f), renderedNote(600, 10, 61, 1.0f), renderedNote(200, 10, 62, 1.0f)}, 0, 500,
            {{0, 10, 0x90, 60, 127}, {10, 0, 0x80, 60, 127}}},
        {"a silent note and one above 127 are skipped", 0,
            {renderedNote(0, 10, -1000, 1.0f), renderedNote(0, 10, 130, 1.0f)}, 0, 500, {}},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.position = c.position;
        for (const PhraseNoteEvent& event : c.notes)
            phrase.workingNotes.AppendEvent(event);
        EXPECT_EQ(render(phrase, c.from, c.to), c.expected) << c.what;
    }
}

// A quotient such as 1/127 is rounded in float, so dropping the fraction of the product could come
// out one level low. Hence the check of all 127 levels.
TEST(PhraseMIDIEvents, EveryVelocityThroughLevelOver127ComesBack)
{
    for (int32 level = 1; level <= 127; ++level) {
        PhraseInstance phrase(nullptr);
        phrase.workingNotes.AppendEvent(renderedNote(0, 10, 60, float(level) / 127.0f));
        const std::vector<Sent> events = render(phrase, 0, 100);
        // Ends the test on a wrong count, since the next lines index both events.
        ASSERT_EQ(events.size(), 2u) << level;
        EXPECT_EQ(std::get<4>(events[0]), level);
        EXPECT_EQ(std::get<4>(events[1]), level);
    }
    PhraseInstance loud(nullptr);
    // 3.0 times 127 would be 381, far above what a MIDI data byte can hold.
    loud.workingNotes.AppendEvent(renderedNote(0, 10, 60, 3.0f));
    EXPECT_EQ(std::get<4>(render(loud, 0, 100)[0]), 127) << "clamped";
}

// The articulation word holds four bytes, lowest first: controller value, controller number, key
// switch velocity, key switch note. The first word below is therefore 0x18640105.
TEST(PhraseMIDIEvents, ArticulationsAndKeySwitches)
{
    // Controller value 5 on controller 1, key switch 24 at velocity 100.
    const uint32 keySwitchAndController = 5u | 1u << 8 | 100u << 16 | 24u << 24;
    const uint32 keySwitchOnly = 5u | 200u << 8 | 100u << 16 | 24u << 24;
    struct Case {
        const char* what;
        uint32 instanceWord;
        int32 eventWord;
        std::vector<Sent> expected;
    };
    // A key switch lasts 32 ticks and ends with velocity 0. At a shared tick it comes first, then
    // the controller, then the note it prepares. Events are merged by tick, so the note-off at 10
    // precedes the key switch's at 32; the second note's own switch runs from 64 to 96.
    const std::vector<Case> cases = {
        {"the instance's key switch and controller before the first note only", keySwitchAndController, -1,
            {{0, 32, 0x90, 24, 100}, {0, 0, 0xB0, 1, 5}, {0, 10, 0x90, 60, 127}, {10, 0, 0x80, 60, 127},
                {32, 0, 0x80, 24, 0}, {64, 10, 0x90, 62, 127}, {74, 0, 0x80, 62, 127}}},
        {"a controller number of 128 and up sends no controller", keySwitchOnly, -1,
            {{0, 32, 0x90, 24, 100}, {0, 10, 0x90, 60, 127}, {10, 0, 0x80, 60, 127}, {32, 0, 0x80, 24, 0},
                {64, 10, 0x90, 62, 127}, {74, 0, 0x80, 62, 127}}},
        {"-1 sends nothing", 0xFFFFFFFF, -1,
            {{0, 10, 0x90, 60, 127}, {10, 0, 0x80, 60, 127}, {64, 10, 0x90, 62, 127}, {74, 0, 0x80, 62, 127}}},
        {"each note's own articulation", 0xFFFFFFFF, int32(keySwitchOnly),
            {{0, 32, 0x90, 24, 100}, {0, 10, 0x90, 60, 127}, {10, 0, 0x80, 60, 127}, {32, 0, 0x80, 24, 0},
                {64, 32, 0x90, 24, 100}, {64, 10, 0x90, 62, 127}, {74, 0, 0x80, 62, 127}, {96, 0, 0x80, 24, 0}}},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.articulation = c.instanceWord;
        // Taken by value because the elements of an initializer list are const and the
        // articulation is still to be set.
        for (PhraseNoteEvent event : {renderedNote(0, 10, 60, 1.0f), renderedNote(64, 10, 62, 1.0f)}) {
            event.articulation_bytes = c.eventWord;
            phrase.workingNotes.AppendEvent(event);
        }
        EXPECT_EQ(render(phrase, 0, 1000), c.expected) << c.what;
    }
}

TEST(PhraseMIDIEvents, TrackIdAttributesAndMuting)
{
    Song song;
    auto* track = new Track(Track::kKindInstrument, 7, nullptr, &song, false);
    song.AppendTrack(track);
    PhraseInstance phrase(nullptr);
    phrase.track = track;
    PhraseNoteEvent event = renderedNote(0, 10, 60, 1.0f);
    // These four fields make up the attribute word, lowest byte first: 2, 1, 3 and 0xFF give
    // 0xFF030102.
    event.note_class = 2;
    event.class_index = 1;
    event.interval_degree = 3;
    event.interval_accidental = 0xFF;
    phrase.workingNotes.AppendEvent(event);
    phrase.def.curves = std::make_unique<MIDICCCurveSet>();
    MIDICCCurve* volume = phrase.def.curves->AddCurve(7, -1, false, -1);
    volume->InsertPoint(0, 0.5f, 0, 0, false);
    volume->InsertPoint(100, 1.0f, 0, 0, false);

    TFMIDIEventList list;
    // Called directly, as render() would drop the track id and the attributes checked below.
    phrase.RenderMIDIEvents(0, 1000, &list);
    int32 notes = 0;
    int32 controllers = 0;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const TFMIDIEvent* e = list.EventAt(i);
        if (e->status == 0x90 || e->status == 0x80) {
            ++notes;
            EXPECT_EQ(e->trackId, 7);
            EXPECT_EQ(uint32(e->attributes), 0xFF030102u);
        } else {
            ++controllers;
        }
    }
    EXPECT_EQ(notes, 2);
    EXPECT_GT(controllers, 0) << "the definition's curve";

    // The same phrase has just sent notes and curve events, so an empty list can only come from
    // the muting.
    phrase.muted = 1;
    EXPECT_TRUE(render(phrase, 0, 1000).empty()) << "muted: neither notes nor curves";
}
