// PMessage: the flattened 'PMSG' form (written in the machine's little-endian order, read
// in either order) and the text dump.
//
// Form: magic, block size, what, then per field: data size, type, name length L (room
// for the name, its zero and padding to 4), the name, the data padded to 4; then 0.
// A data size of 0 is the end mark, so fields without data are left out when writing.
#include <cinttypes>
#include <cstring>

#include "core/PMessage.h"
#include "core/PString.h"
#include "platform/DebugOutput.h"

namespace {

constexpr uint32 kMagic = 'PMSG';
constexpr uint32 kSwappedMagic = 0x47534D50;
constexpr int32 kHeaderSize = 12;
constexpr int32 kFieldHeaderSize = 12;

bool hasMagic(const uint8* form)
{
    uint32 magic = 0;
    std::memcpy(&magic, form, 4);
    return magic == kMagic || magic == kSwappedMagic;
}

uint32 nameRoom(const char* name)
{
    return uint32((std::strlen(name) + 4) & ~size_t(3));
}

uint32 padded(uint32 size)
{
    return (size + 3) & ~uint32(3);
}

bool isWritten(const PMessage::Field& field)
{
    return field.type == P_MESSAGE_TYPE || field.size > 0;
}

uint32 swap32(uint32 value)
{
    return __builtin_bswap32(value);
}

// Width of the units a field of this type is byte-swapped in; 0 for bytes kept as they are.
int32 swapUnit(uint32 type)
{
    switch (type) {
    case P_INT16_TYPE:
    case P_UINT16_TYPE:
        return 2;
    case P_INT32_TYPE:
    case P_UINT32_TYPE:
    case P_FLOAT_TYPE:
    case P_RECT_TYPE:
    case P_POINT_TYPE:
        return 4;
    case P_INT64_TYPE:
    case P_UINT64_TYPE:
    case P_DOUBLE_TYPE:
    case P_OFF_T_TYPE:
        return 8;
    default:
        return 0;
    }
}

void swapUnits(uint8* data, uint32 size, int32 unit)
{
    for (uint32 offset = 0; unit > 0 && offset + uint32(unit) <= size; offset += uint32(unit)) {
        for (int32 i = 0; i < unit / 2; ++i)
            std::swap(data[offset + i], data[offset + unit - 1 - i]);
    }
}

// Appends to a block and refuses, rather than passes, its end.
struct BlockWriter {
    uint8* cursor;
    uint8* end;

    bool fits(uint64 count) const { return count <= uint64(end - cursor); }
    bool word(uint32 value)
    {
        if (!fits(4))
            return false;
        std::memcpy(cursor, &value, 4);
        cursor += 4;
        return true;
    }
    bool bytes(const void* data, uint32 count, uint32 room)
    {
        if (!fits(room))
            return false;
        if (count > 0)
            std::memcpy(cursor, data, count);
        std::memset(cursor + count, 0, room - count);
        cursor += room;
        return true;
    }
};

// Reads the words of a form in its own byte order, never past the source.
struct FormReader {
    const uint8* start;
    uint32 size;
    uint32 position;
    bool swapped;

    bool word(uint32* value)
    {
        if (size - position < 4)
            return false;
        std::memcpy(value, start + position, 4);
        if (swapped)
            *value = swap32(*value);
        position += 4;
        return true;
    }
};

} // namespace

int32 PMessage::FlattenedSize() const
{
    uint64 size = kHeaderSize + 4;
    for (const Field& field : fFields) {
        if (!isWritten(field))
            continue;
        const uint32 dataSize = field.type == P_MESSAGE_TYPE
            ? uint32(static_cast<const PMessage*>(field.data)->FlattenedSize())
            : field.size;
        size += kFieldHeaderSize + nameRoom(field.name) + padded(dataSize);
    }
    return size <= uint64(INT32_MAX) ? int32(size) : -1;
}

status_t PMessage::Flatten(void* block, int32 blockSize) const
{
    if (block == nullptr || blockSize < kHeaderSize)
        return P_ERROR;
    auto* cursor = static_cast<uint8*>(block);
    return flattenInto(cursor, cursor + blockSize, uint32(blockSize)) ? P_OK : P_ERROR;
}

bool PMessage::flattenInto(uint8*& cursor, uint8* end, uint32 blockSizeWord) const
{
    BlockWriter writer{cursor, end};
    if (!writer.word(kMagic) || !writer.word(blockSizeWord) || !writer.word(what))
        return false;
    for (const Field& field : fFields) {
        if (!isWritten(field))
            continue;
        const uint32 room = nameRoom(field.name);
        if (field.type == P_MESSAGE_TYPE) {
            const auto* nested = static_cast<const PMessage*>(field.data);
            const int32 nestedSize = nested->FlattenedSize();
            if (nestedSize < 0 || !writer.word(uint32(nestedSize)) || !writer.word(field.type)
                || !writer.word(room) || !writer.bytes(field.name, uint32(std::strlen(field.name)), room)
                || !writer.fits(uint32(nestedSize)))
                return false;
            if (!nested->flattenInto(writer.cursor, writer.cursor + nestedSize, uint32(nestedSize)))
                return false;
            continue;
        }
        if (!writer.word(field.size) || !writer.word(field.type) || !writer.word(room)
            || !writer.bytes(field.name, uint32(std::strlen(field.name)), room)
            || !writer.bytes(field.Data(), field.size, padded(field.size)))
            return false;
    }
    if (!writer.word(0))
        return false;
    cursor = writer.cursor;
    return true;
}

