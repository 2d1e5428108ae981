// The rhythm variations.
#include "music/phrases/variations/RhythmVariations.h"

#include <memory>
#include <string>
#include <string_view>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"

#include "music/generators/bodies/BodyOptions.h"
#include "music/notes/PhraseNoteListSections.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/RhythmMapping.h"
#include "music/phrases/variations/VariationSlots.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Four variations replace or reshape the rhythm of a single phrase. Their apply functions share
// one course: take the target's phrase, obtain a rhythm from the controller's pattern, another
// track or the phrase itself, change the working notes with it, then purge deleted notes and sort.
// The rhythm is applied either by slicing through JoinAndTransform or by the direct mapping of
// MapOnsetsOntoRhythm. Options are found by slot index, so the enums below must follow the order
// of the slot tables.
constexpr uint32 kRhythmFlags = PhraseControllerFlags::RendersAgain | 0x2000;
// Onsets closer than this open no group of their own.
constexpr int32 kOnsetTolerance = 16;
constexpr int16 kEveryNote = -1;
// With events 128 ticks apart this holds eight of them, over four quarters of 256.
constexpr int32 kPatternLength = 1024;
constexpr int32 kEighthNote = 128;
constexpr int32 kQuarterNote = 256;

// Stands first in both pattern-based tables, which is why their option enums begin at 1.
constexpr VariationSlot kPatternSlot = {
    "rhythm", "Rhythm pattern:", "Drop a rhythm pattern here.", "", 19, 0x39, 0, 0, "EighthNotes", "", "", 0};

// Adding or moving an entry here means changing ApplyRhythmOption as well.
constexpr VariationSlot kApplyRhythmSlots[] = {
    kPatternSlot,
    {"joinnotes", "Join notes before applying rhythm", "Before slicing notes you may join neighboring notes.", "%.0f",
        2, 0x39, 0, 1, "", "", "", 1},
    {"removebadnotes", "Remove unmatched notes",
        "Notes are sliced with the new rhythm when you disable this setting.\nOtherwise unmatched notes are removed "
        "from the phrase.",
        "%.0f", 2, 0x39, 0, 1, "", "", "", 1},
    {"sustainnotes", "Sustain Notes", "Sustain notes until the next note for a legato effect.", "%.0f", 2, 0x39, 0, 1,
        "", "", "", 0},
    {"preserverh", "Preserve original accents",
        "Preserve original accents/velocities.\nBy default they are replaced from the rhythm.", "%.0f", 2, 0x39, 0, 1,
        "", "", "", 0},
};

// The opening sentence must stay identical to kRhythmMapperFirstLine, since "Follow Track Rhythm"
// skips that many characters to put its own sentence in front.
constexpr const char* kRhythmMapperHelp =
    "Maps the rhythm pattern to the phrase.\n\n[b]Direct 1:1 Mapping[/b]:\n    [d1]Each phrase event is mapped to "
    "the corresponding rhythm event.\n[t1]It is a good idea to use the same density for the rhythm as for the "
    "phrase.\n[t1]E.g. if the rhythm has more events, only the first few will be used\n[t1]and the phrase will be "
    "shorter.\n\n[b]Preserve Phrase Shape[/b]:\n [t1]The phrase length and shape is preserved, notes are split if "
    "needed.\n[t1]This works like the 'Apply Rhythm' variation.";

// Entries 1 and 2 are copied into kFollowTrackRhythmSlots, so an edit to them changes both
// variations.
constexpr VariationSlot kRhythmMapperSlots[] = {
    kPatternSlot,
    {"mapping", "Rhythm mapping|Direct 1:1 mapping|Preserve phrase shape",
        "Specify how to apply the rhythm to the original phrase\n\n[b]Direct 1:1 mapping[/b]:\n    [d1]Each phrase "
        "event is mapped to the corresponding rhythm event.\n[t1]It is a good idea to use the same density for the "
        "rhythm as for the phrase.\n[t1]E.g. if the rhythm has more events, only the first few will be "
        "used\n[t1]and the phrase will be shorter.\n\n[b]Preserve phrase shape[/b]:\n [t1]The phrase length and "
        "shape is preserved, notes are split if needed.\n[t1]This works like the 'Apply Rhythm' variation.",
        "", 15, 0x39, 0, 1, "", "", "", 1},
    {"opt",
        "Mapping options|Use rhythm note length (Direct 1:1 mapping)|Join notes before applying rhythm (Preserve "
        "phrase shape)|Remove unmatched notes (Preserve phrase shape)|Preserve original accents (Preserve phrase "
        "shape)",
        "Specify options for the rhythm mapping.", "", 17, 0x39, 0, 31, "", "", "", 3},
};

