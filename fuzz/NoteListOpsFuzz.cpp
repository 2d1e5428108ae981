// Fuzzes the phrase note list's passes, queries and selection operations, its fitting to
// lengths, rhythm sections and segments, its length, velocity and timing operations, and the
// operations that combine lists, transform note descriptions and step through note groups, and
// the editing commands of the phrase tools (NoteListCommandOps.h): a
// list decoded from the input (starts, lengths, notes, flags, deletion marks), then operations
// with arguments from the input, zero and negative periods, lengths, steps and counts
// included. After SortEvents starts never decrease, after PurgeDeleted no mark is left, after
// RemoveNonNotes every note is valid, the note groups and the rhythm sections cover every
// event once, the cutting operations leave nothing past their limits, and the length,
// velocity and timing operations and the combining ones keep the promises of
// NoteListTimingOps.h and NoteListCombiningOps.h. Repetitions take their periods from the
// input but raised so that the list stays small, as the quadratic passes need.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "FuzzCheck.h"
#include "NoteListCombiningOps.h"
#include "NoteListCommandOps.h"
#include "NoteListTimingOps.h"
#include "core/RandomNumbers.h"
#include "core/Signature.h"
#include "core/TList.h"
#include "music/notes/NoteGroup.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListSections.h"
#include "music/notes/RhythmVariation.h"

namespace {

// Several passes are quadratic (or restart after each merge): a bounded list keeps each
// input fast.
constexpr int32 kMostEvents = 160;
constexpr int32 kMostOperations = 48;
// The code of the length, velocity and timing operations (NoteListTimingOps.h), whose own
// byte picks one of them.
constexpr int32 kTimingOperation = 62;
// The operation byte of the combining, description and group operations
// (NoteListCombiningOps.h), whose own byte picks one of them. Every code was taken: this is
// PurgeDeleted's code with a flag bit that it does not read, a byte that no seed held at an
// operation, so that every seed keeps its meaning (PurgeDeleted stays at 0x04, 0x44 and 0xC4).
constexpr uint8 kCombiningOperation = 0x84;
// The operation byte of the editing commands (NoteListCommandOps.h), whose own byte picks one
// of them: PurgeExcluded's code with the flag bit that it does not read, a byte that no seed
// held at an operation.
constexpr uint8 kCommandOperation = 0x85;
static_assert(kMostEvents == kCombiningMostEvents, "the combining operations keep the list as small");

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool AtEnd() const { return fPosition >= fSize; }
    uint8 Byte() { return fPosition < fSize ? fData[fPosition++] : 0; }
    int16 Word() { return int16(uint16(Byte()) | uint16(Byte()) << 8); }
    // Ticks on a coarse grid, so that equal starts and touching notes are common.
    int32 Tick() { return int32(Word()) * 8; }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPosition = 0;
};

PhraseNoteEvent decodeEvent(ByteReader& in)
{
    static const uint32 kFlags[] = {NOTE_ABSOLUTE, NOTE_CHORD, NOTE_SCALE, NOTE_BASS, NOTE_ABSOLUTE | NOTE_SELECTED,
        NOTE_CHORD | NOTE_LOCKED, NOTE_EXCLUDED, NOTE_REMOVE, NOTE_WRAPPED, NOTE_DELETED, NOTE_SELECTED | NOTE_LOCKED,
        NOTE_NO_PICK};
    static const int16 kNotes[] = {60, 60, 62, 0, 127, 128, 129, -1000, -1};
    PhraseNoteEvent event;
    event.start = in.Tick();
    event.length = int32(int8(in.Byte())) * 8;
    const uint8 note = in.Byte();
    event.note_rendered = note < 200 ? int16(note % 128) : kNotes[note % 9];
    event.note_index = int8(in.Byte() % 4);
    event.offset = int32(int8(in.Byte())) / 16;
    event.level = in.Byte();
    event.flags = kFlags[in.Byte() % 12];
    return event;
}

void checkSorted(const PhraseNoteList& list)
{
    for (int32 i = 1; i < list.CountEvents(); ++i)
        FuzzCheck(list.events[i - 1].start <= list.events[i].start);
}

