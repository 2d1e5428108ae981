// Track threads: a player thread reads mute, solo, channel, volume, levels and the event lists
// while the window thread toggles them and refills the lists; two threads name tracks at once;
// the render thread reads the rebuild callback while another sets it. Run under the thread
// sanitizer.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "music/song/Song.h"
#include "tests/instruments/RecordingOutput.h"

namespace {

TEST(TrackThreads, PlayerReadsWhileTheWindowTogglesMuteChannelAndEvents)
{
    RecordingOutput output;
    Song song;
    Instrument soundfont;
    soundfont.kind = Instrument::kKindSoundfont;
    for (int32 i = 0; i < 4; ++i)
        song.AddTrack(i % 2 == 0 ? &soundfont : nullptr, false);
    song.AddAudioTrack();
    std::atomic<bool> done{false};
    std::atomic<int64> eventsPlayed{0};
    std::atomic<int64> rounds{0};

    std::thread player([&] {
        while (!done.load()) {
            for (Track* track : song.tracks) {
                if (track->IsEffectivelyMuted() || track->GetChannel() < 0)
                    continue;
                float left = 0, right = 0;
                track->GetLevels(&left, &right);
                if (track->GetKind() == Track::kKindAudio)
                    track->levels[0] = track->GetVolume();
                TFMIDIEventList* list = track->GetEventList();
                // A failed Lock leaves nothing to release, so the track is skipped. Once it
                // succeeds, the count and the EventAt indexes must stay under the same lock: the
                // window thread may call Clear in between, and an index checked against the old
                // count would then point past the end.
                if (!list->Lock())
                    continue;
                int64 notes = 0;
                for (int32 i = 0; i < list->CountEvents(); ++i)
                    notes += list->EventAt(i)->status == 0x90 ? 1 : 0;
                list->Unlock();
                eventsPlayed += notes;
            }
            ++rounds;
        }
    });

    for (int32 round = 0; round < 2000; ++round) {
        Track* track = song.GetTrack(round % song.CountTracks());
        track->SetMute(round % 3 == 0);
        track->SetSolo(round % 7 == 0, nullptr);
        // Channels run from 0 to 19, so numbers above 15 are covered too, and never a negative
        // one, which the player would skip.
        track->SetChannel(round % 20);
        track->SetVolume(float(round % 10) / 10.0f);
        track->SetMuteState(round % 3);
        TFMIDIEventList* list = track->GetEventList();
        if (round % 5 == 0)
            list->Clear();
        list->AddEvent(round, 64, 0x90, 100, uint8(round % 128), TFMIDIEvent::kDefaultAttributes, track->GetId());
        if (round % 50 == 0)
            song.InvalidateTracks(0, Song::kWholeSong, false);
        float left = 0, right = 0;
        song.GetTrack(song.CountTracks() - 1)->GetLevels(&left, &right);
    }
    // The player has gone round at least once after the last change.
    const int64 seen = rounds.load();
    // A pass already under way when seen was read may have visited some tracks before the last
    // change, so one more count is not enough. With seen at 7, pass 8 may be that old one, while
    // pass 9 starts after every change.
    while (rounds.load() < seen + 2)
        std::this_thread::yield();
    done = true;
    player.join();
    // Guards against a run in which the player skipped every track or found only empty lists.
    EXPECT_GT(eventsPlayed.load(), 0);
}

TEST(TrackThreads, TwoThreadsNameTracksAtOnce)
{
    Song song;
    for (int32 i = 0; i < 8; ++i) {
        Track* track = song.AddTrack(nullptr, false);
        track->SetName(i % 2 == 0 ? "{preset}" : "Lead {ch}");
        track->SetChannel(i * 5);
    }
    std::atomic<int32> wrong{0};
    // Each thread asks only for its own half of the tracks, so a wrong name points to state that
    // the naming calls share, not to two threads working on one track.
    auto nameHalf = [&](int32 first) {
        for (int32 round = 0; round < 3000; ++round) {
            for (int32 i = first; i < 8; i += 2) {
                Track* track = song.GetTrack(i);
                const int32 channel = i * 5;
                // Track 4 has channel 20 and gives "Ch 21 (Bus 2 Ch 5)": 20 / 16 + 1 is 2 and 20 %
                // 16 + 1 is 5. Track 2 has channel 10 and gives "Channel 11".
                const std::string expected = i % 2 == 0
                    ? (channel <= 15 ? "Channel " + std::to_string(channel + 1)
                                     : "Ch " + std::to_string(channel + 1) + " (Bus " + std::to_string(channel / 16 + 1)
                                + " Ch " + std::to_string(channel % 16 + 1) + ")")
                    : "Lead " + std::to_string(channel + 1);
                if (expected != track->GetChannelName()->String())
                    ++wrong;
            }
        }
    };
    std::thread odd(nameHalf, 1);
    nameHalf(0);
    odd.join();
    EXPECT_EQ(wrong.load(), 0);
}

struct Pair {
    int32 tag;
};
Pair sFirst{1};
Pair sSecond{2};

void firstFunction(int32, int32, Track*, void*) {}
void secondFunction(int32, int32, Track*, void*) {}

TEST(TrackThreads, RebuildCallbackIsReadAsAPair)
{
    std::atomic<bool> done{false};
    std::atomic<int32> mismatched{0};
    std::atomic<int64> reads{0};
    std::thread render([&] {
        while (!done.load()) {
            const Track::RebuildCallback callback = Track::GetRebuildCallback();
            if (callback.function == nullptr)
                continue;
            const Pair* data = static_cast<const Pair*>(callback.userData);
            // Counts a torn pair: firstFunction with tag 2, or another function with tag 1.
            if ((callback.function == firstFunction) != (data->tag == 1))
                ++mismatched;
            ++reads;
        }
    });
    // The loop ends only when both limits are met, so a render thread that starts late still gets
    // its 1000 reads while the callback keeps changing.
    for (int32 i = 0; i < 20000 || reads.load() < 1000; ++i) {
        if (i % 2 == 0)
            Track::SetRebuildCallback(firstFunction, &sFirst);
        else
            Track::SetRebuildCallback(secondFunction, &sSecond);
    }
    done = true;
    render.join();
    // The callback is static and would outlive this test, so it is cleared once the reader has
    // been joined.
    Track::SetRebuildCallback(nullptr, nullptr);
    EXPECT_EQ(mismatched.load(), 0);
}

} // namespace
