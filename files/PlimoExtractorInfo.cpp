// Option values and revisions, effective versions, masks and content-block headers.
#include "files/PlimoExtractorInfo.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/ByteOrder.h"
#include "core/PFile.h"

namespace {

// The settings page writes while worker threads read: every access goes through atomic_ref.
template <typename T>
T loadRelaxed(const T& field)
{
    // atomic_ref needs a non-const object, hence the cast; the field is only read. Relaxed order
    // keeps the value whole but orders no other field with it.
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_relaxed);
}

// Stores a new value and tells whether it differs from the old one. A counted change also raises
// the option's revision, which ExtractorEffectiveVersion takes in.
template <typename T>
bool change(ExtractorOption& option, T& field, T newValue, bool counted)
{
    // The exchange hands back the value it replaced, so of two threads that set the same new value
    // only one sees a change.
    const T old = std::atomic_ref<T>(field).exchange(newValue, std::memory_order_relaxed);
    // Compares bits, not numbers: a NaN stored again is no change, while 0.0 to -0.0 is one.
    if (std::memcmp(&old, &newValue, sizeof old) == 0)
        return false;
    if (!counted)
        return true;
    std::atomic_ref<int32> revision(option.revision);
    int32 current = revision.load(std::memory_order_relaxed);
    // A failed exchange reloads current, so no concurrent increment is lost. A revision of 0 or
    // below stays as it is, and such an option never alters the sum.
    while (current > 0 && !revision.compare_exchange_weak(current, current + 1, std::memory_order_relaxed)) {
    }
    return true;
}

// Whether the name ends with the ending, ASCII letters in either case (as MatchWildcard
// compares them). Compared from the end, where names of other kinds differ first.
bool endsWithIgnoringCase(std::string_view name, std::string_view ending)
{
    // Also keeps the pointer below from starting before the name.
    if (name.size() < ending.size())
        return false;
    // Bytes outside a to z pass unchanged, so letters beyond ASCII must match exactly.
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char* last = name.data() + (name.size() - ending.size());
    for (size_t i = ending.size(); i-- > 0;) {
        if (fold(last[i]) != fold(ending[i]))
            return false;
    }
    return true;
}

} // namespace

int64 ExtractorOptionInteger(const ExtractorOption& option)
{
    return loadRelaxed(option.value.integer);
}

double ExtractorOptionDouble(const ExtractorOption& option)
{
    return loadRelaxed(option.value.real);
}

// The overload picks the member: an integer argument goes to value.integer and a double to
// value.real, without a look at the descriptor.
bool ChangeExtractorOption(ExtractorOption& option, int64 integer, bool counted)
{
    return change(option, option.value.integer, integer, counted);
}

bool ChangeExtractorOption(ExtractorOption& option, double real, bool counted)
{
    return change(option, option.value.real, real, counted);
}

uint32 ExtractorOptionSum(const PlimoExtractorInfo* info)
{
    uint32 sum = 0;
    if (info == nullptr || info->options == nullptr)
        return 0;
    // The option array has no count; an entry with a null descriptor ends it.
    for (const ExtractorOption* option = info->options; option->descriptor != nullptr; ++option)
        sum += uint32(loadRelaxed(option->revision));
    return sum;
}

uint32 ExtractorEffectiveVersion(const PlimoExtractorInfo* info)
{
    if (info == nullptr)
        return 0;
    // The low half of the version gives way to the revisions: version 0x00020005 with revisions 1
    // and 2 gives 0x00020003. A counted change of an option thus changes the result.
    return (info->version & 0xFFFF0000u) | ExtractorOptionSum(info);
}

