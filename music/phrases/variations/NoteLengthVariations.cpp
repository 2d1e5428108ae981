// The definitions of the note-length variations, and the bodies that set lengths: "Adjust Note
// Lengths", its v2 and "Staccato-Legato".
#include "music/phrases/variations/NoteLengthVariations.h"

#include <algorithm>
#include <climits>

#include "core/Saturate.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/VariationSlots.h"

namespace {

constexpr const char* kNoteLengthsHelp
    = "Specify the note lengths in phrase or tracks.\nNotes can last until the next event,\nor can have equal lengths.";
// The text before the first bar is the title, so the choices count from 0 at "Sustain Notes".
// Their order is tied to kSustainCaps (0 to 4), the shortest gap (5) and kEqualLengths (6 to 12);
// moving an entry means moving its table value too.
constexpr const char* kNoteLengthsChoices
    = "Note Lengths|Sustain Notes|Sustain Notes - Maximum 4 Quarter Notes|Sustain Notes - Maximum 3/4|Sustain Notes - "
      "Maximum 2/4|Sustain Notes - Maximum 1/4|Equal Lengths - Shortest Division|Equal Lengths - 2/4|Equal Lengths - "
      "3/8|Equal Lengths - 1/4|Equal Lengths - 1/8|Equal Lengths - 1/16|Equal Lengths - 1/32|Equal Lengths - 1/64";
constexpr const char* kLengthsHelp = "You have great control over note lengths using this variation";

constexpr VariationSlot kAdjustSlots[] = {
    {"notelengths", kNoteLengthsChoices, kNoteLengthsHelp, "", 3, 0x39, 0, 15, "", "", "", 0, 100},
};

// The slider's middle, 0.5, is the neutral point: it gives 512 ticks as an equal length, a factor
// of 1 as a percentage and a change of 0 as an offset.
constexpr VariationSlot kAdjust2Slots[] = {
    {"notelengths", "Note Lengths|Set Equal Lengths:|Change By Percentage:|Change By Offset:", kNoteLengthsHelp, "", 3,
        0x39, 0, 2, "", "", "", 0, 100},
    {"parameter", "Length", "Length or percentage depending on the note length option.", "", 0, 0x3, 0, 1, "-", "",
        "+", 0.5f},
};

// The range goes past 100 on purpose: the last ten units add the overlap, up to 64 ticks.
constexpr VariationSlot kStaccatoLegatoSlots[] = {
    {"staccatolegato", "Staccato-Legato",
        "Make the notes shorter (staccato) or\nlonger until the next event (legato).\nWhen using legato, notes that "
        "end\nafter the next event will be shortened.\nUsing values >100 will make overlapped notes (max 1/16).",
        "%.0f", 0, 0x1F, -100, 110, "STAC.", " ", "LEG.", 0},
};

constexpr VariationSlot kMonophonicSlots[] = {
    {"sametime", "Concurrent Notes|Use Lowest|Use Highest|Use Random",
        "Choose what to do with notes beginning at the same time. Only one note can remain, this can be the lowest, "
        "highest or random note.",
        "", 3, 0x39, 0, 2, "", "", "", 1},
};

// Start and length count eighths of a beat, so 128 stands for 16 beats and the default length of 8
// is one beat, or 256 ticks. ApplyRests reads the slots by position: start, length, restart.
constexpr VariationSlot kRestsSlots[] = {
    {"start", "Start",
        "Start of the rest.\nFor phrases it is an offset from the phrase position.\nWhen applied to a track, this is "
        "an offset from each bar.",
        "+%8s", 0, 0x1F, 0, 128, "+0", "", "+16", 0},
    {"length", "Length", "Length of the rest in beats.", "%8s", 0, 0x1F, 0, 128, "0", "", "16", 8},
    {"restart", "Allow Notes To Restart After Rest",
        "When a note to be removed ends after the rest,\nit can be removed or restarted.", "%.0f", 2, 0x39, 0, 1, "", "",
        "", 0, 100},
};

constexpr VariationSlot kSimplifySlots[] = {
    {"steps", "Steps", "The number of simplification steps to execute.", "%.0f", 0, 0x3, 0, 20, "0", "", "20", 1},
};

// Indexed directly by the choice; the first entry is a cap that never takes effect.
constexpr int32 kSustainCaps[] = {INT32_MAX, 1024, 768, 512, 256};
// Indexed by the choice less 6, so choice 9 reads entry 3, which is 128 ticks.
constexpr int32 kEqualLengths[] = {512, 384, 256, 128, 64, 32, 16};
constexpr int32 kLastSustainChoice = 4;
constexpr int32 kShortestGapChoice = 5;
constexpr int32 kFirstEqualChoice = 6;
constexpr int32 kShortestLength = 16;
// Range mode starts its minimum here, so the common length never exceeds 4096 ticks even when
// every phrase has wider gaps.
constexpr int32 kRangeShortestGapStart = 4096;

// Added in 64 bits and clamped, so a huge length cannot wrap to an end before the start.
int32 endOf(const PhraseNoteEvent& event)
{
    return SaturateToInt32(int64(event.start) + event.length);
}

// The start of the first event after the index that begins at or after its end (of the same
// note when asked); the list's length when none does.
int32 nextStartInPhrase(const PhraseNoteList& notes, int32 index, bool sameNote)
{
    // A start inside the note does not count: for a note from 0 to 300 with later starts at 256
    // and 512 the result is 512. The first match is returned, so it is the nearest one only while
    // the list is sorted by start. The note's own length is read here, so callers must ask before
    // they change it.
    const PhraseNoteEvent& event = notes.events[index];
    const int32 end = endOf(event);
    for (int32 k = index + 1; k < notes.CountEvents(); k++) {
        const PhraseNoteEvent& other = notes.events[k];
        if (other.start >= end && (!sameNote || other.IsSameNote(event)))
            return other.start;
    }
    return notes.len;
}

// The earliest absolute start after an event of a phrase of the request: among the later events
// of its phrase and the events of the phrases after it, those (of the same note when asked)
// whose absolute grid position lies after the event's. The search stops at a phrase that begins
// after what it found; with nothing found, the end of the event's phrase.
int64 nextStartInRange(const TList<PhraseInstance*>& phrases, int32 phraseIndex, int32 index, bool sameNote)
{
    PhraseInstance& own = *phrases.ItemAt(phraseIndex);
    const PhraseNoteEvent& event = own.workingNotes.events[index];
    // The grid position leaves out the event's own offset, so notes of one chord that were shifted
    // by different amounts are not taken for each other's successor. The note's length plays no
    // part, unlike in the search within one phrase.
    const int64 grid = int64(own.GetPosition()) + event.start - event.offset;
    int64 earliest = INT64_MAX;
    auto consider = [&](const PhraseInstance& phrase, const PhraseNoteEvent& other) {
        if (sameNote && !other.IsSameNote(event))
            return;
        // The comparison uses grid positions but the result is the real start, offset included, so
        // a sustained note reaches the point where the next one sounds.
        if (int64(phrase.GetPosition()) + other.start - other.offset > grid)
            earliest = std::min(earliest, int64(phrase.GetPosition()) + other.start);
    };
    for (int32 k = index + 1; k < own.workingNotes.CountEvents(); k++)
        consider(own, own.workingNotes.events[k]);
    for (int32 j = phraseIndex + 1; j < phrases.Count(); j++) {
        const PhraseInstance& next = *phrases.ItemAt(j);
        // Stopping here relies on the phrases being listed by position. A found start at or below
        // tick 0 does not end the search.
        if (earliest != INT64_MAX && earliest > 0 && next.GetPosition() > earliest)
            break;
        for (const PhraseNoteEvent& other : next.workingNotes.events)
            consider(next, other);
    }
    // Nothing follows, so the note may last to the end of its own phrase, not to the end of the
    // range.
    if (earliest == INT64_MAX)
        return int64(own.GetPosition()) + own.GetLength();
    return earliest;
}

// Calls back with each visited phrase and its index in the request's list, or with the placed
// phrase and -1.
template <typename Visit>
void forEachPhraseWithIndex(PhraseApplyTarget target, Visit visit)
{
    if (!target.IsRange()) {
        if (target.Instance() != nullptr)
            visit(*target.Instance(), -1);
        return;
    }
    const PhraseRangeRequest& request = *target.Range();
    // The index is looked up in the request's own list rather than counted during the visits,
    // because the search for the next start continues from that place in the same list.
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) { visit(phrase, request.phrases->IndexOf(&phrase)); });
}

