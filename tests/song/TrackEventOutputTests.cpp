// Track: the events a track hands to the player: the selected articulation at the song's
// start, the phrases' notes of a range (rendering first when the range meets the dirty one),
// the sounding-note counts, and audio blocks through the renderer hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/notes/TFMIDIEventList.h"
#include "music/phrases/AudioPhraseRenderer.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// "status note value @tick+length" of every event.
std::vector<std::string> eventsOf(const TFMIDIEventList& list)
{
    std::vector<std::string> events;
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const TFMIDIEvent* event = list.EventAt(i);
        // The longest text, with eight hex digits and four numbers of eleven characters, takes 57
        // characters and the ending null, so nothing is cut off.
        char text[64];
        snprintf(text, sizeof text, "%02X %d %d @%d+%d", event->status, event->data1, event->data2, event->tick,
            int(event->length));
        events.emplace_back(text);
    }
    return events;
}

PhraseInstance* absolutePhrase(Track& track, int32 position, int32 note)
{
    // Gives a phrase of 512 ticks holding one note at its start, 128 ticks long. The pointer is
    // returned so that a test can edit the phrase after it is placed.
    PhraseInstance* phrase = PutPhrase(track, position, 512);
    phrase->def.length = 512;
    PhraseNoteEvent event;
    event.Set(0, 128, note, 100);
    // The expected events carry 127, this level, and not the 100 passed to Set above.
    event.level = 127;
    event.expr = 1.0f;
    phrase->def.notes.AppendEvent(event);
    phrase->def.notes.len = 512;
    return phrase;
}

class OutputSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShapeSong(song, 2048);
        track = AddPlainTrack(song);
        // An id chosen by the test, so that the trackId of the events can be checked against it.
        track->id = 7;
    }

    Song song;
    Track* track = nullptr;
    // Reused for one render after another without being emptied here. The exact comparisons hold
    // only because a render replaces the earlier contents.
    TFMIDIEventList list;
};

} // namespace

TEST_F(OutputSong, TheArticulationPlaysOnlyFromTheSongsStart)
{
    struct Case {
        const char* what;
        // Four bytes in one number. 0x7F247F01 reads from the top as velocity 127, key 36,
        // controller value 127 and controller 1, which gives "90 36 127", "B0 1 127" and "80 36
        // 127" 32 ticks later. A velocity byte of 0xFF drops the two key events, a value byte of
        // 0xFF drops the controller event, and -1, with 0xFF in each byte, gives no events.
        int32 articulation;
        int32 from;
        std::vector<std::string> events;
    } cases[] = {
        {"key switch and controller", int32(0x7F240000u | (127 << 8) | 1), 0,
            {"90 36 127 @0+32", "B0 1 127 @0+0", "80 36 127 @32+0"}},
        {"from a later tick", int32(0x7F240000u | (127 << 8) | 1), 256, {}},
        {"no controller value", int32(0x7F240000u | (0xFF << 8) | 1), 0, {"90 36 127 @0+32", "80 36 127 @32+0"}},
        {"no key-switch velocity", int32(0xFF240000u | (64 << 8) | 7), 0, {"B0 7 64 @0+0"}},
        {"none", -1, 0, {}},
    };
    for (const Case& c : cases) {
        track->articulationEvent = c.articulation;
        track->RenderMIDIEvents(c.from, 2048, &list, false);
        EXPECT_EQ(eventsOf(list), c.events) << c.what;
        for (int32 i = 0; i < list.CountEvents(); ++i)
            EXPECT_EQ(list.EventAt(i)->trackId, 7) << c.what;
    }
}

TEST_F(OutputSong, ARangeRendersFirstWhenItMeetsTheDirtyRange)
{
    absolutePhrase(*track, 0, 60);
    PhraseInstance* later = absolutePhrase(*track, 1024, 64);
    // Marks the track dirty as a whole, so the next call has to render before it can collect
    // events.
    track->InvalidateAll(false);
    track->RenderMIDIEvents(0, 2048, &list, false);
    EXPECT_FALSE(track->dirty);
    const std::vector<std::string> both
        = {"90 60 127 @0+128", "80 60 127 @128+0", "90 64 127 @1024+128", "80 64 127 @1152+0"};
    EXPECT_EQ(eventsOf(list), both);
    track->RenderMIDIEvents(0, 2048, &list, false);
    EXPECT_EQ(eventsOf(list), both) << "an unchanged track gives the same events again";

    // A direct write to the note's fields does not mark the track. The InvalidateRange call below
    // is what makes the new pitch reach the rendered events.
    later->def.notes.events[0].note_source = 65;
    later->def.notes.events[0].note_index = 65;
    track->InvalidateRange(1024, 1536, false);
    // Ticks 0 to 512 lie wholly before the dirty 1024 to 1536, so the flag has to survive this
    // call.
    track->RenderMIDIEvents(0, 512, &list, false);
    EXPECT_TRUE(track->dirty) << "a range apart from the dirty one renders nothing";
    // From equal to to is the single tick: it meets the dirty range.
    track->RenderMIDIEvents(1024, 1024, &list, false);
    EXPECT_FALSE(track->dirty);
    // The note-on at 1024 lies inside 1000 to 1100 and the note-off at 1152 does not, so a single
    // event comes back. Its 65 shows that the edit was rendered.
    track->RenderMIDIEvents(1000, 1100, &list, false);
    EXPECT_EQ(eventsOf(list), (std::vector<std::string>{"90 65 127 @1024+128"}));

    // Only the second phrase is selected, so note 60 of the first one must be missing from the
    // list.
    later->selected = 1;
    track->RenderSelectedMIDIEvents(0, 2048, &list);
    EXPECT_EQ(eventsOf(list), (std::vector<std::string>{"90 65 127 @1024+128", "80 65 127 @1152+0"}));
}

