// Writing and reading the 'ExSe' settings file of one extractor.
#include "files/ExtractorSettingsFile.h"

#include <atomic>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/PBuffer.h"
#include "files/PlimoExtractorInfo.h"

namespace {

constexpr uint32 kExSeTag = 0x65537845; // "ExSe" in reading order
// ReadExtractorSettings refuses any other number, so raising it makes existing files unreadable
// unless the reader learns both.
constexpr uint16 kExSeVersion = 1;

// Tells writer and reader alike whether eight value bytes follow an option's record. Both must
// agree, or the reader loses its place in the records after it.
bool hasExtraValue(uint8 kind)
{
    return kind == kOptionInteger || kind == kOptionDouble;
}

// Reads little-endian numbers and stops at the end of the data: what lies past it is 0.
struct Reader {
    const uint8* data;
    int64 size;
    int64 at = 0;

    uint64 number(int32 width)
    {
        uint64 value = 0;
        for (int32 i = 0; i < width; ++i) {
            // The position moves on past the end too, so callers can detect it by comparing with
            // size. The lowest byte comes first: 0x34, 0x12 is 0x1234.
            const uint64 byte = at < size ? data[at] : 0;
            value |= byte << (8 * i);
            ++at;
        }
        return value;
    }
};

// The option array has no count; an entry with a null descriptor ends it.
ExtractorOption* findOption(PlimoExtractorInfo& extractor, uint32 id)
{
    if (extractor.options == nullptr)
        return nullptr;
    for (ExtractorOption* option = extractor.options; option->descriptor != nullptr; ++option) {
        if (option->id == id)
            return option;
    }
    return nullptr;
}

} // namespace

// Layout: tag (4 bytes), version (2), the masks with their ending zero, the option count (2), then
// for each option its id (4), kind (1), revision (4) and, for integers and doubles, a value (8).
// The reader walks the same order, so change both together.
void WriteExtractorSettings(const PlimoExtractorInfo& extractor, PBuffer& buffer)
{
    buffer.Reserve(512, 512);
    buffer.AddUInt32(kExSeTag).AddUInt16(kExSeVersion);
    buffer.AddCString(extractor.fileMasks);
    uint16 count = 0;
    if (extractor.options != nullptr) {
        for (const ExtractorOption* option = extractor.options; option->descriptor != nullptr; ++option)
            ++count;
    }
    buffer.AddUInt16(count);
    for (uint16 i = 0; i < count; ++i) {
        const ExtractorOption& option = extractor.options[i];
        const uint8 kind = uint8(option.valueType);
        buffer.AddUInt32(option.id).AddUInt8(kind);
        // atomic_ref needs a non-const object, hence the cast; the revision is only read here.
        buffer.AddInt32(std::atomic_ref<int32>(const_cast<int32&>(option.revision)).load(std::memory_order_relaxed));
        if (hasExtraValue(kind))
            buffer.AddInt64(ExtractorOptionInteger(option));
    }
}

bool ReadExtractorSettings(PlimoExtractorInfo& extractor, const uint8* data, int64 size, PString& masks)
{
    // The size test must come before the two reads, which take the first six bytes.
    if (data == nullptr || size < 6 || ReadLittleEndian32(data) != kExSeTag
        || ReadLittleEndian16(data + 4) != kExSeVersion)
        return false;
    const uint8* masksStart = data + 6;
    // The ending zero must lie within the data, or building the text would read past it. Until
    // this is certain, masks is left unchanged.
    const void* masksEnd = std::memchr(masksStart, 0, size_t(size - 6));
    if (masksEnd == nullptr)
        return false;
    masks = PString(reinterpret_cast<const char*>(masksStart));

    Reader reader{data, size, static_cast<const uint8*>(masksEnd) - data + 1};
    // A file that ends after the masks is accepted, and the options keep their values.
    if (reader.at >= size)
        return true;
    const uint16 count = uint16(reader.number(2));
    for (uint16 i = 0; i < count && reader.at < size; ++i) {
        if (extractor.options == nullptr)
            break;
        const uint32 id = uint32(reader.number(4));
        const uint8 kind = uint8(reader.number(1));
        const int32 revision = int32(uint32(reader.number(4)));
        const bool extra = hasExtraValue(kind);
        // The value is consumed before the option is looked up, so that a record with an unknown
        // id is skipped whole and the next one starts at the right byte. Its length follows from
        // the kind in the file, not from the extractor's own option.
        const uint64 value = extra ? reader.number(8) : 0;
        ExtractorOption* option = findOption(extractor, id);
        if (option == nullptr)
            continue;
        std::atomic_ref<int32>(option->revision).store(revision, std::memory_order_relaxed);
        if (extra)
            std::atomic_ref<int64>(option->value.integer).store(int64(value), std::memory_order_relaxed);
    }
    return true;
}

PString ExtractorSettingsFileName(const char* extractorName)
{
    // A null name is treated as an empty one.
    PString name = PString(extractorName != nullptr ? extractorName : "").SafeFileName();
    name.Append(".settings");
    return name;
}
