// Track, as far as the song needs it yet: shown names of templates and ghosts, the channel of
// a percussion preset, a shared instrument taken over, and the dirty range.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Track, ShownNames)
{
    struct Case {
        const char* name;
        int32 channel;
        bool ghost;
        const char* shown;
    };
    const Case cases[] = {
        {"{preset}", 0, false, "Channel 1"},
        {"{preset}", 20, false, "Ch 21 (Bus 2 Ch 5)"},
        {"{preset}", 0, true, "['ghst'] Channel 1"},
        {"Bass {ch}", 15, false, "Bass 16"},
        {"Bass", 3, false, "Bass"},
        {"Bass", 3, true, "['ghst'] Bass"},
    };
    Track source(Track::kKindInstrument, 1, nullptr, nullptr, false);
    for (const Case& c : cases) {
        Track track(Track::kKindInstrument, 2, nullptr, nullptr, false);
        track.SetName(c.name);
        track.channel = c.channel;
        track.ghostOf = c.ghost ? &source : nullptr;
        EXPECT_STREQ(track.GetChannelName()->String(), c.shown) << c.name << " on " << c.channel;
        EXPECT_STREQ(track.GetName()->String(), c.name);
    }
}

TEST(Track, InstrumentAssignment)
{
    Track bare(Track::kKindInstrument, 1, nullptr, nullptr, false);
    EXPECT_EQ(bare.channel, 0);
    EXPECT_TRUE(bare.needsChannel) << "no instrument yet: the first one picks the channel";

    Instrument drums;
    drums.name = "Standard Kit";
    drums.function = Track::kPercussionFunction;
    Track percussion(Track::kKindPercussion, 2, &drums, nullptr, false);
    EXPECT_EQ(percussion.channel, 9);
    EXPECT_FALSE(percussion.needsChannel);
    EXPECT_STREQ(percussion.GetName()->String(), "Standard Kit");
    EXPECT_EQ(percussion.GetInstrument()->Channel(), 9) << "the instrument reads the track's channel";

    drums.file = "kit.sf2";
    drums.kind = Instrument::kKindSoundfont;
    Track fromFile(Track::kKindPercussion, 3, &drums, nullptr, false);
    EXPECT_EQ(fromFile.channel, 0) << "only a MIDI preset without a file goes to channel 9";

    // Shared and nothing to load: taken over as it is, its channel and port with it.
    int32 sharedChannel = 5;
    int32 sharedPort = 2;
    Instrument midi;
    midi.name = "Organ";
    midi.SetChannelReference(&sharedChannel);
    midi.SetPortReference(&sharedPort);
    Track shared(Track::kKindInstrument, 4, &midi, nullptr, true);
    EXPECT_TRUE(shared.sharedInstrument);
    EXPECT_EQ(shared.channel, 5);
    EXPECT_EQ(shared.midiPort, 2);
    EXPECT_STREQ(shared.GetInstrument()->name.String(), "Organ");
    // A soundfont preset that is not loaded is assigned instead.
    Instrument unloaded;
    unloaded.kind = Instrument::kKindSoundfont;
    Track notShared(Track::kKindInstrument, 5, &unloaded, nullptr, true);
    EXPECT_FALSE(notShared.sharedInstrument);
    EXPECT_FALSE(notShared.needsChannel);
}

TEST(Track, DirtyRange)
{
    struct Step {
        int32 from, to;
        bool full;
        int32 dirtyFrom, dirtyTo;
        bool fullAfter;
    };
    const Step steps[] = {
        {100, 300, false, 100, 300, false},
        // Inside the range: nothing changes, a full rebuild asked for included.
        {150, 200, true, 100, 300, false},
        {50, 200, true, 50, 300, true},
        {250, 900, false, 50, 900, true},
    };
    Track track(Track::kKindInstrument, 1, nullptr, nullptr, false);
    EXPECT_FALSE(track.dirty);
    for (const Step& step : steps) {
        track.InvalidateRange(step.from, step.to, step.full);
        EXPECT_TRUE(track.dirty);
        EXPECT_EQ(track.dirtyFrom, step.dirtyFrom) << step.from << "-" << step.to;
        EXPECT_EQ(track.dirtyTo, step.dirtyTo) << step.from << "-" << step.to;
        EXPECT_EQ(track.fullRebuild, step.fullAfter) << step.from << "-" << step.to;
    }
}

} // namespace