void checkGroups(PhraseNoteList& list, bool legato, int32 tolerance)
{
    TArray<NoteGroup> groups;
    TArray<int32> rests;
    list.GetNoteGroups(groups, rests, legato ? 1 : 0, tolerance);
    std::vector<int32> covered(size_t(list.CountEvents()), 0);
    for (const NoteGroup& group : groups) {
        FuzzCheck(group.eventIndices.Count() > 0);
        for (int32 index : group.eventIndices) {
            FuzzCheck(index >= 0 && index < list.CountEvents());
            ++covered[size_t(index)];
        }
    }
    for (int32 times : covered)
        FuzzCheck(times == 1);
}

// Every event ends by the next start (the last by the length), as CutAtNextStart leaves them,
// unless the cut is further back than a length can reach.
void checkCutAtNextStart(const PhraseNoteList& list)
{
    for (int32 i = 0; i < list.CountEvents(); ++i) {
        const int64 limit = i + 1 < list.CountEvents() ? list.events[i + 1].start : list.len;
        FuzzCheck(int64(list.events[i].start) + list.events[i].length <= limit || list.events[i].length == INT32_MIN);
    }
}

void checkSections(const PhraseNoteList& list, const TArray<PhraseNoteList::note_start>& sections)
{
    std::vector<int32> covered(size_t(list.CountEvents()), 0);
    for (int32 i = 0; i < sections.Count(); ++i) {
        FuzzCheck(i == 0 || sections[i - 1].start <= sections[i].start);
        FuzzCheck(sections[i].eventIndices.Count() > 0);
        for (int32 index : sections[i].eventIndices) {
            FuzzCheck(index >= 0 && index < list.CountEvents());
            ++covered[size_t(index)];
        }
    }
    for (int32 times : covered)
        FuzzCheck(times == 1);
}

// The period raised, when it is positive, so that the passes of each copies over [0, end) add
// no more than the list may hold.
int32 boundedPeriod(int32 period, int32 end, int32 each)
{
    if (period <= 0 || end <= 0 || each <= 0)
        return period;
    const int64 passes = std::max<int64>(1, kMostEvents / each);
    return int32(std::max<int64>(period, (int64(end) + passes - 1) / passes));
}

// A float from a byte: mostly in [-0.5, 3.5), and not a number for 255.
float fractionFrom(uint8 byte)
{
    return byte == 255 ? std::numeric_limits<float>::quiet_NaN() : (float(byte) - 32.0f) / 64.0f;
}

