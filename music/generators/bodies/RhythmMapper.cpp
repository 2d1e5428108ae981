// "Rhythm Mapper" (the stored phrase re-timed to the generator phrase's rhythm, event by event
// or by cutting its notes at the rhythm) and "Phrase Morpher" (only the options of a morph).
#include <algorithm>
#include <cmath>

#include "core/Saturate.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/notes/PhraseNoteListSections.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Re-times a stored phrase to a rhythm and writes the result into the definition's notes. The
// apply function reduces the rhythm notes to a plain rhythm, cuts the stored phrase into sections
// at its onsets and repeats the rhythm until there is an event for each section. It then either
// moves section i onto rhythm event i or lets the note list join and split a copy of the stored
// notes. The stored phrase is only read, so applying again starts from the same source. The
// morpher at the end sets up options and leaves the notes alone.
enum MapperSlot { kMappingSlot = 0, kOptionsSlot = 1, kRestoreSlot = 2 };
enum Mapping { kDirect = 0, kPreserveShape = 1 };
// The options slot is a bit mask whose bits follow the order of the choices in its label. Its
// default of 3 means 0x1 + 0x2: use the rhythm's lengths and join first.
constexpr int32 kUseRhythmLength = 0x1;
constexpr int32 kJoinFirst = 0x2;
constexpr int32 kRemoveUnmatched = 0x4;
constexpr int32 kKeepAccents = 0x8;
// Passed for both the rhythm and the stored phrase, so that onsets are grouped with the same
// tolerance on either side and events and sections can be paired by index.
constexpr int32 kOnsetTolerance = 16;
constexpr int32 kBeat = 256;

int32 roundUpToBeat(int64 tick)
{
    // A tick already on a beat stays put: 256 gives 511 / 256 * 256 = 256, while 257 gives 512.
    // The sum is made in 64 bits, so it cannot overflow before it is saturated.
    return SaturateToInt32((tick + kBeat - 1) / kBeat * kBeat);
}

// Repeats the rhythm until it has at least `wanted` events; the length it then covers.
int32 repeatRhythm(PhraseNoteList& rhythm, int32 wanted, int32 length)
{
    // At least 1, since a span of 0 would never grow by doubling. The rhythm must hold an event
    // when more are wanted, because the loop reads its last one; the caller returns early on an
    // empty rhythm.
    int64 span = std::max(length, 1);
    // Each pass doubles both the events and the span. With 3 events in 1024 ticks and 10 wanted,
    // the count goes 3, 6, 12 and the span ends at 4096, unless the cap on the generation length
    // stops it sooner.
    while (rhythm.CountEvents() < wanted && span < kMaxGenerationLength) {
        const PhraseNoteEvent& last = rhythm.events[rhythm.CountEvents() - 1];
        int64 shift = span;
        // A last event that rings past the span pushes the copy back to the next full beat after
        // its end, so the repeat does not start on top of it.
        if (int64(last.start) + last.length > shift)
            shift = roundUpToBeat(int64(last.start) + last.length);
        // Taken before the loop, as the list grows while its events are being copied.
        const int32 count = rhythm.CountEvents();
        for (int32 i = 0; i < count; i++) {
            PhraseNoteEvent copy(rhythm.events[i]);
            copy.start = SaturateToInt32(int64(copy.start) + shift);
            rhythm.AddEvent(copy);
        }
        span *= 2;
    }
    return int32(std::min<int64>(span, kMaxGenerationLength));
}

void mapDirectly(PhraseInstance& instance, const PhraseNoteList& rhythm,
    const TArray<PhraseNoteList::note_start>& sections, int32 span, bool useRhythmLength)
{
    const PhraseNoteList& stored = instance.mapperNotes;
    PhraseNoteList& notes = instance.GetPhraseDef()->notes;
    // Stays -1 until an event is written; in that case the lengths at the end are left as they
    // were.
    int64 end = -1;
    // Surplus rhythm events are ignored, and sections beyond the last rhythm event are dropped.
    const int32 count = std::min(rhythm.CountEvents(), sections.Count());
    for (int32 i = 0; i < count; i++) {
        const PhraseNoteEvent& beat = rhythm.events[i];
        // The room for a section runs to the next rhythm event, even one beyond the paired ones,
        // or to the end of the span for the last.
        const int32 until = i + 1 < rhythm.CountEvents() ? rhythm.events[i + 1].start : span;
        const PhraseNoteList::note_start& section = sections[i];
        for (int32 index : section.eventIndices) {
            // Works on a copy, so all but start and length carries over from the stored event.
            PhraseNoteEvent event(stored.events[index]);
            int32 start = beat.start;
            // An event at or past the stored phrase's end leaves its section without a span.
            if (section.length > 0) {
                // Keeps an event's relative place within its section. An event 64 ticks into a
                // section of 256 has share 0.25; between rhythm events at 512 and 640 it lands on
                // 512 + 0.25 * 128 = 544.
                const double share = std::clamp(double(event.start - section.start) / double(section.length), 0.0, 1.0);
                start = SaturateToInt32(int64(double(beat.start) + share * double(until - beat.start)));
            }
            event.start = start;
            if (useRhythmLength)
                event.length = beat.length;
            else
                event.length = std::min(event.length, until - start);
            // A note squeezed to nothing still sounds for a tick.
            event.length = std::max(event.length, 1);
            notes.AddEvent(event);
            end = std::max(end, int64(event.start) + event.length);
        }
    }
    if (end < 0)
        return;
    // The phrase takes the length of what was written, in full beats: an end at 900 gives 1024.
    // Instance and note list are set together so that they agree.
    const int32 length = roundUpToBeat(end);
    instance.SetLength(length);
    notes.len = length;
}

} // namespace