// "Follow Track Rhythm" says where its rhythm comes from in the first line instead.
constexpr std::string_view kRhythmMapperFirstLine = "Maps the rhythm pattern to the phrase.";
constexpr const char* kFollowTrackFirstLine = "Maps the rhythm pattern from a rhythm track to the phrase.";
constexpr uint32 kFollowTrackRhythmFlags = PhraseControllerFlags::RendersAgain | PhraseControllerFlags::TrackReference;

// The track slot's layoutHint holds the followed track's id.
constexpr VariationSlot kFollowTrackRhythmSlots[] = {
    {"rhythm", "Rhythm track:", "Specify track to copy rhythm from", "", 9, 0x39, 0, 255, "", "", "", 0},
    kRhythmMapperSlots[1],
    kRhythmMapperSlots[2],
};

enum ApplyRhythmOption : int32 {
    kJoinNotes = 1,
    kRemoveUnmatched = 2,
    kSustainNotes = 3,
    kPreserveAccents = 4,
};

// Serves "Rhythm Mapper" and "Follow Track Rhythm" alike, as index 0 holds the source of the
// rhythm in both.
enum RhythmMapperOption : int32 {
    kMapping = 1,
    kMappingOptions = 2,
};

// The bits follow the order of the choices in the "opt" slot. A value of 3 asks for rhythm lengths
// and joining; the first bit counts in the direct mapping, the other three in slicing.
enum MappingOptionBits : int32 {
    kUseRhythmLengths = 1,
    kJoinFirst = 2,
    kRemoveUnmatchedNotes = 4,
    kKeepAccents = 8,
};

// The pattern the rhythm variations start with: eighth notes over 1024 ticks.
void giveEighthNotePattern(PhraseController& controller)
{
    controller.patternLength = kPatternLength;
    controller.patternLengthOverride = 0;
    controller.stretchToFit = 0;
    controller.fitParam1 = 0;
    controller.fitParam2 = 0;
    RandomSeed(&controller.random);
    // The controller owns the pattern, and assigning a new one frees the one it held.
    controller.patternNotes = std::make_unique<PhraseNoteList>(kPatternLength, uint32(kEighthNote));
}

bool isOn(const PhraseController& controller, int32 index, int32 tick)
{
    // Nothing is rounded, so a fraction such as 0.5 counts as on.
    return ReadOption(controller, index, tick) != 0;
}

int64 endOf(const PhraseNoteEvent& event)
{
    // Summed in 64 bits, so a long note near the top of the tick range can't overflow.
    return int64(event.start) + event.length;
}

// Each note lasts to the first later note (in list order) starting at or after its end; the
// last ones to the list's end.
void sustainToNextOnset(PhraseNoteList& notes)
{
    const int32 count = notes.CountEvents();
    for (int32 i = 0; i < count; i++) {
        PhraseNoteEvent& event = notes.events[i];
        // Holds when no later note qualifies, as for the final note or chord.
        int32 until = notes.len;
        for (int32 k = i + 1; k < count; k++) {
            // Comparing with the note's end, not its start, skips chord partners and overlapping
            // notes. A note from 0 to 300 followed by notes at 256 and 512 is stretched to 512,
            // not cut at 256.
            if (notes.events[k].start >= endOf(event)) {
                until = notes.events[k].start;
                break;
            }
        }
        event.length = until - event.start;
    }
}

// The rhythm repeated until it has at least the wanted events: each copy follows after the
// rhythm's length, or after its last event's end rounded up to a quarter when that is later;
// the length doubles each time. Returns the length.
int32 repeatRhythm(PhraseNoteList& rhythm, int32 wanted)
{
    int32 length = rhythm.len;
    // A length of zero would never grow, and one above half the int32 range would overflow when
    // doubled, so either stops the repeating. The rhythm must have an event on entry because the
    // last one is read below; the caller checks that.
    while (rhythm.CountEvents() < wanted && length > 0 && length <= INT32_MAX / 2) {
        // Fixed before anything is appended, so the loop copies the events present at the start of
        // this round. Eight events with 20 wanted grow to 16 and then 32, and a length of 1024
        // becomes 4096.
        const int32 count = rhythm.CountEvents();
        const int64 lastEnd = endOf(rhythm.events[count - 1]);
        int32 shift = length;
        // With a length of 1024 and a last event ending at 1100, the copies are shifted by 1280,
        // so they begin after that event has ended.
        if (lastEnd > length)
            shift = SaturateToInt32((lastEnd + kQuarterNote - 1) / kQuarterNote * kQuarterNote);
        for (int32 i = 0; i < count; i++) {
            PhraseNoteEvent copy;
            copy.CopyFrom(rhythm.events[i]);
            copy.start = SaturateToInt32(int64(copy.start) + shift);
            rhythm.AppendEvent(copy);
        }
        length *= 2;
    }
    rhythm.len = length;
    return length;
}

