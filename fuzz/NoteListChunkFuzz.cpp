// Fuzzes the 'NLst' reader: an accepted chunk holds no more notes than its bytes can, and
// written, read and written again it gives the same bytes.
#include "RecordRoundTrip.h"
#include "music/notes/NoteList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NoteList list;
    if (!ReadAndCheckRoundTrip(data, size, list))
        return 0;
    FuzzCheck(int64(list.CountNotes()) * 24 <= int64(size));
    // The queries that only compare run on whatever the chunk held.
    list.Dump();
    list.CountOnsets();
    list.GetHighestNote();
    list.GetLastPosition();
    list.Sort();
    return 0;
}
