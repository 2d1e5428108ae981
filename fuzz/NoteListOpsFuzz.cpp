// Fuzzes the phrase note list's passes, queries and selection operations: a list decoded from
// the input (starts, lengths, notes, flags, deletion marks), then operations with arguments
// from the input. After SortEvents starts never decrease, after PurgeDeleted no mark is left,
// after RemoveNonNotes every note is valid, and the note groups cover every event once.
#include <vector>

#include "FuzzCheck.h"
#include "core/RandomNumbers.h"
#include "core/Signature.h"
#include "core/TList.h"
#include "music/notes/NoteGroup.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// Several passes are quadratic (or restart after each merge): a bounded list keeps each
// input fast.
constexpr int32 kMostEvents = 160;
constexpr int32 kMostOperations = 48;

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
    switch (operation % 40) {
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
    default: list.RemoveSameNoteOverlaps(); list.RemoveDuplicates(); break;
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
