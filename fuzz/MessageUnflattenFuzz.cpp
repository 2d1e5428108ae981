// Fuzzes PMessage::Unflatten and UnflattenReadable: any bytes as a form of either byte
// order (the input's own magic, then forced to each order), nested forms included. A form
// that reads (whole, or up to its damage) must flatten again and read back to the same
// flattened bytes.
#include <cstring>
#include <vector>

#include "core/PMessage.h"
#include "core/PString.h"

namespace {

void checkRoundTrip(const PMessage& message)
{
    const int32 size = message.FlattenedSize();
    if (size < 16)
        __builtin_trap();
    std::vector<uint8> form(static_cast<size_t>(size));
    if (message.Flatten(form.data(), size) != P_OK)
        __builtin_trap();
    PMessage again;
    if (again.Unflatten(form.data(), size, true) != P_OK || again.FlattenedSize() != size)
        __builtin_trap();
    std::vector<uint8> second(static_cast<size_t>(size));
    if (again.Flatten(second.data(), size) != P_OK || second != form)
        __builtin_trap();
}

void readOnce(const uint8* data, size_t size, bool trusted)
{
    PMessage readable;
    if (readable.UnflattenReadable(data, int32(size), trusted) == P_OK)
        checkRoundTrip(readable);
    PMessage message;
    if (message.Unflatten(data, int32(size), trusted) != P_OK)
        return;
    checkRoundTrip(message);
    PString dump;
    message.Dump(dump);
    for (int32 i = 0; i < message.CountFields(); ++i) {
        const PMessage::Field& field = message.FieldAt(i);
        message.GetString(field.name);
        message.GetRect(field.name);
        message.GetBool(field.name);
    }
    PMessage copy(message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    // Exactly the input's bytes, so reads past them are caught.
    std::vector<uint8> bytes(data, data + size);
    readOnce(bytes.data(), bytes.size(), false);
    readOnce(bytes.data(), bytes.size(), true);
    if (size >= 4) {
        for (uint32 magic : {uint32('PMSG'), uint32(0x47534D50)}) {
            std::memcpy(bytes.data(), &magic, 4);
            readOnce(bytes.data(), bytes.size(), false);
        }
    }
    return 0;
}
