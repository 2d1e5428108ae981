// Track: rendering the dirty range of a track: each phrase it touches regenerated against its
// harmony context and rendered fragment by fragment with the chord and scale in force there
// (voice-led from chord to chord for a phrase with an out-of-scale mode), then the track's
// variations over the rendered range and the note-range bookkeeping.
#include <algorithm>
#include <optional>

#include "music/phrases/PhraseApplyTarget.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kQuarter = 256;
constexpr int16 kUnsetNote = 255;
// A track variation that moved notes asks for the rendered note range to be counted again.
constexpr uint32 kRecountsNoteRange = 0x2000;
// A phrase rendered after every other one of its track.
constexpr uint32 kRenderedLast = PhraseDefFlags::RenderDeferred;
// The end fragment is looked up this far before a phrase's end.
constexpr int32 kEndFragmentLead = 128;
// How many phrases before one are searched for a predecessor to follow.
constexpr int32 kPredecessorSearch = 8;

int32 floorToQuarter(int32 tick)
{
    const int32 rest = tick % kQuarter;
    return rest < 0 ? tick - rest - kQuarter : tick - rest;
}

int32 ceilToQuarter(int32 tick)
{
    return -floorToQuarter(-tick);
}

} // namespace

bool Track::needsSuccessorNote(const PhraseInstance& phrase)
{
    const uint32 both = PhraseDefFlags::NeedsSuccessor | PhraseDefFlags::Generator;
    return (phrase.def.flags & both) == both;
}

SongFragment* Track::fragmentAtStart(int32 position) const
{
    SongFragment* fragment = song->FragmentAt(position, -1);
    if (fragment == nullptr && position < 0)
        fragment = song->FragmentAt(0, -1);
    return fragment;
}

PhraseInstance* Track::nextPhraseAfter(int32 index, int32 tick) const
{
    for (int32 i = index + 1; i < phrases.Count(); ++i) {
        if (phrases.ItemAt(i)->GetPosition() >= tick)
            return phrases.ItemAt(i);
    }
    return nullptr;
}

void Track::prepareWithNextNote(SongFragment* fragment, SongFragment* endFragment, PhraseInstance* phrase,
    PhraseInstance* next)
{
    PrepareHarmonyContext(fragment, endFragment, phrase);
    if (next == nullptr)
        return;
    PhraseNoteEvent first;
    first.note_source = 60;
    first.flags = 0;
    first.note_index = 0;
    first.steps = 0;
    if (next->workingNotes.CountEvents() > 0)
        first = next->workingNotes.events[0];
    if (first.note_source <= 0)
        return;
    harmony.AddTag(HarmonyContext::kNextNote, first.note_source);
    harmony.AddTag(HarmonyContext::kNextFlags, int32(first.flags));
    harmony.AddTag(HarmonyContext::kNextIndex, first.note_index);
    harmony.AddTag(HarmonyContext::kNextSteps, first.steps);
}

