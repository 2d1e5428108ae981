// Song: questions over all tracks (selection, marks, phrases, outputs, plug-in instances) and
// small upkeep over them (soundfonts, a re-render, audio levels).
#include <algorithm>

#include "music/databases/Record2.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Most of these functions walk the track list in order and either stop at the first track that
// settles the question or collect into the caller's list, which is emptied first. The phrase
// membership checks and the level decay take the song's lock and give up when they do not get it.
// Measuring lines brings the tree up to date first, as it reads lengths the layout writes.
constexpr float kLevelDecay = 0.8f;

} // namespace

Track* Song::GetSelectedTrack(int32 n) const
{
    int32 seen = 0;
    for (Track* track : tracks) {
        // The counter moves only on selected tracks, so n is a zero-based place among them: with
        // tracks 1 and 4 selected, n = 1 gives track 4.
        if (track->IsSelected() && seen++ == n)
            return track;
    }
    return nullptr;
}

int32 Song::DeselectAllTracks()
{
    // Deselecting means switching MIDI thru off; copying and pasting a track call this before
    // switching it on for the new one.
    for (Track* track : tracks)
        track->SetMidiThru(false);
    return CountTracks();
}

int32 Song::CountMarkedTracks() const
{
    int32 count = 0;
    for (const Track* track : tracks)
        count += track->IsMarked() ? 1 : 0;
    return count;
}

PhraseInstance* Song::FindPhraseById(int32 id) const
{
    for (const Track* track : tracks) {
        if (PhraseInstance* phrase = track->FindPhraseById(id))
            return phrase;
    }
    return nullptr;
}

bool Song::ContainsPhrase(const PhraseInstance* phrase)
{
    PMutexLocker locker(lock);
    // A failed lock gives the same answer as a phrase that was not found.
    if (!locker.IsLocked())
        return false;
    return std::any_of(tracks.begin(), tracks.end(), [phrase](const Track* track) { return track->HasPhrase(phrase); });
}

bool Song::IsInAnyPhrasePool(const void* item)
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked() || item == nullptr)
        return false;
    for (const Track* track : tracks) {
        for (const PhraseInstance* phrase : track->generationPhrases) {
            // Only addresses are compared and the item is never read through, so a pointer of
            // unknown type can be asked about.
            if (phrase == item)
                return true;
        }
        for (const PhraseDef* definition : track->generationDefs) {
            if (definition == item)
                return true;
        }
        for (const PhraseController* controller : track->generationControllers) {
            if (controller == item)
                return true;
        }
    }
    return false;
}

bool Song::IsMidiOnly()
{
    for (Track* track : tracks) {
        if (track->GetKind() == Track::kKindAudio)
            return false;
        // Folders and the metronome do not count, so a song holding nothing else is MIDI only. The
        // tempo map chooses its time unit by the opposite of this test, so the two must change
        // together.
        if (track->GetKind() == Track::kKindFolder || track->IsMetronome())
            continue;
        if (track->GetInstrument()->kind != Instrument::kKindMIDI)
            return false;
    }
    return true;
}

int32 Song::CollectMidiPorts(TArray<int32>& out)
{
    out.SetCount(0);
    for (Track* track : tracks) {
        if (track->GetInstrument()->kind != Instrument::kKindMIDI)
            continue;
        bool listed = false;
        for (int32 i = 0; i < out.Count() && !listed; ++i)
            listed = out[i] == track->midiPort;
        if (!listed)
            out.Add(track->midiPort);
    }
    // The result is the number of tracks, not of ports found; the ports are counted in the list.
    return CountTracks();
}

int32 Song::ListSharedPluginInstances(TObjectList<SharedPluginInstance*>& out)
{
    out.MakeEmpty();
    for (Track* track : tracks) {
        const Instrument* instrument = track->GetInstrument();
        void* instance = instrument->GetPluginData();
        if (instance == nullptr)
            continue;
        const char* trackName = track->GetChannelName()->String();
        SharedPluginInstance* entry = nullptr;
        for (SharedPluginInstance* listed : out) {
            if (listed->instance == instance)
                entry = listed;
        }
        if (entry != nullptr) {
            // At most three tracks are named: the first when the entry is made, two more while the
            // count is 1 and 2. Five tracks on one instance give three names and a count of 5.
            if (entry->count <= 2)
                entry->text.Append(PString::Format(", '%s'", trackName).String());
            ++entry->count;
            continue;
        }
        auto* added = new SharedPluginInstance;
        added->name = instrument->record != nullptr ? instrument->record->name : instrument->name;
        added->text = PString::Format("%s (existing instance used in '%s'", added->name.String(), trackName);
        added->instance = instance;
        added->count = 1;
        out.Add(added);
    }
    return CountTracks();
}

void Song::UnloadSoundfonts()
{
    for (Track* track : tracks)
        track->GetInstrument()->UnloadSoundfont();
}

void Song::RerenderAllTracks()
{
    for (Track* track : tracks) {
        track->DeselectAllPhrases();
        track->RenderPhrases(0, kWholeSong, false);
    }
}

void Song::DecayAudioLevels()
{
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    for (Track* track : tracks) {
        if (track->GetKind() != Track::kKindAudio)
            continue;
        // Each call keeps 80 percent, so 1.0 falls to 0.8, 0.64 and 0.512; the speed of the fall
        // depends on how often this is called.
        for (std::atomic<float>& level : track->levels)
            level.store(level.load() * kLevelDecay);
    }
}

int32 Song::GetLongestLineLength()
{
    // Line lengths are sums written by the layout, so pending changes are applied before
    // measuring.
    UpdateTree();
    int32 longest = 0;
    for (int32 p = 0; p < rootFragment->CountChildren(); ++p) {
        const SongFragment* part = rootFragment->ChildAt(p);
        for (int32 l = 0; l < part->CountChildren(); ++l)
            longest = std::max(longest, part->ChildAt(l)->length);
    }
    return longest;
}
