// The previews' handles and the stop count that tells a good handle from an old one.
#include "browser/AudioPreviews.h"

#include <mutex>

namespace {

std::mutex gLock;
// Starts above the 0 of an empty Ticket.
uint64 gGeneration = 1; // guarded by gLock; raised by every stop

// Call with gLock held, as it reads gGeneration.
bool isCurrent(const AudioPreviews::Ticket& ticket)
{
    return ticket.sound != nullptr && ticket.generation == gGeneration;
}

} // namespace

AudioPreviews::Ticket AudioPreviews::Start(AudioPlayer& player, const char* path, float start, bool loop,
    AudioPlayer::EndCallback endFunction)
{
    std::lock_guard<std::mutex> locker(gLock);
    player.StopAll();
    // Raised before the ticket is built, so the new ticket carries the new count: the first Start
    // moves 1 to 2 and hands out 2, and the next stop makes it 3, which outdates that ticket.
    gGeneration++;
    return Ticket{player.Play(path, start, loop, std::move(endFunction)), gGeneration};
}

void AudioPreviews::StopAll(AudioPlayer& player)
{
    std::lock_guard<std::mutex> locker(gLock);
    player.StopAll();
    gGeneration++;
}

bool AudioPreviews::IsPlaying(AudioPlayer& player, const Ticket& ticket)
{
    std::lock_guard<std::mutex> locker(gLock);
    // The ticket check must come first: it short-circuits, so an outdated pointer never reaches
    // the player.
    return isCurrent(ticket) && player.IsPlaying(ticket.sound);
}

void AudioPreviews::SetLooping(AudioPlayer& player, const Ticket& ticket, bool loop)
{
    std::lock_guard<std::mutex> locker(gLock);
    if (isCurrent(ticket) && player.IsPlaying(ticket.sound))
        player.SetLooping(ticket.sound, loop);
}

void AudioPreviews::Release(AudioPlayer& player, Ticket& ticket)
{
    std::lock_guard<std::mutex> locker(gLock);
    // An outdated ticket is only emptied; a second Release finds a null sound and does nothing.
    if (isCurrent(ticket))
        player.ReleaseSound(ticket.sound);
    ticket = Ticket{};
}
