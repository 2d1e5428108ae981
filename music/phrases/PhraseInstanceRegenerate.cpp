// PhraseInstance: refreshing the working and base notes from the definition, running the
// generators when the definition asks for it, ghosts taking their master's notes, committing
// edited base notes and fitting the instance to them.
#include <algorithm>
#include <optional>
#include <set>

#include "music/generators/bodies/DummyGenerator.h"
#include "music/notes/TickUnits.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

constexpr int16 kEmptyRangeHighest = -256;
constexpr int16 kEmptyRangeLowest = 256;
constexpr int16 kNotRendered = -1000;
// An event of this length in a plain phrase lasts to the next onset.
constexpr int32 kLengthToNextOnset = -1;
// Of PhraseDefFlags::NotesEdited: the rendered notes were edited and wait to be committed.
constexpr uint32 kRenderedNotesEdited = 0x4000;
// The harmony a phrase is regenerated against ends with the fragment this far before its end,
// as when its track renders it.
constexpr int32 kEndFragmentLead = 128;

// Generators that make their own drum notes and keep them on a drum track.
bool keepsItsNotesOnDrumTracks(const PString32& name)
{
    return name.Equals("Phrase Container") || name.Equals("Phrase Morpher") || name.Equals("Percussion Generator");
}

void emptyNoteRange(PhraseInstance::NoteRange& range)
{
    range.highest = kEmptyRangeHighest;
    range.lowest = kEmptyRangeLowest;
}

bool generationDue(const PhraseDef& definition)
{
    return (definition.flags & (PhraseDefFlags::NeedsRegeneration | PhraseDefFlags::GenerationRequested)) != 0;
}

int32 floorToQuarter(int32 tick)
{
    const int32 quarter = kTicksPerQuarterNote;
    const int32 remainder = tick % quarter;
    return remainder < 0 ? tick - remainder - quarter : tick - remainder;
}

int32 ceilToQuarter(int32 tick)
{
    const int32 floored = floorToQuarter(tick);
    return floored == tick ? tick : floored + kTicksPerQuarterNote;
}

// Each event of length -1 ends at the smallest start after its own among the events that
// follow it, or at the list's length when that comes first.
void lengthenToNextOnsets(PhraseNoteList& notes)
{
    std::set<int32> laterStarts;
    for (int32 index = notes.events.Count() - 1; index >= 0; index--) {
        PhraseNoteEvent& event = notes.events[index];
        if (event.length == kLengthToNextOnset) {
            auto next = laterStarts.upper_bound(event.start);
            const int32 end = next != laterStarts.end() ? std::min(*next, notes.len) : notes.len;
            event.length = end - event.start;
        }
        laterStarts.insert(event.start);
    }
}

// The context of the phrase's track prepared for it; null without a track in a song.
HarmonyContext* contextOfTrack(PhraseInstance* phrase)
{
    Track* track = phrase->GetTrack();
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    if (song == nullptr)
        return nullptr;
    track->PrepareHarmonyContext(song->FragmentAtClamped(phrase->GetPosition(), -1),
        song->FragmentAtClamped(phrase->RegenerationEndTick(), -1), phrase);
    return &track->harmony;
}

} // namespace

int32 PhraseInstance::RegenerationEndTick()
{
    return position + std::max(GetLength() - kEndFragmentLead, 0);
}

void PhraseInstance::runGenerators(HarmonyContext* harmony, bool forWorkingNotes)
{
    // Without a context an instance on a track runs against the one its track prepares, any
    // other against the defaults.
    if (harmony == nullptr)
        harmony = contextOfTrack(this);
    std::optional<HarmonyContext> defaults;
    if (harmony == nullptr) {
        defaults.emplace();
        defaults->SetDefaults();
        harmony = &*defaults;
    }
    int32 length = GetLength();
    if (length == 0)
        length = def.length;

    if (PhraseController* rhythm = def.rhythmGenerator.get()) {
        rhythm->Apply(this, harmony);
        def.rhythmSettings.Apply(def.rhythmNotes);
        const int32 rhythmLength = def.rhythmNotes.len;
        rhythm->patternLengthOverride = rhythmLength;
        if (rhythmLength < length) {
            if (rhythm->stretchToFit != 0)
                def.rhythmNotes.Stretch(rhythmLength, length);
            else
                def.rhythmNotes.Fit(rhythmLength, length, rhythm->fitParam1, rhythm->fitParam2, &rhythm->random);
        }
        if (forWorkingNotes) {
            if (length < rhythmLength)
                def.rhythmNotes.Fit(length, length, 0, 0, nullptr);
            def.rhythmNotes.len = length;
            rhythm->flags &= ~PhraseControllerFlags::RegenerateRhythm;
        }
    }

    if (PhraseController* generator = def.generator.get()) {
        const bool onDrumTrack = track != nullptr && track->GetKind() == Track::kKindPercussion;
        const bool keepsDrumNotes = keepsItsNotesOnDrumTracks(def.name)
            || (forWorkingNotes && (generator->flags & PhraseControllerFlags::PercussionRhythm) != 0);
        if (onDrumTrack && !keepsDrumNotes)
            ApplyRhythmGenerator(generator, this, harmony);
        else
            generator->Apply(this, harmony);
    }

    if (forWorkingNotes && def.notes.len == 0)
        def.notes.len = def.length;
    def.flags &= ~PhraseDefFlags::NeedsRegeneration;
    if (forWorkingNotes)
        def.flags &= ~PhraseDefFlags::RenderDeferred;
}