void Track::RenderDirty()
{
    if (kind == kKindAudio) {
        SortPhrases(true);
        return;
    }
    if (!dirty || !LockSong())
        return;
    const int32 from = floorToQuarter(dirtyFrom);
    const int32 to = ceilToQuarter(dirtyTo);
    dirty = false;
    const RebuildCallback rebuild = GetRebuildCallback();
    if (rebuild.function != nullptr && fullRebuild)
        rebuild.function(from, to, this, rebuild.userData);

    lowestNote = highestNote = kUnsetNote;
    SortPhrases(true);
    deferredPhrases.MakeEmpty();
    const bool hasGhosts = song != nullptr && song->HasGhosts(this);
    int32 renderedFrom = from;
    int32 renderedTo = to;
    for (int32 i = 0; i < phrases.Count(); ++i) {
        PhraseInstance* phrase = phrases.ItemAt(i);
        if (phrase->GetPosition() + std::min(phrase->earliestStart, 0) >= to)
            break;
        if (phrase->GetPosition() + phrase->GetCachedLength() < from)
            continue;
        if ((phrase->def.flags & kRenderedLast) != 0)
            deferredPhrases.Add(phrase);
        else
            RenderPhraseInstance(phrase, i, hasGhosts, true, true, false, false, &renderedFrom, &renderedTo);
    }
    for (PhraseInstance* phrase : deferredPhrases)
        RenderPhraseInstance(phrase, 0, hasGhosts, true, false, false, true, &renderedFrom, &renderedTo);

    const bool recount = applyTrackVariations(renderedFrom, renderedTo);
    applyRouting();
    for (PhraseInstance* phrase : phrases) {
        phrase->UpdateNoteExtent();
        phrase->workingNotes.TrimSameNoteOverlaps();
    }
    if (recount) {
        lowestNote = highestNote = kUnsetNote;
        for (PhraseInstance* phrase : phrases) {
            if (phrase->GetPosition() < to && phrase->GetPosition() + phrase->GetLength() >= from)
                phrase->GetRenderedNoteRange(&lowestNote, &highestNote);
        }
    }
    if (hasGhosts) {
        for (PhraseInstance* phrase : phrases)
            phrase->snapshotNotesA = phrase->workingNotes;
    }
    if (kind == kKindRhythm)
        fillRhythmPhrase();
    UnlockSong();
}

void Track::Refresh()
{
    const bool wasDirty = dirty;
    RenderDirty();
    convertGuitarAfterRender(wasDirty, true);
}

bool Track::applyTrackVariations(int32 from, int32 to)
{
    PhraseRangeRequest request;
    request.phrases = &phrases;
    request.track = this;
    request.from = from;
    request.to = to;
    bool recount = false;
    for (PhraseController* controller : controllers) {
        if ((controller->flags & PhraseControllerFlags::Bypassed) != 0)
            continue;
        controller->flags |= PhraseControllerFlags::RangeMode;
        controller->Apply(PhraseApplyTarget(&request), &harmony);
        if ((controller->flags & PhraseControllerFlags::RendersAgain) != 0) {
            RenderPhrasesFlat();
        } else if ((controller->flags & PhraseControllerFlags::ReportsTransposition) != 0) {
            lowestNote = int16(lowestNote + int16(controller->transposition));
            highestNote = int16(highestNote + int16(controller->transposition));
        } else if ((controller->flags & kRecountsNoteRange) != 0) {
            recount = true;
        }
    }
    return recount;
}