// The second slot matters just for the choice of an absolute note; the other choices ignore it.
constexpr VariationSlot kExtractRhythmSlots[] = {
    {"setnote",
        "Set All Notes To|Bass Note|Lowest Chord Note|Second Chord Note|Third Chord Note|Highest Chord "
        "Note|Absolute Note:",
        "Set all notes of a phrase to this value.", "", 3, 0x39, 0, 5, "", "", "", 1, 48, 0x1000081},
    {"notenum", "MIDI Note", "Set to absolute note from C-1 (=0) to G9 (=127).", "%.0f", 0, 0x3, 0, 127, "C-1", "",
        "G9", 60},
};

// Values are the positions of the choices in the "setnote" slot.
enum ExtractedNote : int32 {
    kBassNote = 0,
    kLowestChordNote = 1,
    kSecondChordNote = 2,
    kThirdChordNote = 3,
    kHighestChordNote = 4,
    kAbsoluteNote = 5,
};

// The description every onset gets; false for a choice outside the list (the notes stay as
// the rhythm extraction left them).
bool describe(PhraseNoteEvent& event, int32 choice, int32 absoluteNote)
{
    switch (choice) {
    case kBassNote:
        // The flags are assigned, not added, so whatever the extraction had set is dropped.
        event.flags = NOTE_BASS;
        event.note_index = 0;
        break;
    case kLowestChordNote:
    case kSecondChordNote:
    case kThirdChordNote:
        event.flags = NOTE_CHORD;
        // Chord notes count from 0, so the third one gets index 2.
        event.note_index = int8(choice - kLowestChordNote);
        break;
    case kHighestChordNote:
        event.flags = NOTE_CHORD | NOTE_FROM_TOP;
        // Together with NOTE_FROM_TOP, -1 picks the top chord note however many notes the chord
        // has.
        event.note_index = -1;
        break;
    case kAbsoluteNote:
        event.flags = NOTE_ABSOLUTE;
        event.note_index = int8(absoluteNote);
        break;
    default:
        return false;
    }
    // Cleared so that offsets left from the original note can't move the chosen pitch.
    event.steps = 0;
    event.semi = 0;
    event.oct = 0;
    return true;
}

} // namespace

void InitializeApplyRhythm(PhraseController* controller)
{
    DefineVariation(controller, "Apply Rhythm",
        "Slice notes according to the selected rhythm.\nIt is possible to join notes first.\nThe accents can be "
        "preserved or replaced from the rhythm.",
        kRhythmFlags, kVariationRhythm, ApplyApplyRhythm, kApplyRhythmSlots);
    giveEighthNotePattern(*controller);
}

void InitializeRhythmMapper(PhraseController* controller)
{
    DefineVariation(controller, "Rhythm Mapper", kRhythmMapperHelp, kRhythmFlags, kVariationRhythm,
        ApplyRhythmMapperVariation,
        kRhythmMapperSlots);
    giveEighthNotePattern(*controller);
}

void ApplyApplyRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr)
        return;
    const int32 position = phrase->GetPosition();
    PhraseNoteList rhythm;
    controller->GetPatternRhythm(rhythm);
    PhraseNoteList& notes = phrase->workingNotes;
    // The options are read at the phrase's start, so one setting covers the whole phrase.
    notes.JoinAndTransform(rhythm, isOn(*controller, kJoinNotes, position),
        isOn(*controller, kRemoveUnmatched, position), isOn(*controller, kPreserveAccents, position));
    // Purging and sorting must come before the sustain step, which looks for the next onset among
    // later list entries and would otherwise stop at deleted or misplaced notes.
    notes.PurgeDeleted();
    notes.SortEvents();
    if (isOn(*controller, kSustainNotes, position))
        sustainToNextOnset(notes);
}

