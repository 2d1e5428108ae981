// Track: note forwarding: rules that fold the track's rendered notes into a range by octaves
// or copy the notes passing a test into a "Forwarded" phrase of another track, one per source
// track, refilled on every render of the source.
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Set in the flags of a source note once a rule has copied it. The phrase mark below has the same
// value but sits in def.flags, so the two never meet in one word.
constexpr uint32 kForwardedEvent = 0x1000000;
constexpr uint32 kForwardedPhrase = 0x1000000;
constexpr uint32 kOriginalChordNote = 0x1;
constexpr uint8 kChordNoteClass = 2;
// Starts this close count as one chord: a sixteenth (64 ticks) divided by 4.
constexpr int32 kPolyphonyTolerance = 16;
constexpr int32 kWholeNoteTicks = 1024;
constexpr int32 kQuarterTicks = 256;

bool isForwarded(const PhraseInstance* phrase)
{
    return (phrase->def.flags & kForwardedPhrase) != 0;
}

// Gives 0 without a song or a root fragment; a forwarded phrase then gets length 0.
int32 songLength(const Song* song)
{
    const SongFragment* root = song != nullptr ? song->GetRootFragment() : nullptr;
    return root != nullptr ? root->length : 0;
}

// The range test comes first because a shift by a negative count or by 32 and more is undefined;
// such a bit counts as not set. Mask 5 holds bits 0 and 2.
bool hasBit(int32 mask, int32 bit)
{
    return bit >= 0 && bit < 32 && (uint32(mask) >> bit & 1u) != 0;
}

// Counts from where the signature in force starts, not from the start of the song. In 4/4 both
// halves of the bar are strong, every 512 ticks; in other valid signatures only the start of the
// bar is, such as every 768 ticks in 3/4.
bool onStrongBeat(const Song* song, int32 tick)
{
    const Signature signature = song->GetSignatureAt(tick);
    const int32 origin = song->GetSignatureStart(tick);
    const bool valid = signature.numerator >= 1 && signature.numerator <= 16
        && (signature.denominator == 1 || signature.denominator == 2 || signature.denominator == 4
            || signature.denominator == 8 || signature.denominator == 16);
    // Without a usable signature each quarter is strong. Leaving here also keeps a zero
    // denominator out of the division below.
    if (!valid)
        return (tick - origin) % kQuarterTicks == 0;
    const int32 bar = signature.numerator * kWholeNoteTicks / signature.denominator;
    int32 sinceBar = (tick - origin) % bar;
    // The remainder keeps the sign of a tick before the origin: with a bar of 768, -256 becomes
    // 512.
    if (sinceBar < 0)
        sinceBar += bar;
    if (signature.numerator == 4 && signature.denominator == 4)
        return sinceBar % (bar / 2) == 0;
    return sinceBar == 0;
}

} // namespace

// The cached pointer counts only while the song's list still holds it; otherwise the stored id
// finds the track again and the rule caches the result. Null means the rule has nowhere to forward
// to.
Track* Track::resolveTarget(RoutingRule& rule) const
{
    if (song == nullptr)
        return nullptr;
    if (rule.targetTrack == nullptr || !song->tracks.HasItem(rule.targetTrack))
        rule.targetTrack = song->FindTrackById(rule.targetTrackId);
    // A rule aimed at its own track would forward its own forwarded notes again on every render.
    return rule.targetTrack == this ? nullptr : rule.targetTrack;
}

// Tests the note as rendered, so a range rule earlier in the list changes what later tests see.
// Between tests include both limits, below and above tests exclude theirs, and an unknown kind
// passes nothing.
bool Track::passesRoutingTest(const RoutingRule& rule, const PhraseInstance& phrase, const PhraseNoteEvent& event) const
{
    const int32 v1 = rule.value1;
    const int32 v2 = rule.value2;
    const int32 note = event.note_rendered;
    // Truncated, not rounded: 0.5 gives 63.
    const int32 velocity = int32(event.expr * 127.0f);
    switch (rule.kind) {
    case 3: return note < v1;
    case 4: return note > v1;
    case 5: return v1 <= note && note <= v2;
    case 6: return (event.flags & kOriginalChordNote) != 0 && hasBit(v1, (uint8(event.note_index) % 32));
    // Degrees count from 1; a degree of 0 or above 32 names no bit.
    case 7: return event.note_class == kChordNoteClass && hasBit(v1, int32(event.interval_degree) - 1);
    case 10: return event.length < v1;
    case 11: return event.length > v1;
    case 12: return v1 <= event.length && event.length <= v2;
    case 13: return velocity < v1;
    case 14: return velocity > v1;
    case 15: return v1 <= velocity && velocity <= v2;
    case 16: return hasBit(v1, note % 12);
    // The event is itself among the notes searched, so a count of 1 stands for a note on its own.
    case 17: return phrase.workingNotes.CountStartsNear(event.start, kPolyphonyTolerance) > 1;
    case 18: return phrase.workingNotes.CountStartsNear(event.start, kPolyphonyTolerance) <= 1;
    // Event starts are relative to their phrase, while the beat test needs a song tick.
    case 19: return onStrongBeat(song, phrase.GetPosition() + event.start);
    case 20: return !onStrongBeat(song, phrase.GetPosition() + event.start);
    default: return false;
    }
}