namespace {

// Definition flag of a phrase that morphs between its neighbours and is kept below the pitch
// they give where it starts.
constexpr uint32 kMorphsBelowLimit = 0x10000;
// The morph limit counts a neighbour without a sounding note as this pitch.
constexpr int16 kSilentNeighbourPitch = 60;
// The transposition kind the morph limit is searched with.
constexpr int32 kMorphTransposeMode = 2;

struct Transposition {
    int32 amount;
    int32 mode;
};

// The phrase a morpher's generator keeps on a point of its first option's curve, while it is
// still on the track (validation set it; the phrase may have left since).
const PhraseInstance* morphNeighbour(const Track& track, PhraseController& generator, int32 point)
{
    if (generator.CountParams() == 0 || generator.CountParamCurvePoints(0) <= point)
        return nullptr;
    const auto* neighbour = static_cast<const PhraseInstance*>(generator.GetParamCurvePoint(0, point)->reference);
    return neighbour != nullptr && track.phrases.HasItem(const_cast<PhraseInstance*>(neighbour)) ? neighbour : nullptr;
}

int16 highestOrSilent(const PhraseInstance& phrase)
{
    const int16 highest = phrase.workingNotes.HighestNote();
    return highest > 0 ? highest : kSilentNeighbourPitch;
}

// A deferred morpher whose notes in its first fragment reach above the pitch interpolated
// between its neighbours' highest notes is rendered there transposed below it. The found
// transposition has to stay in force while the fragments are rendered, so the amount and mode
// it replaced are handed back for the caller to restore afterwards. The search marks the track
// for rendering; inside a render that would leave it dirty for good, so its dirty state is
// kept as it was.
std::optional<Transposition> transposeMorpherBelowLimit(Track& track, PhraseInstance* phrase,
    const SongFragment* fragment)
{
    PhraseController* generator = phrase->def.generator.get();
    if (phrase->ghostOf != nullptr || generator == nullptr || (phrase->def.flags & kMorphsBelowLimit) == 0)
        return std::nullopt;
    const PhraseInstance* from = morphNeighbour(track, *generator, 0);
    const PhraseInstance* to = morphNeighbour(track, *generator, 1);
    const bool absoluteChords = track.voicingSource == 0 && track.voicingMode == 1;
    if (from == nullptr || to == nullptr || absoluteChords)
        return std::nullopt;
    const int32 span = to->GetPosition() - from->GetPosition();
    const float ratio = span != 0 ? float(fragment->position - from->GetPosition()) / float(span) : 0.0f;
    const float limit = float(highestOrSilent(*from)) + float(highestOrSilent(*to) - highestOrSilent(*from)) * ratio;
    const int32 position = phrase->GetPosition();
    const int32 start = std::max(fragment->position, position);
    const int32 length = std::min(fragment->position + fragment->length, position + phrase->GetLength()) - start;
    // Already below: the search would raise the notes up to the limit.
    if (float(phrase->workingNotes.HighestNoteInRange(start - position, length)) <= limit)
        return std::nullopt;

    const Transposition own{phrase->GetTransposeAmount(), phrase->GetTransposeMode()};
    const bool wasDirty = track.dirty;
    const bool wasFullRebuild = track.fullRebuild;
    const int32 dirtyFrom = track.dirtyFrom;
    const int32 dirtyTo = track.dirtyTo;
    phrase->AutoTransposeInRange(start - position, length, limit, kMorphTransposeMode);
    track.dirty = wasDirty;
    track.fullRebuild = wasFullRebuild;
    track.dirtyFrom = dirtyFrom;
    track.dirtyTo = dirtyTo;
    return own;
}

// Every event left (deleted ones aside) starts in [from, to).
bool startsInside(const PhraseNoteList& notes, int32 from, int32 to)
{
    return std::all_of(notes.events.begin(), notes.events.end(), [from, to](const PhraseNoteEvent& event) {
        return event.flags == NOTE_DELETED || (event.start >= from && event.start < to);
    });
}

// A span's merge of these notes into an empty list, and the copy of the result, would give
// them as they lie: none deleted, all in start order, none with a curve a copy would drop
// or duplicate.
bool mergeKeepsAsTheyLie(const PhraseNoteList& notes)
{
    const PhraseNoteEvent* previous = nullptr;
    for (const PhraseNoteEvent& event : notes.events) {
        if (event.flags == NOTE_DELETED || event.curves != nullptr || event.expression_curve != nullptr
            || (previous != nullptr && event.start < previous->start))
            return false;
        previous = &event;
    }
    return true;
}

} // namespace