void ApplyRhythmMapperVariation(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr)
        return;
    PhraseNoteList rhythm;
    controller->GetPatternRhythm(rhythm);
    // Leaves the phrase as it was, and guarantees repeatRhythm the event it needs.
    if (rhythm.CountEvents() == 0)
        return;
    controller->EnsureParamRandomSeeded(0);
    const int32 position = phrase->GetPosition();
    const int32 mapping = ReadOptionInt(*controller, kMapping, position);
    const int32 options = ReadOptionInt(*controller, kMappingOptions, position);
    TArray<PhraseNoteList::note_start> sections;
    // The tolerance equals the one in MapOnsetsOntoRhythm, so the number of onsets counted here
    // matches the number paired there.
    phrase->workingNotes.GetRhythmSections(sections, kOnsetTolerance, false);
    // Repeating happens for both kinds of mapping. The returned length closes the span after the
    // last rhythm event in the direct mapping.
    const int32 length = repeatRhythm(rhythm, sections.Count());
    // 0 chooses the direct mapping, and any other value slices.
    if (mapping != 0) {
        phrase->workingNotes.JoinAndTransform(rhythm, (options & kJoinFirst) != 0,
            (options & kRemoveUnmatchedNotes) != 0, (options & kKeepAccents) != 0);
    } else {
        MapOnsetsOntoRhythm(*phrase, rhythm, length, (options & kUseRhythmLengths) != 0);
    }
    phrase->workingNotes.PurgeDeleted();
    phrase->workingNotes.SortEvents();
}

void InitializeFollowTrackRhythm(PhraseController* controller)
{
    // Built on the first call and kept for the rest of the program, so the pointer handed over
    // below stays valid.
    static const std::string help = kFollowTrackFirstLine + std::string(kRhythmMapperHelp + kRhythmMapperFirstLine.size());
    DefineVariation(controller, "Follow Track Rhythm", help.c_str(), kFollowTrackRhythmFlags, kVariationRhythm,
        ApplyFollowTrackRhythm, kFollowTrackRhythmSlots);
}

void ApplyFollowTrackRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    // Checks the way from phrase to track to song before it is followed, and that a first
    // parameter exists before its hint is read.
    if (phrase == nullptr || phrase->GetTrack() == nullptr || phrase->GetTrack()->GetSong() == nullptr
        || controller->CountParams() == 0)
        return;
    Track* followed = phrase->GetTrack()->GetSong()->FindTrackById(controller->params[0].layoutHint);
    // Following itself would only feed the phrase's track its own rhythm, so that case ends here
    // like an unknown id.
    if (followed == nullptr || followed == phrase->GetTrack())
        return;
    const int32 position = phrase->GetPosition();
    PhraseNoteList rhythm;
    // Asks for the span the phrase covers, starting at the phrase's position.
    followed->GetRhythmInRange(position, phrase->GetLength(), &rhythm);
    if (rhythm.CountEvents() == 0)
        return;
    const int32 mapping = ReadOptionInt(*controller, kMapping, position);
    const int32 options = ReadOptionInt(*controller, kMappingOptions, position);
    // As there is no repeating here, a phrase with ten onsets over a rhythm of six events loses
    // its last four in the direct mapping, while slicing works with those six.
    if (mapping != 0) {
        phrase->workingNotes.JoinAndTransform(rhythm, (options & kJoinFirst) != 0,
            (options & kRemoveUnmatchedNotes) != 0, (options & kKeepAccents) != 0);
    } else {
        MapOnsetsOntoRhythm(*phrase, rhythm, rhythm.len, (options & kUseRhythmLengths) != 0);
    }
    phrase->workingNotes.PurgeDeleted();
    phrase->workingNotes.SortEvents();
}

void InitializeExtractRhythm(PhraseController* controller)
{
    DefineVariation(controller, "Extract Rhythm",
        "Set all notes of a phrase to a certain value.\nOverlapped notes are shortened.", kRhythmFlags,
        kVariationRhythm, ApplyExtractRhythm, kExtractRhythmSlots);
}

void ApplyExtractRhythm(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* phrase = target.Instance();
    if (phrase == nullptr)
        return;
    const int32 choice = ReadOptionInt(*controller, 0, phrase->GetPosition());
    const int32 absoluteNote = ReadOptionInt(*controller, 1, phrase->GetPosition());
    PhraseNoteList rhythm;
    // Extracts into a separate list, so the working notes stay whole until they are replaced
    // below.
    phrase->workingNotes.ExtractRhythm(rhythm, kOnsetTolerance, false, kEveryNote);
    // The choice is the same for all events, so a failure on the first one means that none can be
    // described and the loop may end.
    for (PhraseNoteEvent& event : rhythm.events) {
        if (!describe(event, choice, absoluteNote))
            break;
    }
    // This is where the other notes of each onset disappear, since the extracted list takes the
    // place of the full one.
    phrase->workingNotes = rhythm;
    phrase->workingNotes.PurgeDeleted();
    phrase->workingNotes.SortEvents();
}