// Kinds 1 and 2 rewrite the rendered notes in place and need no target; the others copy passing
// notes to the target track. A note goes to the first forwarding rule it passes, so the order of
// the rules matters.
void Track::ApplyRoutingRule(RoutingRule& rule)
{
    if (rule.bypassed)
        return;
    if (rule.kind == 1 || rule.kind == 2) {
        for (PhraseInstance* phrase : phrases) {
            for (PhraseNoteEvent& event : phrase->workingNotes.events) {
                const int32 n = event.note_rendered;
                if (n < 0 || n > 127)
                    continue;
                // Adds the fewest octaves that reach the limit. With value1 60, note 48 gives 11 /
                // 12 + 1 = 1 octave and lands on 60, note 47 gives 12 / 12 + 1 = 2 and lands on
                // 71. Kind 2 mirrors this downwards: with value1 72, note 85 drops two octaves to
                // 61.
                if (rule.kind == 1 && n < rule.value1)
                    event.note_rendered = int16(n + 12 * ((rule.value1 - n - 1) / 12 + 1));
                else if (rule.kind == 2 && n > rule.value1)
                    event.note_rendered = int16(n - 12 * ((n - rule.value1 - 1) / 12 + 1));
            }
        }
        return;
    }
    Track* target = resolveTarget(rule);
    if (target == nullptr)
        return;
    PhraseInstance* forwarded = target->GetForwardedPhrase(this);
    for (PhraseInstance* phrase : phrases) {
        if (phrase == forwarded)
            continue;
        for (PhraseNoteEvent& event : phrase->workingNotes.events) {
            if (event.note_rendered < 0 || event.note_rendered > 127 || (event.flags & kForwardedEvent) != 0)
                continue;
            if (!passesRoutingTest(rule, *phrase, event))
                continue;
            // Taken before the source is marked, so the copy does not carry the mark.
            PhraseNoteEvent copy(event);
            // The forwarded phrase is created at tick 0, so its note starts are song ticks: start
            // 128 in a phrase at 2048 becomes 2176.
            copy.start += phrase->GetPosition();
            forwarded->def.notes.AppendEvent(copy);
            event.flags |= kForwardedEvent;
        }
    }
    // A target with renderedInPass set gets the phrase queued, once only even when several rules
    // feed it.
    if (target->renderedInPass && !target->pendingPhrases.HasItem(forwarded))
        target->pendingPhrases.Add(forwarded);
}

void Track::applyRouting()
{
    if (routing.Count() == 0)
        return;
    ClearForwardedMarks();
    // All targets are emptied before the first rule runs. Rules with the same target share one
    // phrase, so emptying it inside the loop below would lose what an earlier rule had put there.
    for (RoutingRule& rule : routing) {
        if (Track* target = resolveTarget(rule))
            target->GetForwardedPhrase(this)->def.notes.Reset(-1);
    }
    for (RoutingRule& rule : routing)
        ApplyRoutingRule(rule);
}

// Finds or creates the phrase that collects notes from the whole source track, told apart by
// phrase id 0. Its length is set to the song's on each call, so it follows a song that grows or
// shrinks. Null if a new phrase cannot be inserted.
PhraseInstance* Track::GetForwardedPhrase(Track* source)
{
    const int32 length = songLength(source->song);
    for (PhraseInstance* phrase : phrases) {
        if (isForwarded(phrase) && phrase->forwardTrackId == source->id && phrase->forwardPhraseId == 0) {
            phrase->SetLength(length);
            phrase->def.notes.len = length;
            return phrase;
        }
    }
    return CreateForwardedPhrase(source->id, 0, 0, length);
}

// Like GetForwardedPhrase, but for one source phrase, matched by track id and phrase id together.
// Null when the source is in no track or a new phrase cannot be inserted.
PhraseInstance* Track::GetForwardedPhraseFor(PhraseInstance* source)
{
    Track* owner = source->GetTrack();
    if (owner == nullptr)
        return nullptr;
    for (PhraseInstance* phrase : phrases) {
        if (isForwarded(phrase) && phrase->forwardTrackId == owner->id && phrase->forwardPhraseId == source->id) {
            phrase->SetLength(source->GetLength());
            return phrase;
        }
    }
    return CreateForwardedPhrase(owner->id, source->id, source->GetPosition(), source->GetLength());
}