bool ExtractorAppliesTo(const PlimoExtractorInfo* info, const char* fileName)
{
    if (info == nullptr || fileName == nullptr)
        return false;
    // The settings page may point the record at new masks meanwhile (ContentCache).
    const char* masks = std::atomic_ref<const char*>(const_cast<const char*&>(info->fileMasks))
                            .load(std::memory_order_acquire);
    // The pointer was loaded once, so the whole walk uses one list even if the record is pointed
    // at another meanwhile. The old text must stay alive until the walk ends.
    if (masks == nullptr)
        return false;
    const std::string_view name(fileName);
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    const char lastOfName = name.empty() ? 0 : fold(name.back());
    std::string mask;
    while (*masks != 0) {
        const char* end = std::strchr(masks, ';');
        const size_t length = end != nullptr ? size_t(end - masks) : std::strlen(masks);
        const std::string_view written(masks, length);
        // A mask that ends in a letter matches only names that end in it: a folder's every
        // file is tried against every extractor's masks, and most differ there.
        const char last = length > 0 ? masks[length - 1] : 0;
        // A final star or question mark says nothing about the name's last letter, so such a mask
        // cannot be ruled out early.
        const bool endsInWildcard = last == '*' || last == '?';
        // An empty mask, as between the semicolons of "*.wav;;*.mp3", matches nothing.
        const bool mayMatch = length > 0 && (endsInWildcard || fold(last) == lastOfName);
        if (mayMatch) {
            // Most masks are a star and an ending ("*.wav"): those compare in place.
            const bool starAndEnding = length > 1 && masks[0] == '*' && written.find_first_of("*?", 1) == std::string_view::npos;
            // "*.wav" is compared as the ending ".wav", so "A.WAV" matches. Other masks are copied
            // first because MatchWildcard is given a C string and the mask ends at a semicolon;
            // the one string is reused for the whole list.
            if (starAndEnding ? endsWithIgnoringCase(name, written.substr(1)) : MatchWildcard(mask.assign(written).c_str(), fileName))
                return true;
        }
        masks += length;
        if (*masks == ';')
            ++masks;
    }
    return false;
}

// Returns 0 for a block too short to hold a tag.
uint32 ContentBlockTag(const void* block, uint32 size)
{
    if (block == nullptr || size < 4)
        return 0;
    return ReadLittleEndian32(static_cast<const uint8*>(block));
}

// Takes the tag from bytes 0 to 3, the width from 4 and 5 and the height from 6 and 7. The tag is
// not checked, so the caller must know that the block holds an image; the waveform overload reads
// the same bytes as points and channels. On false the header is left untouched.
bool ReadContentHeader(const void* block, uint32 size, ImageContentHeader* header)
{
    if (block == nullptr || size < kContentHeaderSize || header == nullptr)
        return false;
    const uint8* bytes = static_cast<const uint8*>(block);
    header->tag = ReadLittleEndian32(bytes);
    header->width = int16(ReadLittleEndian16(bytes + 4));
    header->height = int16(ReadLittleEndian16(bytes + 6));
    return true;
}

bool ReadContentHeader(const void* block, uint32 size, WaveformContentHeader* header)
{
    if (block == nullptr || size < kContentHeaderSize || header == nullptr)
        return false;
    const uint8* bytes = static_cast<const uint8*>(block);
    header->tag = ReadLittleEndian32(bytes);
    // Unlike the image sizes these stay unsigned, so 0xFFFF reads as 65535 and not as -1.
    header->points = ReadLittleEndian16(bytes + 4);
    header->channels = ReadLittleEndian16(bytes + 6);
    return true;
}

// Mirrors ReadContentHeader byte for byte. Nothing is checked here: block must be non-null with at
// least 8 writable bytes.
void WriteContentHeader(void* block, const ImageContentHeader& header)
{
    uint8* bytes = static_cast<uint8*>(block);
    WriteLittleEndian32(bytes, header.tag);
    WriteLittleEndian16(bytes + 4, uint16(header.width));
    WriteLittleEndian16(bytes + 6, uint16(header.height));
}

void WriteContentHeader(void* block, const WaveformContentHeader& header)
{
    uint8* bytes = static_cast<uint8*>(block);
    WriteLittleEndian32(bytes, header.tag);
    WriteLittleEndian16(bytes + 4, header.points);
    WriteLittleEndian16(bytes + 6, header.channels);
}