// Where an event's sustain or legato ends: in its phrase (-1), or across the request's phrases,
// as a tick relative to the phrase.
int64 relativeNextStart(PhraseApplyTarget target, PhraseInstance& phrase, int32 phraseIndex, int32 index, bool sameNote)
{
    if (phraseIndex < 0)
        return nextStartInPhrase(phrase.workingNotes, index, sameNote);
    // The search works in absolute ticks, while event starts count from the phrase. With the
    // phrase at 1024 and the next start at 2048, the result is 1024.
    return nextStartInRange(*target.Range()->phrases, phraseIndex, index, sameNote) - phrase.GetPosition();
}

int32 shortestGapOf(const PhraseNoteList& notes)
{
    return notes.ShortestGap(notes.len, false, nullptr);
}

} // namespace

void InitializeAdjustNoteLengths(PhraseController* controller)
{
    DefineVariation(controller, "Adjust Note Lengths", kLengthsHelp, PhraseControllerFlags::HandlesRange, kVariationRhythm,
        ApplyAdjustNoteLengths, kAdjustSlots);
}

void InitializeAdjustNoteLengths2(PhraseController* controller)
{
    DefineVariation(controller, "Adjust Note Lengths v2", kLengthsHelp, PhraseControllerFlags::HandlesRange, kVariationRhythm,
        ApplyAdjustNoteLengths2, kAdjust2Slots);
}