TEST_F(OutputSong, SoundingNotesCountWithinTheirBounds)
{
    // The count stays at 0 and does not go below it, so a stray note-off cannot upset a later
    // note-on.
    track->SetNoteSounding(60, false);
    EXPECT_EQ(track->soundingNotes[60], 0) << "the off of a silent note";
    // 130 note-ons reach the top of 127 and the last three are not remembered: one note-off then
    // leaves 126, not 129.
    for (int32 i = 0; i < 130; ++i)
        track->SetNoteSounding(61, true);
    EXPECT_EQ(track->soundingNotes[61], 127) << "a further note-on keeps the count at its top";
    track->SetNoteSounding(61, false);
    EXPECT_EQ(track->soundingNotes[61], 126);
    track->SetNoteSounding(40, true);
    // 128 and -1 lie just outside the note range and are ignored, so only two notes are collected
    // below.
    track->SetNoteSounding(128, true);
    track->SetNoteSounding(-1, true);
    TArray<int16> sounding;
    track->CollectSoundingNotes(sounding);
    ASSERT_EQ(sounding.Count(), 2);
    // The notes come out by number, not by time: 40 is first although 61 was sounded earlier.
    EXPECT_EQ(sounding[0], 40);
    EXPECT_EQ(sounding[1], 61);
    track->ResetNoteMaps();
    TArray<int16> afterReset;
    track->CollectSoundingNotes(afterReset);
    EXPECT_EQ(afterReset.Count(), 0);
    // The reset also puts 0xFF into the event list's note map, not only zeros into the sounding
    // counts.
    EXPECT_EQ(track->eventLists[0].noteMap[0], 0xFF);
}

namespace {

// Holds what the checks compare. The two buffer arguments of the hook are left out.
struct MixCall {
    const PhraseDef* definition;
    int64 offset;
    float startGain;
    float endGain;
};
// Global because the hook is a plain function without an argument for the caller's own data, so it
// has nowhere else to write.
std::vector<MixCall> gMixes;

void recordMix(const PhraseDef* definition, int64 offset, float*, int32, float startGain, float endGain, float* left,
    float* right)
{
    // The values written through the last two pointers, 0.5 and 0.25, come back in the checks as
    // the track's levels.
    gMixes.push_back({definition, offset, startGain, endGain});
    *left = 0.5f;
    *right = 0.25f;
}

} // namespace

TEST_F(OutputSong, AudioBlocksMixThePhrasesTheyMeet)
{
    Track* audio = AddPlainTrack(song, Track::kKindAudio);
    // With no controllers on the track, the gains expected below are simply the volume of 0.5.
    audio->controllers.MakeEmpty();
    audio->volume = 0.5f;
    PhraseInstance* phrase = PutPhrase(*audio, 1024, 512);
    SetAudioPhraseRenderer(recordMix);
    // Blocks are placed in samples while phrases are placed in ticks, so the phrase start is
    // converted once and the blocks are set relative to it.
    const int64 start = song.TickToSample(1024);
    std::vector<float> block(2 * 256);
    gMixes.clear();
    // A level from earlier, higher than the 0.5 the hook reports, to show that a block cannot
    // lower it.
    audio->levels[0] = 0.75f;
    // The block covers 256 samples and so ends 744 samples before the phrase: the hook must not be
    // called and the levels must not change.
    audio->RenderAudioBlock(start - 1000, block.data(), 256);
    EXPECT_TRUE(gMixes.empty()) << "a block before the phrase";
    EXPECT_EQ(audio->levels[0].load(), 0.75f);
    EXPECT_EQ(audio->levels[1].load(), 0.0f);

    // This block runs from 100 samples before the phrase to 156 after its start. The hook is told
    // offset -100, negative because the block begins first.
    audio->RenderAudioBlock(start - 100, block.data(), 256);
    // Unset before the first ASSERT, which leaves the test when it fails and would otherwise leave
    // the hook installed for the tests that follow.
    SetAudioPhraseRenderer(nullptr);
    ASSERT_EQ(gMixes.size(), 1u);
    EXPECT_EQ(gMixes[0].definition, &phrase->def);
    EXPECT_EQ(gMixes[0].offset, -100);
    EXPECT_EQ(gMixes[0].startGain, 0.5f);
    EXPECT_EQ(gMixes[0].endGain, 0.5f);
    EXPECT_EQ(audio->levels[0].load(), 0.75f) << "the levels keep their maximum";
    EXPECT_EQ(audio->levels[1].load(), 0.25f);
}