void PhraseInstance::Regenerate(HarmonyContext* harmony)
{
    emptyNoteRange(noteRanges[1]);
    if (PhraseInstance* master = ghostOf) {
        Track* masterTrack = master->track;
        if (masterTrack == track && position < master->position)
            master->workingNotes = master->def.notes;
        if (masterTrack != nullptr && masterTrack != track && !masterTrack->renderedInPass && track != nullptr) {
            track->pendingPhrases.Add(this);
            return;
        }
        if (ghostFollowsSource != 0) {
            def.notes = master->def.notes;
            workingNotes = def.notes;
        } else {
            def.notes = master->workingNotes;
            workingNotes = master->workingNotes;
            workingNotes.RemoveMarkedEvents();
        }
        def.CopyCurvesFrom(&master->def);
        def.notes.SetExpression(1.0f);
        workingNotes.SetExpression(1.0f);
        return;
    }

    if (def.IsGenerator()) {
        const PhraseController* rhythm = def.rhythmGenerator.get();
        const bool rhythmDue = rhythm != nullptr && (rhythm->flags & PhraseControllerFlags::RegenerateRhythm) != 0;
        if (generationDue(def) || rhythmDue) {
            if (def.generator == nullptr)
                return;
            runGenerators(harmony, true);
        }
    }
    workingNotes = def.notes;
    while (workingNotes.events.Count() > 0 && workingNotes.events[workingNotes.events.Count() - 1].start >= workingNotes.len)
        workingNotes.RemoveEvent(workingNotes.events.Count() - 1);
}

void PhraseInstance::RegenerateIfDirty(HarmonyContext* harmony)
{
    regenerateBaseNotes(harmony, nullptr);
}

void PhraseInstance::regenerateBaseNotes(HarmonyContext* harmony, const GhostVisit* caller)
{
    emptyNoteRange(noteRanges[0]);
    if (PhraseInstance* master = ghostOf) {
        const GhostVisit visit{this, caller};
        bool masterOnChain = false;
        for (const GhostVisit* step = &visit; step != nullptr; step = step->caller)
            masterOnChain = masterOnChain || step->instance == master;
        if (master->position >= position && !masterOnChain)
            master->regenerateBaseNotes(harmony, &visit);
        baseNotes = master->baseNotes;
        return;
    }

    if (def.IsGenerator()) {
        // A definition that asks for generation without a generator (a damaged file) keeps
        // its notes.
        if (generationDue(def) && def.generator != nullptr)
            runGenerators(harmony, false);
        baseNotes = def.notes;
    } else {
        baseNotes = def.notes;
        lengthenToNextOnsets(baseNotes);
    }
    for (PhraseNoteEvent& event : baseNotes.events)
        event.note_rendered = kNotRendered;
    baseNotes.RemoveFrom(baseNotes.len);
}

void PhraseInstance::GenerateRhythmNotes(HarmonyContext* harmony, PhraseDef* target, bool applySettings)
{
    PhraseController* rhythm = def.rhythmGenerator.get();
    if (rhythm == nullptr)
        return;
    // Without a context the track's is prepared; without a track the rhythm generator sees
    // no chords or scales.
    if (harmony == nullptr)
        harmony = contextOfTrack(this);
    std::optional<HarmonyContext> empty;
    if (harmony == nullptr) {
        empty.emplace();
        harmony = &*empty;
    }
    rhythm->Apply(this, harmony);
    rhythm->patternLengthOverride = def.rhythmNotes.len;
    PhraseDef* result = &def;
    if (target != nullptr && target != &def) {
        target->CopyFrom(def, true);
        result = target;
    }
    if (applySettings)
        result->ApplyRhythmSettings();
    result->notes = result->rhythmNotes;
}

void PhraseInstance::CopyDefinitionNotes()
{
    baseNotes = def.notes;
}

void PhraseInstance::SetDirty(int32 fitOption)
{
    if (def.IsGenerator())
        def.flags |= PhraseDefFlags::RenderDeferred;
    else
        FitToNotes((fitOption & DirtyFit::LengthOnly) != 0, (fitOption & DirtyFit::AllowEarlyNotes) != 0);
    def.notes = baseNotes;
}

void PhraseInstance::CommitEdits()
{
    if (def.IsGenerator()) {
        if ((def.flags & kRenderedNotesEdited) != 0) {
            def.flags &= ~PhraseDefFlags::NotesEdited;
            def.notes = workingNotes;
        }
        ClearDefinitionHistory();
    }
    def.ClearGenerator();
}

void PhraseInstance::FitToNotes(bool lengthOnly, bool allowEarlyNotes)
{
    int32 first = -1;
    int32 last = -1;
    baseNotes.FirstAndLastIndex(first, last);
    if (first < 0 || last < 0)
        return;
    const int32 firstQuarter = floorToQuarter(baseNotes.events[first].start);
    if (lengthOnly) {
        const int32 reach = ceilToQuarter(baseNotes.len - firstQuarter);
        if (allowEarlyNotes && baseNotes.len < reach)
            baseNotes.len = reach;
        resizedLength = baseNotes.len;
        def.length = baseNotes.len;
        extent = 0;
        return;
    }
    const PhraseNoteEvent& lastEvent = baseNotes.events[last];
    const int32 end = ceilToQuarter(lastEvent.start + lastEvent.length - firstQuarter);
    baseNotes.ShiftFrom(0, -firstQuarter);
    baseNotes.len = end;
    resizedLength = end;
    def.length = end;
    extent = 0;
    SetPosition(position + firstQuarter);
}
