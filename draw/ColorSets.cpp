// Colour sets: the blob that themes, theme files and presets share. "V4cs", then little-endian
// pairs of token id and stored value; an older layout of 12-byte records is still read.
#include "draw/UIColorManager.h"

#include <cstring>
#include <unordered_map>

#include "core/ByteOrder.h"

namespace {

constexpr uint8 kColorSetTag[4] = {'V', '4', 'c', 's'};
constexpr size_t kPairSize = 8;
constexpr size_t kRecordSize = 12;

// Only ids a reference can reach become entries: top byte 0, a token number, and the marker
// of a colour (0x0000) or a number (0xFFFF). That also bounds what a set can add to 510.
bool isWellFormedId(uint32 id)
{
    const uint32 marker = id & 0xFFFF;
    return (id & 0xFF000000) == 0 && (id & 0x00FF0000) != 0 && (marker == 0 || marker == 0xFFFF);
}

} // namespace

int32 UIColorManager::ColorSetSize() const
{
    return int32(sizeof(kColorSetTag) + kPairSize * size_t(Count()));
}

int32 UIColorManager::WriteColorSet(void* buffer) const
{
    uint8* out = static_cast<uint8*>(buffer);
    std::memcpy(out, kColorSetTag, sizeof(kColorSetTag));
    out += sizeof(kColorSetTag);
    for (const ColorTokenEntry* entry : *this) {
        WriteLittleEndian32(out, entry->id);
        WriteLittleEndian32(out + 4, entry->Value());
        out += kPairSize;
    }
    return Count();
}

void UIColorManager::ApplyColorSet(const void* blob, size_t size, bool knownOnly)
{
    const uint8* bytes = static_cast<const uint8*>(blob);
    if (bytes == nullptr || size < sizeof(kColorSetTag))
        return;

    // An index of the entries keeps a set of any length linear; a scan per pair would make a
    // large theme file quadratic.
    std::unordered_map<uint32, ColorTokenEntry*> entries;
    entries.reserve(size_t(Count()) + 64);
    for (ColorTokenEntry* entry : *this)
        entries.emplace(entry->id, entry);

    const auto applyPair = [&](uint32 id, uint32 value) {
        if (auto found = entries.find(id); found != entries.end())
            found->second->SetValue(value);
        else if (!knownOnly && isWellFormedId(id))
            entries.emplace(id, appendEntry(id, value, nullptr));
    };

    if (std::memcmp(bytes, kColorSetTag, sizeof(kColorSetTag)) == 0) {
        for (size_t at = sizeof(kColorSetTag); at + kPairSize <= size; at += kPairSize) {
            const uint32 id = ReadLittleEndian32(bytes + at);
            if ((id & 0x00FF0000) == 0)
                break;
            applyPair(id, ReadLittleEndian32(bytes + at + 4));
        }
    } else {
        for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize)
            applyPair(ReadLittleEndian32(bytes + at), ReadLittleEndian32(bytes + at + 8));
    }
    invalidateTable();
}
