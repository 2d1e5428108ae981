// Fuzzes the 'NLst' reader: an accepted chunk holds no more notes than its bytes can, and
// written, read and written again it gives the same bytes.
#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/notes/NoteList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    NoteList list;
    if (list.Read(buffer) != 0)
        return 0;
    FuzzCheck(int64(list.CountNotes()) * 24 <= int64(size));
    PBuffer written;
    list.Write(written);
    FuzzCheck(written.Position() == 16 + 32 * list.CountNotes());
    PBuffer again;
    again.SetView(written.Data(), written.Position());
    NoteList read;
    FuzzCheck(read.Read(again) == 0);
    FuzzCheck(again.Position() == written.Position());
    PBuffer rewritten;
    read.Write(rewritten);
    FuzzCheck(rewritten.Position() == written.Position());
    for (int32 i = 0; i < written.Position(); ++i)
        FuzzCheck(rewritten.Data()[i] == written.Data()[i]);
    // The queries that only compare run on whatever the chunk held.
    list.Dump();
    list.CountOnsets();
    list.GetHighestNote();
    list.GetLastPosition();
    list.Sort();
    return 0;
}