status_t PMessage::Unflatten(const void* form, int32 size, bool trusted)
{
    if (form == nullptr || size < kHeaderSize || !hasMagic(static_cast<const uint8*>(form)))
        return P_ERROR;
    MakeEmpty();
    if (!unflattenFrom(static_cast<const uint8*>(form), uint32(size), trusted, false, 0)) {
        MakeEmpty();
        return P_ERROR;
    }
    return P_OK;
}

status_t PMessage::UnflattenReadable(const void* form, int32 size, bool trusted)
{
    MakeEmpty();
    if (form == nullptr || size < kHeaderSize || !hasMagic(static_cast<const uint8*>(form)))
        return P_ERROR;
    unflattenFrom(static_cast<const uint8*>(form), uint32(size), trusted, true, 0);
    return P_OK;
}

// keepPartial: a nested form that fails keeps what it read, and one cut by the end of this
// form is read as far as it goes.
bool PMessage::unflattenFrom(const uint8* form, uint32 size, bool trusted, bool keepPartial, int32 depth)
{
    if (depth > kMaxNestingDepth || size < uint32(kHeaderSize))
        return false;
    uint32 magic = 0;
    std::memcpy(&magic, form, 4);
    if (magic != kMagic && magic != kSwappedMagic)
        return false;
    FormReader reader{form, size, 8, magic == kSwappedMagic};
    uint32 whatCode = 0;
    reader.word(&whatCode);
    what = whatCode;
    for (;;) {
        uint32 dataSize = 0;
        uint32 type = 0;
        uint32 room = 0;
        if (!reader.word(&dataSize))
            return false;
        if (dataSize == 0)
            return true;
        if (!reader.word(&type) || !reader.word(&room) || room > size - reader.position)
            return false;
        char name[kMaxNameLength + 1] = {};
        const auto* storedName = reinterpret_cast<const char*>(form + reader.position);
        const size_t nameLength = strnlen(storedName, room);
        std::memcpy(name, storedName, nameLength < sizeof(name) ? nameLength : sizeof(name) - 1);
        reader.position += room;
        if (dataSize > size - reader.position) {
            if (keepPartial && type == P_MESSAGE_TYPE)
                addNested(name, form + reader.position, size - reader.position, trusted, true, depth);
            return false;
        }
        const uint8* data = form + reader.position;
        // Padding cut off by the end of the source leaves no room for the end mark, so
        // the next read fails.
        const uint32 next = reader.position + padded(dataSize);
        reader.position = next <= size ? next : size;

        if (type == P_MESSAGE_TYPE) {
            addNested(name, data, dataSize, trusted, keepPartial, depth);
            continue;
        }
        // Pointers mean something only inside this process.
        if (type == P_POINTER_TYPE && !trusted)
            continue;
        if (!reader.swapped || swapUnit(type) == 0) {
            AddData(name, type, -1, int32(dataSize), data);
            continue;
        }
        Field field{};
        if (!setFieldData(field, type, int32(dataSize), data))
            continue;
        swapUnits(static_cast<uint8*>(field.Data()), dataSize, swapUnit(type));
        insertField(field, name, -1);
    }
}

void PMessage::addNested(const char* name, const uint8* form, uint32 size, bool trusted, bool keepPartial, int32 depth)
{
    auto* nested = new PMessage();
    const bool whole = nested->unflattenFrom(form, size, trusted, keepPartial, depth + 1);
    // A partial one counts only when its header read.
    if (whole || (keepPartial && depth + 1 <= kMaxNestingDepth && size >= uint32(kHeaderSize) && hasMagic(form)))
        AddData(name, P_MESSAGE_TYPE, -1, 0, nested);
    else
        delete nested;
}

PString& PMessage::Dump(PString& text, int32 depth) const
{
    char code[4];
    for (int32 i = 0; i < 4; ++i) {
        const auto byte = uint8(what >> (24 - 8 * i));
        code[i] = byte < 32 ? '-' : char(byte);
    }
    text.AppendString(PString::Format("PMessage(0x%016" PRIXPTR "): what=0x%X ('%c%c%c%c'), %d data items:\n",
                                      uintptr_t(this), what, code[0], code[1], code[2], code[3],
                                      fFields.Count()));
    for (const Field& field : fFields) {
        for (int32 i = 0; i < depth; ++i)
            text.Append("   ");
        // The type and the data are not spelled out: the dump shows the layout of a message.
        text.AppendString(PString::Format("  \"%s\", type=%s, size=%d, data=", field.name, "", int32(field.size)));
        if (field.type == P_MESSAGE_TYPE)
            static_cast<const PMessage*>(field.data)->Dump(text, depth + 1);
        else
            text.Append("\n");
    }
    return text;
}

void PMessage::PrintToDebugger(int32 depth) const
{
    PString text;
    platform::WriteDebugOutput(Dump(text, depth).String());
}
