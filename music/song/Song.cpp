// Song: construction, destruction, names, the lock and the song's identity.
#include "music/song/Song.h"

#include <atomic>

#include "core/PThread.h"
#include "core/SystemTime.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

SongGenerationSettings::SongGenerationSettings()
{
    generationScale.SetMajor();
}

Song::Song() : name("Composition"), composer("Composer Name"), songId(MakeTimeBasedId())
{
    rootFragment = new SongFragment;
    rootFragment->name = "Composition";
    rootFragment->song = this;
    rootFragment->colour = 0;
    defaultChord = DefaultSongChord();
    envelope.name = "Global Phrase Envelope";
    PhraseController::Param* segments = envelope.AddParam(-1);
    segments->label = "Envelope Segments";
    envelope.RemoveParamAutomation(0);
    envelope.SetParamCurveValue(0, 0, 72.0f);
}

Song::~Song()
{
    // From here on every other thread's Lock is refused at once; a holder finishes first.
    lock.SetBoundThread(CurrentThreadId());
    // Binding comes before this pair: in the reverse order another thread could take the lock
    // after the Unlock and still be using the tree while it is deleted.
    lock.Lock();
    lock.Unlock();
    delete rootFragment;
    rootFragment = nullptr;
    currentFragment = nullptr;
    DeleteAllTracks();
}

void Song::SetName(const char* text)
{
    name.SetTo(text);
    rootFragment->SetName(text);
}

void Song::SetComposer(const char* text)
{
    composer.SetTo(text);
}

bool Song::Lock()
{
    return lock.Lock();
}

bool Song::TryLock()
{
    return lock.TryLock();
}

void Song::Unlock()
{
    lock.Unlock();
}

void Song::RetireFragment(SongFragment* fragment)
{
    // Duplicates are not filtered, and the list owns its entries, so a node must be handed over
    // once.
    if (fragment != nullptr)
        retiredFragments.Add(fragment);
}

uint64 MakeTimeBasedId()
{
    static std::atomic<uint64> lastId{0};
    const int64 now = SystemTime();
    const uint64 seconds = uint64((now - kUnixEpochInSystemTime) / 1000000);
    // The low half wraps about every 4295 seconds, so a later reading within the same second can
    // give a smaller id; the loop then counts on from the last one.
    uint64 id = (seconds << 32) | (uint64(now) & 0xFFFFFFFFULL);
    uint64 previous = lastId.load();
    for (;;) {
        const uint64 next = id > previous ? id : previous + 1;
        // A failed exchange loads the current value into previous, so next is worked out afresh.
        // With id 100 and previous 100, this thread tries 101; if another stored 101 first, it
        // tries 102.
        if (lastId.compare_exchange_weak(previous, next))
            return next;
    }
}