// The operations of fitting to lengths, the rhythm variation step, rhythm sections and
// segments.
void runFittingOperation(PhraseNoteList& list, ByteReader& in, rnd_context& random, uint8 operation, int32 a,
    int32 b, int32 small)
{
    const bool flagA = (operation & 0x40) != 0;
    const bool flagB = (operation & 0x80) != 0;
    const int32 count = list.CountEvents();
    PhraseNoteList other;
    switch (operation % 64) {
    case 38: list.RemoveEventsAt(a); break;
    case 39:
        list.RemoveFrom(a);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.start < a);
        break;
    case 40:
        list.TruncateAt(a);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.start < a && int64(event.start) + event.length <= a && event.note_rendered >= 0
                && event.note_rendered <= 127);
        break;
    case 41:
        list.ClipBeforeZero();
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.start >= 0 && int64(event.start) + event.length > 0);
        break;
    case 42:
        list.ClearSpan(a, b, flagA, flagB);
        FuzzCheck(list.CountEvents() <= 2 * count);
        break;
    case 43: {
        const int32 limit = a <= 0 ? list.len : a;
        list.ClipToLength(a, flagA);
        for (const PhraseNoteEvent& event : list.events) {
            if (flagA)
                FuzzCheck(int64(event.start) - event.offset >= 0 && int64(event.start) + event.length <= limit);
            else
                FuzzCheck(event.length >= 1 || int64(event.start) + event.length <= limit);
        }
        break;
    }
    case 44:
        list.InsertTime(a, b, flagA, flagB);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.start < list.len && event.length >= 0 && int64(event.start) + event.length <= list.len);
        break;
    case 45:
        list.RemoveTime(a, b, flagA, flagB);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.length >= 0);
        break;
    case 46: list.RemoveNegativeLengths(); list.ShiftFrom(small, a); break;
    case 47:
        list.ScaleTimes(small, a);
        list.Stretch(b, small);
        list.ScaleTimesTo(small);
        break;
    case 48:
        if (list.RotateStarts(a, b, small * 16))
            checkSorted(list);
        break;
    case 49: {
        list.SortEvents();
        const int32 moved = flagA ? list.FitSpanToQuarters() : list.FitSpanToNotes();
        FuzzCheck(count > 0 || moved == 0);
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.start >= 0);
        break;
    }
    case 50: list.RepeatOrCut(boundedPeriod(a, b, count), b); break;
    case 51: list.CutToLength(boundedPeriod(a, list.len, count)); break;
    case 52: {
        const uint32 bytes
            = uint32(in.Byte()) | uint32(in.Byte()) << 8 | uint32(in.Byte()) << 16 | uint32(in.Byte()) << 24;
        const int32 codes = int32(bytes);
        const int32 pattern = int32(uint32(in.Byte()) | uint32(in.Byte()) << 8 | uint32(in.Byte()) << 24);
        const rnd_context before = random;
        if (flagA)
            list.Fit(boundedPeriod(a, b, count + 2), b, codes, pattern, &random);
        else
            list.RepeatWithVariations(boundedPeriod(a, b, count + 2), b, codes, pattern, &random);
        FuzzCheck(random.s0 == before.s0 && random.s1 == before.s1);
        break;
    }
    case 53: {
        other = list;
        const int32 longest = std::max<int32>(1, kMostEvents / std::max<int32>(1, count));
        const int32 length = other.len > 0 ? int32(std::min<int64>(a, int64(other.len) * longest)) : a;
        if (flagA)
            list.AssignLooped(length, other);
        else
            list.AssignStretched(length, other);
        FuzzCheck(list.CountEvents() <= kMostEvents + count);
        break;
    }
    case 54:
        list.FillLargestGap(&random);
        FuzzCheck(list.CountEvents() == count || list.CountEvents() == count + 1);
        break;
    case 55:
        ApplyRhythmVariation(&random, list, in.Byte());
        checkCutAtNextStart(list);
        break;
    case 56: {
        TArray<PhraseNoteList::note_start> sections;
        list.GetRhythmSections(sections, small, flagA);
        checkSections(list, sections);
        list.FindOnsetGroup(small, b);
        break;
    }
    case 57: {
        list.DisplaceRhythmSections(other, small % 20 - 4, &random);
        FuzzCheck(other.CountEvents() == 0 || other.CountEvents() == count);
        if (count > 0 && other.CountEvents() == count)
            list = other;
        break;
    }
    case 58: {
        const int32 index = list.FindFirstStartAtOrAfter(a);
        FuzzCheck(index >= -1 && index < count);
        for (int32 i = 0; i < count; ++i) {
            if (index < 0)
                FuzzCheck(list.events[i].start < a);
            else if (list.events[i].start >= a)
                FuzzCheck(list.events[index].start < list.events[i].start
                    || (list.events[index].start == list.events[i].start && index <= i));
        }
        break;
    }
    case 59: {
        TArray<int32> order;
        const int32 handed = in.Byte() % 8;
        for (int32 i = 0; i < handed; ++i)
            order.Add(int32(uint32(in.Byte() % 12) | uint32(in.Byte() & 0xC0) << 24));
        const int32 maximum = int32(in.Byte() % 12) - 2;
        const int32 orderMode = int32(in.Byte() % 4) - 1;
        const int32 found = list.RearrangeSegments(maximum, small % 12 - 1, small, int32(in.Byte() % 4) - 1, b / 16,
            &random, other, orderMode, order, fractionFrom(in.Byte()), fractionFrom(in.Byte()));
        FuzzCheck(found >= 0 && other.len == list.len);
        FuzzCheck(order.Count() <= std::max(handed, std::max(1, maximum)));
        if (other.CountEvents() <= kMostEvents)
            list = other;
        break;
    }
    case 60: {
        const int32 length = b / 16;
        int32 step = a / 16;
        if (step > 0 && length / step > 512)
            step = length / 512 + 1;
        const int32 found = list.SwapSegments(int32(in.Byte() % 12) - 2, step, small, int32(in.Byte() % 4) - 1, length,
            &random, other);
        FuzzCheck(found >= 0 && other.len == list.len);
        FuzzCheck(found != 0 || other.CountEvents() == count);
        if (other.CountEvents() <= kMostEvents)
            list = other;
        break;
    }
    case 61: list.RemoveSameNoteOverlaps(); list.RemoveDuplicates(); break;
    default: list.CutAtNextStart(); checkCutAtNextStart(list); break;
    }
}

