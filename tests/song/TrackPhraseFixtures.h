// Small songs with tracks and placed phrases for the phrase-list, placement and mirroring
// tests, and a test application that catches what the track posts to it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Semaphore.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"
#include "ui/PApplication.h"

// A song of one part of the given length (4/4 unless told), laid out.
inline void ShapeSong(Song& song, int32 length, Signature signature = Signature{4, 4})
{
    song.AppendPart(length, nullptr);
    song.GetRootFragment()->timeSignature = signature;
    song.UpdateTree();
}

inline Track* AddPlainTrack(Song& song, int32 kind = Track::kKindInstrument)
{
    auto* track = new Track(kind, 0, nullptr, &song, false);
    song.AppendTrack(track);
    return track;
}

// A phrase put straight into the list (no validation), in list order.
inline PhraseInstance* PutPhrase(Track& track, int32 position, int32 length, uint32 flags = 0)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->SetLength(length);
    phrase->position = position;
    phrase->def.flags = flags;
    phrase->track = &track;
    track.phrases.Add(phrase);
    return phrase;
}

// A root-position chord note (index 0) at each beat of a phrase put straight into the list.
inline PhraseInstance* ChordRootPhrase(Track& track, int32 position, int32 length)
{
    PhraseInstance* phrase = PutPhrase(track, position, length);
    phrase->def.length = length;
    for (int32 tick = 0; tick < length; tick += 256) {
        PhraseNoteEvent event;
        event.Init(tick, 128, 0, 0, 0, 0);
        phrase->def.notes.AppendEvent(event);
    }
    phrase->def.notes.len = length;
    return phrase;
}

inline std::vector<int32> PositionsOf(const Track& track)
{
    std::vector<int32> positions;
    for (PhraseInstance* phrase : track.phrases)
        positions.push_back(phrase->GetPosition());
    return positions;
}

// The 'Alrt' texts the application receives; Drain returns once everything posted before it
// has arrived.
class AlertCatcher {
public:
    AlertCatcher() : application("application/x-vnd-plimo-test", false)
    {
        application.SetNoSave(true);
        application.AddHandler('Alrt', &AlertCatcher::record, this);
        application.AddHandler('drnd', &AlertCatcher::drained, this);
        application.Run();
    }
    ~AlertCatcher() { application.Quit(); }

    std::vector<std::string> Drain()
    {
        application.PostWhat('drnd');
        done.Acquire();
        std::lock_guard<std::mutex> locker(mutex);
        return texts;
    }

private:
    static bool record(void* data, PMessage* message)
    {
        auto* catcher = static_cast<AlertCatcher*>(data);
        PString text;
        message->FindString("msg", &text);
        std::lock_guard<std::mutex> locker(catcher->mutex);
        catcher->texts.emplace_back(text.String());
        return true;
    }
    static bool drained(void* data, PMessage*)
    {
        static_cast<AlertCatcher*>(data)->done.Release(1);
        return true;
    }

    PApplication application;
    std::mutex mutex;
    std::vector<std::string> texts;
    Semaphore done;
};