void Track::RenderPhraseInstance(PhraseInstance* phrase, int32 index, bool hasGhosts, bool firstPass,
    bool lookAhead, bool singleFragment, bool morphPass, int32* rangeFrom, int32* rangeTo)
{
    if (phrase == nullptr || song == nullptr)
        return;
    const int32 position = phrase->GetPosition();
    const int32 length = phrase->GetLength();
    SongFragment* fragment = fragmentAtStart(position);
    if (fragment == nullptr)
        return;
    SongFragment* endFragment = song->FragmentAt(position + length - kEndFragmentLead, -1);
    BasicChord chord;
    const Scale* scale = nullptr;
    ResolveChordAndScale(chord, scale, fragment, phrase);
    // Every span of a phrase with an out-of-scale mode is voiced for the least movement from
    // the chord the phrase starts on.
    const BasicChord previousChord(chord);

    PhraseInstance* next = nullptr;
    if (lookAhead && (needsSuccessorNote(*phrase) || phrase->HasFlaggedController())) {
        next = nextPhraseAfter(index, position + length);
        if (next != nullptr)
            RenderPhraseInstance(next, phrases.IndexOf(next), hasGhosts, false, false, true, false, rangeFrom, rangeTo);
    }
    prepareWithNextNote(fragment, endFragment, phrase, next);

    phrase->Regenerate(&harmony);
    ApplyAutoTranspose(phrase, index, chord, scale);
    phrase->Render(0, length, &chord, scale, true, false, false);
    *rangeFrom = std::min(*rangeFrom, position);
    *rangeTo = std::max(*rangeTo, position + length);
    const std::optional<Transposition> own
        = morphPass ? transposeMorpherBelowLimit(*this, phrase, fragment) : std::nullopt;

    // Each fragment's span of the notes is rendered again from the notes as they are now, with
    // the voicing and the unmarked controllers of its chord, the rest kept from before. Those
    // notes are kept aside unless nothing can change them before the only span, which holds
    // every one of them, starts again from them. The lists trade storage instead of being
    // copied: the notes come out as copies would.
    const bool ghostPass = hasGhosts && firstPass;
    const bool oneSpanCoversAll = (singleFragment || fragment->position + fragment->length >= position + length)
        && startsInside(phrase->workingNotes, fragment->position - position,
            fragment->position + fragment->length - position);
    const bool keepsOriginal = ghostPass || phrase->HasUnmarkedControllers() || !oneSpanCoversAll;
    PhraseNoteList original;
    if (keepsOriginal)
        original = phrase->workingNotes;
    phrase->ApplyUnmarkedControllers(&harmony);
    if (ghostPass) {
        RenderPhraseInstance(phrase, index, hasGhosts, false, false, false, false, rangeFrom, rangeTo);
        phrase->snapshotNotesB = phrase->workingNotes;
    }

    for (int32 tick = position; tick < position + length;) {
        const bool lastFragment = singleFragment || fragment->position + fragment->length >= position + length;
        if (!keepsOriginal) {
            // None of the notes before stays beside the span's.
            scratchNotes.Clear();
            scratchNotes.len = phrase->workingNotes.len;
        } else {
            scratchNotes.Swap(phrase->workingNotes);
            if (lastFragment)
                phrase->workingNotes.TakeAsCopied(original);
            else
                phrase->workingNotes = original;
        }
        const int32 notesBefore = phrase->workingNotes.CountEvents();
        phrase->AddVoicingDoublings(&chord);
        const bool doubled = phrase->workingNotes.CountEvents() != notesBefore;
        phrase->ApplyUnmarkedControllers(&harmony);
        const int32 spanFrom = fragment->position - position;
        const int32 spanTo = fragment->position + fragment->length - position;
        if (keepsOriginal || doubled || !mergeKeepsAsTheyLie(phrase->workingNotes)) {
            scratchNotes.ReplaceSpanInStartOrder(std::move(phrase->workingNotes), spanFrom, spanTo);
            phrase->workingNotes.TakeAsCopied(scratchNotes);
        }
        // The only span holds the notes as the whole phrase was just rendered at this chord,
        // scale and transposition, no doubling added (the span may have dropped deleted
        // events): rendering them again would give each the note and classes it has.
        const bool renderedAsTheyAre = !keepsOriginal && !own && !doubled;
        if (!renderedAsTheyAre)
            renderFragment(phrase, fragment, chord, scale, false);
        voiceFragment(phrase, fragment, chord, scale, previousChord);
        tick = fragment->position;
        if (singleFragment)
            break;
        tick += fragment->length;
        if (tick >= position + length)
            break;
        fragment = song->FragmentAt(tick, -1);
        if (fragment == nullptr)
            break;
        ResolveChordAndScale(chord, scale, fragment, phrase);
    }
    phrase->ApplyMarkedControllers(&harmony);
    if (own) {
        phrase->transposeAmount = own->amount;
        phrase->transposeMode = own->mode;
    }
    phrase->GetNoteRange(false, &lowestNote, &highestNote);
}