// The options are appended in the order of MapperSlot, which the apply function uses to read them
// by index.
void InitializeRhythmMapper(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Rhythm Mapper";
    controller.flags = 0x10020000;
    AddRhythmOption(controller, {"mapping", "Rhythm mapping|Direct 1:1 mapping|Preserve phrase shape", 0, 1, 1, 1, 57,
        15,
        "Specify how to apply the rhythm to the original phrase\n\n[b]Direct 1:1 mapping[/b]:\n    [d1]Each phrase "
        "event is mapped to the corresponding rhythm event.\n[t1]It is a good idea to use the same density for the "
        "rhythm as for the phrase.\n[t1]E.g. if the rhythm has more events, only the first few will be "
        "used\n[t1]and the phrase will be shorter.\n\n[b]Preserve phrase shape[/b]:\n [t1]The phrase length and "
        "shape is preserved, notes are split if needed.\n[t1]This works like the 'Apply Rhythm' variation."});
    AddRhythmOption(controller, {"opt",
        "Mapping options|Use rhythm note length (Direct 1:1 mapping)|Join notes before applying rhythm (Preserve "
        "phrase shape)|Remove unmatched notes (Preserve phrase shape)|Preserve original accents (Preserve phrase "
        "shape)",
        0, 31, 3, 0x201, 57, 17, "Specify options for the rhythm mapping."});
    AddRhythmOption(controller, {"restore", "Restore original phrase", 0, 1, 0, 1, 57, 28,
        "Restore original phrase which is stored internally in Rhythm Mapper"});
    controller.apply = ApplyRhythmMapper;
}

// Rebuilds the notes from the stored phrase and the current rhythm. The rhythm is sorted in a
// copy, leaving the definition's own rhythm notes in their order.
void ApplyRhythmMapper(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return;
    // Extraction reads the rhythm in start order.
    PhraseNoteList ordered = instance->GetPhraseDef()->rhythmNotes;
    ordered.SortEvents();
    PhraseNoteList rhythm;
    ordered.ExtractRhythm(rhythm, kOnsetTolerance, false, -1);
    PhraseNoteList& notes = instance->GetPhraseDef()->notes;
    // Cleared before the rhythm is checked, so an empty rhythm leaves the phrase without notes.
    notes.Clear();
    if (rhythm.CountEvents() == 0)
        return;
    const int32 at = instance->GetPosition();
    const int32 mapping = ReadOptionIndex(*controller, kMappingSlot, at);
    const int32 options = ReadOptionIndex(*controller, kOptionsSlot, at);
    controller->EnsureParamRandomSeeded(0);

    TArray<PhraseNoteList::note_start> sections;
    instance->mapperNotes.GetRhythmSections(sections, kOnsetTolerance, false);
    // Done ahead of the choice of mapping, because both ways work on the repeated rhythm.
    const int32 span = repeatRhythm(rhythm, sections.Count(), instance->GetLength());
    if (mapping == kPreserveShape) {
        // Assigning through the reference replaces the definition's notes with a copy, which is
        // then transformed in place. This path does not set the instance's length.
        notes = instance->mapperNotes;
        notes.JoinAndTransform(rhythm, (options & kJoinFirst) != 0, (options & kRemoveUnmatched) != 0,
            (options & kKeepAccents) != 0);
        return;
    }
    mapDirectly(*instance, rhythm, sections, span, (options & kUseRhythmLength) != 0);
}

void InitializePhraseMorpher(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Phrase Morpher";
    controller.flags = 0x20000;
    AddRhythmOption(controller, {"src", "Source phrase", 0, 1, 0, PhraseController::Param::kNotAutomation, 0, 0});
    // This is the slot just added only because the controller held none before.
    PhraseController::Param& source = controller.params[0];
    source.curve.SetValueAt(0, 0.0f, false, nullptr, nullptr, 0);
    source.flags |= PhraseController::Param::kFixed;
    source.SetAutomated(true);
    AddRhythmOption(controller, {"hsnap", "Quantization|Disable Note Movement In Time|1/4|1/8|1/16|1/32|1/64|1/128", 0,
        6, 0, 1, 57, 3,
        "Specify how horizontally moving notes are quantized.\nPlease note that allowing notes to move in time "
        "will\nchange the rhythm, so it is best to disable it if that is\nnot what you want."});
    AddRhythmOption(controller, {"vsnap",
        "Vertical Movement|Disable Vertical Note Movement|Snap To Semitones|Snap To Scale", 0, 1, 1, 1, 57, 3,
        "Specify if vertically moving notes are allowed.\nWhen snapped to scale the notes will guaranteed to be "
        "scale notes."});
    AddRhythmOption(controller, {"pair", "Pair Note Additions And Removals", 0, 1, 1, 1, 57, 2,
        "When checked adding a target note and removing a\nsource note will be paired to happen at the same "
        "time\n(as much as other conditions allow)\nThis results smoother transition."});
    AddRhythmOption(controller, {"chord2gether", "Handle Chord Notes Together", 0, 1, 0, 1, 57, 2,
        "When checked chord notes with no offset will be\nhandled (added or removed) together."});
    AddRhythmOption(controller, {"xpose", "Apply Automatic Transposition", 0, 1, 1, 1, 57, 2,
        "Specify if transposition is applied to the generated phrases.\nWhen applying transposition, the highest "
        "note of the source phrase\nwill approximate the highest note of the target phrase.\nThis setting is "
        "ignored when guitar chords are used."});
    controller.apply = ApplyPhraseMorpher;
}

// The morph itself belongs to the track that holds the morpher; the generator only keeps its
// options.
void ApplyPhraseMorpher(PhraseController*, PhraseApplyTarget, HarmonyContext*) {}