void runOperation(PhraseNoteList& list, ByteReader& in, rnd_context& random)
{
    const uint8 operation = in.Byte();
    const int32 a = in.Tick();
    const int32 b = in.Tick();
    const int32 small = int32(in.Byte()) - 8;
    TArray<int32> indices;
    TArray<PhraseNoteEvent*> pointers;
    TList<PhraseNoteEvent*> pointerList;
    int32 first = 0;
    int32 last = 0;
    if (operation % 64 == kTimingOperation) {
        RunTimingOperation(list, in.Byte(), a, b, small, random);
        return;
    }
    if (operation == kCombiningOperation) {
        RunCombiningOperation(list, in.Byte(), a, b, small, random);
        return;
    }
    if (operation == kCommandOperation) {
        RunCommandOperation(list, in.Byte(), a, b, small, random);
        return;
    }
    if (operation % 64 >= 38) {
        runFittingOperation(list, in, random, operation, a, b, small);
        return;
    }
    switch (operation % 64) {
    case 0: list.SortEvents(); checkSorted(list); break;
    case 1: list.MarkDeleted(small); break;
    case 2: list.MarkDeletedInRange(a, b); break;
    case 3: list.MarkZeroLengthDeleted(); break;
    case 4:
        list.PurgeDeleted();
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.flags != NOTE_DELETED);
        break;
    case 5: list.PurgeExcluded(); break;
    case 6: list.RemoveMarkedEvents(); break;
    case 7:
        indices.Add(small);
        indices.Add(a);
        list.RemoveEventsAtIndices(indices);
        break;
    case 8:
        list.RemoveNonNotes();
        for (const PhraseNoteEvent& event : list.events)
            FuzzCheck(event.note_rendered >= 0 && event.note_rendered <= 127);
        break;
    case 9: {
        const int32 left = list.RemoveDroppedEvents();
        FuzzCheck(left == list.CountEvents());
        break;
    }
    case 10: {
        const int32 left = list.RemoveDuplicates();
        FuzzCheck(left == list.CountEvents());
        break;
    }
    case 11: list.RemoveSameNoteOverlaps(); break;
    case 12: list.TrimSameNoteOverlaps(); break;
    case 13: list.MergeSameNoteOverlaps(small, (operation & 0x40) != 0, (operation & 0x80) != 0); break;
    case 14:
        // The monophony pass expects a sorted list.
        list.SortEvents();
        list.MakeMonophonic(small % 3, (operation & 0x40) != 0 ? a : -1, &random);
        break;
    case 15: list.CutAtNextStart(); break;
    case 16: list.HasOverlaps(); list.OverlapsOthers(small); list.HasSameNoteOverlap(); list.IsMonophonic(); break;
    case 17: list.IsSoundingAt(a); list.HasEventIn(a, b); list.HasStartAt(a); list.HasValue(small); break;
    case 18:
        list.CountStartsInRange(a, b);
        list.CountStartsNear(a, small);
        list.CountBarStarts(a, b, Signature{int8(small), int8(in.Byte() % 20)});
        list.CountOnsets();
        break;
    case 19: list.CountOnsetsWithGap(small * 16); checkSorted(list); break;
    case 20:
        list.EarliestStart();
        list.EndOfNotes();
        list.FirstAndLastIndex(first, last);
        list.FirstAndLastSelected(first, last);
        list.FirstAndLastEditable(first, last);
        list.FirstSelectedStart();
        list.FirstIndexAtOrAfter(a);
        list.IndexOfFlags(int32(NOTE_DELETED));
        break;
    case 21:
        list.HighestNote();
        list.LowestNote();
        list.HighestNoteInRange(a, b);
        list.HighestNoteIndexInRange(a, b);
        list.LowestNoteIndexInRange(a, b);
        list.HighestValue();
        list.LowestValue();
        list.ShortestEventIndex();
        list.LongestEventIndex();
        break;
    case 22:
        list.ShortestGap(a, (operation & 0x40) != 0, &indices);
        list.LongestGap(b, (operation & 0x80) != 0, &indices);
        for (int32 index : indices)
            FuzzCheck(index >= -1 && index < list.CountEvents());
        break;
    case 23:
        list.CollectAround(indices, a, small);
        list.CollectEndingAround(indices, a, small);
        list.CollectEndingIn(indices, a, b);
        list.CollectWithin(indices, a, b);
        FuzzCheck(list.CollectStartingIn(indices, a, b) >= 0);
        list.CollectStartingOrSounding(indices, a, b);
        list.CollectAtOnset(a, indices);
        list.CollectOnsetEvents(indices, small);
        for (int32 index : indices)
            FuzzCheck(index >= 0 && index < list.CountEvents());
        break;
    case 24: {
        list.CollectOnsetEventPointers(pointerList, small);
        list.CollectWithNote(indices, int16(small));
        list.CollectUsedNotes(indices);
        TArray<int16> notes;
        list.CollectDistinctNotes(notes);
        list.CollectShortest(indices);
        list.CollectLongest(indices);
        TArray<PhraseNoteList::SelectedEvent> selected;
        const int32 counted = list.CollectSelected(&selected, 1, nullptr);
        FuzzCheck(counted == selected.Count());
        break;
    }
    case 25:
        list.FindOnsetGroup(small, a, &pointers, &first);
        for (PhraseNoteEvent* event : pointers)
            FuzzCheck(event >= list.events.begin() && event < list.events.end());
        list.OnsetGroupPosition(small, b);
        break;
    case 26: checkGroups(list, (operation & 0x40) != 0, small + 8); break;
    case 27: list.DeselectAll(); list.SelectEvent(small); list.SingleSelectedIndex(); break;
    case 28: list.SelectAll(); list.AnySelected(); list.CountSelected(); break;
    case 29: list.ClearFlagBit11(); list.LockUnselected(); list.UnlockUnselected(); break;
    case 30:
        if (list.CountEvents() < kMostEvents)
            list.DuplicateSelected();
        break;
    case 31:
        if (list.CountEvents() < kMostEvents)
            list.SplitEvent(small, a, (operation & 0x40) != 0);
        break;
    case 32:
        if (list.CountEvents() < kMostEvents / 4) {
            indices.Add(a);
            indices.Add(b);
            list.SplitAtPositions(indices, (operation & 0x40) != 0);
            checkSorted(list);
        }
        break;
    case 33: list.JoinWithNeighbour(small, (operation & 0x40) != 0); break;
    case 34: list.HasCloseRepeat(small, (operation & 0x40) != 0); break;
    case 35: {
        const int32 lastIndex = list.MergeRepeatedNotes((operation & 0x40) != 0, small);
        FuzzCheck(lastIndex == list.CountEvents() - 1);
        break;
    }
    case 36: {
        indices.Add(a);
        const int32 lastIndex = list.MergeRepeatedNotesExcept(indices, small);
        FuzzCheck(lastIndex == list.CountEvents() - 1);
        break;
    }
    case 37: {
        TList<NoteGroup*> groups;
        TArray<int32> rests;
        list.GetNoteGroups(groups, rests, 0, 16);
        for (int32 i = 0; i < groups.Count(); ++i)
            delete groups.ItemAt(i);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    PhraseNoteList list(in.Tick());
    const int32 count = in.Byte() % kMostEvents;
    for (int32 i = 0; i < count && !in.AtEnd(); ++i)
        list.AddEvent(decodeEvent(in));
    rnd_context random{0x0123456789ABCDEFULL, uint64(size) + 1};
    for (int32 i = 0; i < kMostOperations && !in.AtEnd(); ++i)
        runOperation(list, in, random);
    checkGroups(list, true, 16);
    return 0;
}