void InitializeStaccatoLegato(PhraseController* controller)
{
    DefineVariation(controller, "Staccato-Legato",
        "Make notes shorter (staccato) or longer\n(legato) than the original length.", PhraseControllerFlags::HandlesRange,
        kVariationRhythm, ApplyStaccatoLegato, kStaccatoLegatoSlots);
}

void InitializeMakeMonophonic(PhraseController* controller)
{
    DefineVariation(controller, "Make Monophonic", "Make notes shorter if they overlap in time to make monophonic phrases.",
        PhraseControllerFlags::RendersAgain | PhraseControllerFlags::HandlesRange, kVariationPitch, ApplyMakeMonophonic,
        kMonophonicSlots);
}

void InitializeRests(PhraseController* controller)
{
    DefineVariation(controller, "Rests", "You can add rests to a phrase or track using this variation",
        PhraseControllerFlags::HandlesRange, kVariationRhythm, ApplyRests, kRestsSlots);
}

void InitializeSimplifyPhrase(PhraseController* controller)
{
    // HandlesRange is left out here, in line with the body, which works on a single placed phrase
    // and returns when there is none.
    DefineVariation(controller, "Simplify Phrase",
        "The rhythm can be simplified with this variation by omitting short, or less important notes.\nEnter the "
        "number of simplification steps to execute.",
        PhraseControllerFlags::RendersAgain, kVariationSimplify, ApplySimplifyPhrase, kSimplifySlots);
}

void ApplyAdjustNoteLengths(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    const int32 choice = ReadOptionInt(*controller, 0, SingleReadTick(target));
    // The upper bound is 6 + 7 = 13, so 12 is the last valid choice. Both tables are indexed by
    // the choice below, so this test has to come first.
    if (choice < 0 || choice >= kFirstEqualChoice + int32(std::size(kEqualLengths)))
        return;
    if (choice >= kFirstEqualChoice) {
        ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
            for (PhraseNoteEvent& event : phrase.workingNotes.events)
                event.length = kEqualLengths[choice - kFirstEqualChoice];
        });
        return;
    }
    // The gap is measured over all phrases before any length is written, so in range mode every
    // phrase gets the same length, taken from the tightest one.
    if (choice == kShortestGapChoice) {
        int32 gap = PhraseNoteList::kNoSmallest;
        if (target.IsRange()) {
            gap = kRangeShortestGapStart;
            if (target.Range()->phrases != nullptr) {
                for (const PhraseInstance* phrase : *target.Range()->phrases)
                    gap = std::min(gap, shortestGapOf(phrase->workingNotes));
            }
        } else if (target.Instance() != nullptr) {
            gap = shortestGapOf(target.Instance()->workingNotes);
        }
        // A single onset has no gap: its notes keep their lengths.
        if (gap == PhraseNoteList::kNoSmallest)
            return;
        // Onsets a few ticks apart, such as a slightly spread chord, would otherwise shorten every
        // note to almost nothing.
        gap = std::max(gap, kShortestLength);
        ForEachTargetPhrase(target, [gap](PhraseInstance& phrase) {
            for (PhraseNoteEvent& event : phrase.workingNotes.events)
                event.length = gap;
        });
        return;
    }
    // Choices 0 to 4 remain. Lengths are rewritten in list order, which does not disturb later
    // searches: each one reads only its own note's length and the starts after it.
    forEachPhraseWithIndex(target, [&](PhraseInstance& phrase, int32 phraseIndex) {
        for (int32 i = 0; i < phrase.workingNotes.CountEvents(); i++) {
            PhraseNoteEvent& event = phrase.workingNotes.events[i];
            // The next start and the event's start both count from the phrase, so the difference
            // is the length that just reaches the next same note.
            const int64 sustain = relativeNextStart(target, phrase, phraseIndex, i, true) - event.start;
            // The cap only shortens. A note at 0 whose next same note is at 1024 gets 768 ticks
            // with choice 2, but keeps the full 1024 with choice 0 or 1.
            event.length = SaturateToInt32(std::min<int64>(sustain, kSustainCaps[choice]));
        }
    });
}