Track::PhraseSpan Track::spanInFragment(PhraseInstance* phrase, const SongFragment* fragment)
{
    const int32 position = phrase->GetPosition();
    const int32 start = std::max(fragment->position, position);
    const int32 end = std::min(fragment->position + fragment->length, position + phrase->GetLength());
    return {start - position, end - start};
}

void Track::renderFragment(PhraseInstance* phrase, const SongFragment* fragment, BasicChord& chord, const Scale* scale,
    bool quick)
{
    const PhraseSpan span = spanInFragment(phrase, fragment);
    phrase->Render(span.from, span.length, &chord, scale, true, quick, quick);
    if (quick)
        phrase->ApplyAccentExpression(1);
}

void Track::voiceFragment(PhraseInstance* phrase, const SongFragment* fragment, BasicChord& chord, const Scale* scale,
    const BasicChord& previousChord)
{
    if (phrase->outOfScaleMode <= 0)
        return;
    const PhraseSpan span = spanInFragment(phrase, fragment);
    phrase->RenderNotesBetween(span.from, span.length, &chord, scale, &previousChord);
}

void Track::ApplyAutoTranspose(PhraseInstance* phrase, int32 index, const BasicChord& chord, const Scale* scale)
{
    const int32 mode = phrase->autoTransposeMode;
    if (mode <= 0)
        return;
    if (mode <= 2) {
        PhraseInstance* candidate = predecessorToFollow(phrase, index);
        if (candidate == nullptr)
            return;
        if (mode == 1)
            phrase->AutoTransposeForMagnet_MinimizeNoteDifference(candidate, &chord, scale);
        else
            phrase->TransposeToMeanOf(candidate, &chord, scale);
        return;
    }
    PhraseController* source = envelopeEnabled ? GetEnvelope() : (song != nullptr ? &song->envelope : nullptr);
    if (source == nullptr || source->CountParams() == 0)
        return;
    const float value = source->GetParamValue(0, phrase->GetPosition());
    if (mode == 128)
        phrase->AutoTransposeInMode(value, &chord, scale);
    else if (mode == 129)
        phrase->TransposeMeanToPitch(value, &chord, scale);
    else if (mode == 130)
        phrase->SetNotesFromController(source);
}

PhraseInstance* Track::predecessorToFollow(PhraseInstance* phrase, int32 index) const
{
    const int16 highest = phrase->workingNotes.HighestNote();
    PhraseInstance* best = nullptr;
    int32 bestDistance = 0;
    for (int32 i = index - 1; i >= 0 && i >= index - kPredecessorSearch; --i) {
        PhraseInstance* candidate = phrases.ItemAt(i);
        if (candidate == nullptr || candidate->GetPosition() + candidate->GetLength() != phrase->GetPosition())
            continue;
        const int32 distance = std::abs(int32(candidate->workingNotes.HighestNote()) - highest);
        if (best == nullptr || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void Track::RenderPhrasesFlat()
{
    if (song == nullptr)
        return;
    for (PhraseInstance* phrase : phrases) {
        SongFragment* fragment = fragmentAtStart(phrase->GetPosition());
        if (fragment == nullptr)
            return;
        BasicChord chord;
        const Scale* scale = nullptr;
        ResolveChordAndScale(chord, scale, fragment, phrase);
        const BasicChord previousChord(chord);
        const int32 end = phrase->GetPosition() + phrase->GetLength();
        while (fragment != nullptr) {
            renderFragment(phrase, fragment, chord, scale, false);
            voiceFragment(phrase, fragment, chord, scale, previousChord);
            const int32 tick = fragment->position + fragment->length;
            if (tick >= end)
                break;
            fragment = song->FragmentAt(tick, -1);
            if (fragment != nullptr)
                ResolveChordAndScale(chord, scale, fragment, phrase);
        }
    }
}

PhraseController* Track::GetEnvelope()
{
    if (!envelopeEnabled)
        CopySongController();
    return &envelope;
}
