// Fuzzes the readers of PBuffer records: 'PBuf' archives, count-prefixed chunks and typed
// reads, each bounded by the input.
#include <vector>

#include "core/PBuffer.h"
#include "core/PString.h"

// Reads the same bytes in three independent passes: as archives, as chunks and as a run of typed
// values. Each pass has its own view with its own position over the one vector, which outlives
// them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Also keeps the size within int32 for the casts below.
    if (size > (1 << 20))
        return 0;
    const std::vector<uint8> bytes(data, data + size);

    PBuffer archive;
    archive.SetView(bytes.data(), int32(bytes.size()));
    for (int32 records = 0; records < 64; ++records) {
        PBuffer restored;
        const int32 before = archive.Position();
        // A refused archive must leave the position where it was, so a caller can try another
        // reader there.
        if (restored.Unarchive(archive) != P_OK) {
            if (archive.Position() != before)
                __builtin_trap();
            break;
        }
        if (restored.Size() != restored.Position() || archive.Position() > archive.Size())
            __builtin_trap();
        // An archive of the restored buffer restores to the same bytes.
        PBuffer again;
        restored.Archive(again);
        // Back to the start, so that Unarchive reads what Archive has just written.
        again.SetPosition(0);
        PBuffer twice;
        if (twice.Unarchive(again) != P_OK || !twice.IsEqual(restored))
            __builtin_trap();
    }

    PBuffer chunks;
    chunks.SetView(bytes.data(), int32(bytes.size()));
    PBuffer target;
    // No count bounds this loop: it ends only because a read fails, so a successful ReadChunk has
    // to move the position forward.
    while (chunks.ReadChunk(target) == P_OK) {
    }
    if (chunks.Position() > chunks.Size())
        __builtin_trap();

    PBuffer values;
    values.SetView(bytes.data(), int32(bytes.size()));
    while (values.Remaining() > 0) {
        int8 i8;
        int16 i16;
        int64 i64;
        double d;
        PRect rect;
        PString text;
        char name[8];
        // The values aren't checked; the reads run on past the end of short input.
        values.ReadInt8(i8).ReadInt16(i16).ReadString(text).ReadInt64(i64).ReadDouble(d).ReadRect(rect);
        values.ReadString(name, sizeof(name));
        values.SkipTo('PBuf');
    }
    return 0;
}