void ApplyAdjustNoteLengths2(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    const int32 choice = ReadOptionInt(*controller, 0, SingleReadTick(target));
    if (choice < 0 || choice > 2)
        return;
    ForEachTargetPhrase(target, [&](PhraseInstance& phrase) {
        for (PhraseNoteEvent& event : phrase.workingNotes.events) {
            // The slider is read at each note's absolute position, so it can vary along the
            // phrase, while the choice above is read once for the whole target.
            const double v = ReadOption(*controller, 1, SaturateToInt32(int64(phrase.GetPosition()) + event.start));
            int32 length = event.length;
            // Each choice maps the slider around 0.5. Equal lengths: 0.25 gives 256, 0.75 gives
            // 512 + 768 = 1280 and 1 gives 2048. Percentage: 0.25 halves the length, 0.75
            // multiplies it by 4.5 and 1 by 8. Offset: 0.25 takes off 512 ticks and 0.75 adds 512.
            // The two formulas of a choice meet at 0.5, so the slider makes no jump there.
            if (choice == 0)
                length = v >= 0.5 ? SaturateToInt32(512 + int64(TruncateToInt32((v - 0.5) * 3072)))
                                  : TruncateToInt32(v * 1024);
            else if (choice == 1)
                length = v >= 0.5 ? TruncateToInt32(((v - 0.5) * 14 + 1) * length) : TruncateToInt32(length * 2 * v);
            else
                length = SaturateToInt32(int64(length) - TruncateToInt32(1024 - v * 2048));
            // A slider at 0 gives length 0 for the first two choices, and an offset can go below
            // zero; the floor turns both into 16 ticks. It also raises notes that were shorter
            // before.
            event.length = std::max(length, kShortestLength);
        }
    });
}

void ApplyStaccatoLegato(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    // An amount of exactly 0 matches no branch and leaves the note as it is.
    forEachPhraseWithIndex(target, [&](PhraseInstance& phrase, int32 phraseIndex) {
        for (int32 i = 0; i < phrase.workingNotes.CountEvents(); i++) {
            PhraseNoteEvent& event = phrase.workingNotes.events[i];
            const double amount
                = ReadOption(*controller, 0, SaturateToInt32(int64(phrase.GetPosition()) + event.start));
            const double length = event.length;
            if (amount < 0) {
                // At -50 a note of 256 ticks becomes 256 - 96 = 160, and at -100 any note becomes
                // 64. A note already shorter than 64 therefore grows towards it.
                event.length = TruncateToInt32((length - 64) * amount * 0.01 + length);
            } else if (amount > 100) {
                // The overlap is added to the note's present length without looking for the next
                // start: 110 adds 64 ticks.
                event.length = TruncateToInt32((amount - 100) * 6.4 + length);
            } else if (amount > 0) {
                // Any later note counts here, not just the same one. With a length of 256 from
                // tick 0 and the next start at 512, an amount of 50 gives 384 and 100 gives 512.
                // Across a range the next start may lie inside the note; the difference is then
                // negative and the note is shortened.
                const double next = double(relativeNextStart(target, phrase, phraseIndex, i, false));
                event.length = TruncateToInt32((next - event.start - length) * amount * 0.01 + length);
            }
        }
    });
}