// The ids and the flag are what later lookups match, so they must be set on each forwarded phrase.
// If the insertion fails the phrase is deleted here and the caller gets null.
PhraseInstance* Track::CreateForwardedPhrase(int32 sourceTrackId, int32 sourcePhraseId, int32 position, int32 length)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->def.flags |= kForwardedPhrase;
    phrase->forwardTrackId = sourceTrackId;
    phrase->forwardPhraseId = sourcePhraseId;
    phrase->SetLength(length);
    phrase->workingNotes.len = length;
    phrase->def.notes.len = length;
    phrase->SetPosition(position);
    phrase->def.name = "Forwarded";
    if (!InsertPhrase(phrase, position)) {
        delete phrase;
        return nullptr;
    }
    return phrase;
}

// Matches the track id alone, so whole-track and single-phrase forwards are both reset. The
// phrases stay listed with length 0, which DeleteInvalidRoutingPhrases takes as the sign to remove
// them unless a lookup restores the length first.
void Track::ResetForwardedPhrasesFrom(Track* source)
{
    for (PhraseInstance* phrase : phrases) {
        if (!isForwarded(phrase) || phrase->forwardTrackId != source->id)
            continue;
        phrase->SetLength(0);
        phrase->def.notes.Reset(-1);
        phrase->workingNotes.Reset(-1);
    }
}

// Emptiness is judged by the stored notes in def.notes, not by the working notes.
void Track::CollapseEmptyForwardedPhrases()
{
    for (PhraseInstance* phrase : phrases) {
        if (isForwarded(phrase) && phrase->def.notes.CountEvents() == 0) {
            phrase->SetLength(0);
            phrase->workingNotes.Reset(-1);
        }
    }
}

void Track::DeleteInvalidRoutingPhrases()
{
    for (int32 i = 0; i < phrases.Count();) {
        PhraseInstance* phrase = phrases.ItemAt(i);
        // The index stays put after a removal, because the next phrase moves into this place.
        if (isForwarded(phrase) && phrase->GetLength() == 0)
            phrases.RemoveItemAt(i);
        else
            ++i;
    }
}

void Track::ClearForwardedNotes()
{
    for (RoutingRule& rule : routing) {
        if (Track* target = resolveTarget(rule)) {
            // Null only when the phrase was missing and a new one could not be inserted.
            if (PhraseInstance* forwarded = target->GetForwardedPhrase(this)) {
                forwarded->def.notes.Reset(-1);
                forwarded->workingNotes.Reset(-1);
            }
        }
    }
}

void Track::RemoveForwardedPhrases()
{
    for (RoutingRule& rule : routing) {
        if (Track* target = resolveTarget(rule)) {
            if (PhraseInstance* forwarded = target->GetForwardedPhrase(this))
                target->RemovePhrase(forwarded, true, true);
        }
    }
}

// Replaces the contents of out. Bypassed rules count too, and a track named by two rules is listed
// twice.
void Track::GetRoutingTargets(TList<Track*>& out) const
{
    out.MakeEmpty();
    if (song == nullptr)
        return;
    for (const RoutingRule& rule : routing) {
        if (rule.kind == 1 || rule.kind == 2)
            continue;
        if (Track* target = song->FindTrackById(rule.targetTrackId))
            out.Add(target);
    }
}

namespace {

// The first value of the first parameter holds the track id, and only the flag says that it is
// one; without the flag check an ordinary number could match by chance.
bool refersToTrack(const PhraseController* controller, int32 trackId)
{
    return controller != nullptr && (controller->flags & PhraseControllerFlags::TrackReference) != 0
        && controller->CountParams() > 0 && int32(controller->GetParamValue(0, 0)) == trackId;
}

} // namespace

// References can sit in the track's own controllers, in a phrase's rhythm generator or in its
// variations, so all three are searched. A rhythm generator is also flagged to regenerate before
// the track is invalidated.
void Track::InvalidateForReferencedTrack(int32 trackId)
{
    for (PhraseController* controller : controllers) {
        if (refersToTrack(controller, trackId))
            InvalidateAll(true);
    }
    for (PhraseInstance* phrase : phrases) {
        if (PhraseController* rhythm = phrase->def.rhythmGenerator.get(); refersToTrack(rhythm, trackId)) {
            rhythm->flags |= PhraseControllerFlags::RegenerateRhythm;
            InvalidateAll(true);
        }
        for (PhraseController* variation : phrase->variations) {
            if (refersToTrack(variation, trackId))
                InvalidateAll(true);
        }
    }
}
