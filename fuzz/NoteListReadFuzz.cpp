// Fuzzes the 'nlst' reader (with the earlier untagged records): an accepted list holds no more
// events than its bytes can, takes no more storage than a small multiple of them, and written,
// read and written again it gives the same bytes. Inserting, converting and dumping run on
// whatever it held.
#include "RecordRoundTrip.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PhraseNoteList list;
    if (!ReadAndCheckRoundTrip(data, size, list))
        return 0;
    // Each event takes at least four bytes but the last, which may be cut short.
    FuzzCheck(int64(list.CountEvents()) <= int64(size) / 4 + 1);
    FuzzCheck(int64(list.events.Capacity()) <= int64(size) + 2 * PhraseNoteList::kGrowthStep);
    list.Dump();
    list.ToNoteList();
    // Each insertion scans the list: a bounded number keeps a long input from taking minutes.
    constexpr int32 kInsertedEvents = 2000;
    PhraseNoteList sorted(list.len);
    for (int32 i = 0; i < list.CountEvents() && i < kInsertedEvents; ++i) {
        sorted.InsertSorted(list.events[i], true);
        sorted.InsertCuttingSameNote(list.events[i], 16);
    }
    for (int32 i = 1; i < sorted.CountEvents(); ++i) {
        if (sorted.events[i].flags != NOTE_DELETED && sorted.events[i - 1].flags != NOTE_DELETED)
            FuzzCheck(sorted.events[i - 1].start <= sorted.events[i].start);
    }
    sorted.PasteEvents(sorted, 1);
    return 0;
}
