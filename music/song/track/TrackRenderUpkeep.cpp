// Track: whole-track render upkeep: phrases marked dirty, reset to or frozen into their
// notes, the forwarded marks cleared, and the names of the note-forwarding conditions.
#include "music/song/track/Track.h"

namespace {

// Applies one change to the notes of a whole track at a time. Marking, resetting and freezing pass
// over audio and folder tracks, and end by invalidating the track so that the change is picked up.
// Resetting a rendered guitar track goes through freezing first.
constexpr uint32 kForwardedMark = 0x1000000;

bool rendersNoPhrases(int32 kind)
{
    return kind == Track::kKindAudio || kind == Track::kKindFolder;
}

} // namespace

void Track::MarkAllPhrasesDirty(bool deferWhileLocked)
{
    // A guitar track is marked only while its guitar rendering is on.
    if (rendersNoPhrases(kind) || (kind == kKindGuitar && !guitarRendering))
        return;
    for (PhraseInstance* phrase : phrases)
        phrase->SetDirty(deferWhileLocked ? 1 : 0);
    InvalidateAll(true);
}

void Track::ResetPhrasesToDefinitions()
{
    if (rendersNoPhrases(kind))
        return;
    // Has to precede the copy below, which then works on what freezing left. FreezeAllPhrases
    // takes and releases the song's lock itself.
    if (kind == kKindGuitar && guitarRendering)
        FreezeAllPhrases(false);
    for (PhraseInstance* phrase : phrases)
        phrase->CopyDefinitionNotes();
    InvalidateAll(true);
}

void Track::FreezeAllPhrases(bool reexpress)
{
    if (rendersNoPhrases(kind) || !LockSong())
        return;
    for (PhraseInstance* phrase : phrases)
        phrase->FreezeRendered(reexpress);
    InvalidateAll(true);
    // Runs backwards because a removal shifts the items behind it: taking out index 2 leaves 0 and
    // 1 where they were.
    for (int32 i = controllers.Count() - 1; i >= 0; --i) {
        if (!controllers.ItemAt(i)->name.Equals("Expression"))
            controllers.RemoveItemAt(i);
    }
    controllersChanged = true;
    UnlockSong();
}

// Clears one bit and leaves the other flags, so 0x1000001 becomes 0x1. The result counts phrases,
// not changed notes.
int32 Track::ClearForwardedMarks()
{
    for (PhraseInstance* phrase : phrases) {
        for (PhraseNoteEvent& event : phrase->workingNotes.events)
            event.flags &= ~kForwardedMark;
    }
    return phrases.Count();
}

PString Track::GetRoutingConditionName(int32 kind)
{
    // The index is the condition's code, so the order is fixed and a null holds the place of a
    // code without a name.
    static const char* const kNames[] = {
        nullptr,
        "For notes below ... transpose up",
        "For notes above ... transpose down",
        "Forward notes below ... to track",
        "Forward notes above ... to track",
        "Forward note range to track",
        "Forward original chord notes to track",
        "Forward rendered chord notes to track",
        nullptr,
        nullptr,
        "Forward notes shorter than ... to track",
        "Forward notes longer than ... to track",
        "Forward notes between length ... to track",
        "Forward notes below velocity ... to track",
        "Forward notes above velocity ... to track",
        "Forward notes between velocity ... to track",
        "Forward specific pitches to track",
        "Forward polyphonic notes to track",
        "Forward monophonic notes to track",
        "Forward notes on strong beats to track",
        "Forward notes on weak beats to track",
    };
    // Only the low byte selects the name: 0x103 gives code 3, "Forward notes below ... to track",
    // and 8 falls through to "Unknown condition 8".
    const int32 code = kind & 0xFF;
    if (code < int32(sizeof(kNames) / sizeof(kNames[0])) && kNames[code] != nullptr)
        return PString(kNames[code]);
    return PString::Format("Unknown condition %d", int(code));
}
