// A tag's value: its blob, comparison, copies and the release of what it owns.
#include "files/FileCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// A blob starts with its own length in four bytes, in the machine's byte order, and the payload
// follows. The length is copied out because the pointer need not be aligned for an int32; a
// negative one counts as 0.
int32 FileCache::FileTagInfo::BlobLength() const
{
    if (ValueType() != kTagBlob || value.blob == nullptr)
        return 0;
    int32 length = 0;
    std::memcpy(&length, value.blob, 4);
    return length > 0 ? length : 0;
}

const uint8* FileCache::FileTagInfo::BlobData() const
{
    return ValueType() == kTagBlob && value.blob != nullptr ? value.blob + 4 : nullptr;
}

// Compares value types and values but not subtypes. A null text equals an empty one, and blobs are
// reported as different even when their bytes agree.
bool FileCache::FileTagInfo::SameValue(const FileTagInfo& other) const
{
    PMutexLocker locker(TagMutex());
    if (ValueType() != other.ValueType())
        return false;
    switch (ValueType()) {
    case kTagText:
        return std::strcmp(value.text != nullptr ? value.text : "",
                   other.value.text != nullptr ? other.value.text : "") == 0;
    case kTagInteger:
        return value.integer == other.value.integer;
    case kTagDouble:
        // NaN is unequal to itself, so without the second test a NaN tag would never match its own
        // copy.
        return value.real == other.value.real || (std::isnan(value.real) && std::isnan(other.value.real));
    default:
        return false;
    }
}

// Text onto text goes through the owner's WriteStringTag, and without an owner nothing is copied.
// Other pairs are taken over directly unless sameTypeOnly rules them out.
void FileCache::FileTagInfo::CopyValue(const FileTagInfo& source, bool sameTypeOnly)
{
    if (&source == this)
        return;
    PString text;
    {
        PMutexLocker locker(TagMutex());
        if (sameTypeOnly && ValueType() != source.ValueType())
            return;
        if (ValueType() != kTagText || source.ValueType() != kTagText) {
            takeValueOf(source);
            return;
        }
        // A text goes through the writer, which may write it into the file: outside the
        // lock, with a copy of the source's text.
        text.SetTo(source.value.text);
    }
    if (owner != nullptr)
        owner->WriteStringTag(this, text.String(), nullptr);
}

// Runs with TagMutex held by CopyValue. FreeValue locks it again, so the mutex has to be
// recursive.
void FileCache::FileTagInfo::takeValueOf(const FileTagInfo& source)
{
    // Must come before the type word changes, since FreeValue uses the old type to decide whether
    // and what to free.
    FreeValue();
    // The name is not copied, so this tag's own name bit stays. The source's ownership bits are
    // dropped, and kTagOwnsValue returns only once a private copy exists.
    type = uint16((source.type & ~kTagOwnershipMask) | (type & kTagOwnsName));
    if (source.ValueType() == kTagText) {
        const char* text = source.value.text != nullptr ? source.value.text : "";
        const size_t length = std::strlen(text);
        auto* copy = static_cast<char*>(std::malloc(length + 1));
        // If the allocation fails the tag holds a literal without the ownership bit, so FreeValue
        // will not try to free it.
        value.text = copy != nullptr ? copy : "";
        if (copy != nullptr) {
            std::memcpy(copy, text, length + 1);
            type |= kTagOwnsValue;
        }
    } else if (source.ValueType() == kTagBlob && source.value.blob != nullptr) {
        const int32 length = source.BlobLength();
        auto* copy = static_cast<uint8*>(std::malloc(size_t(length) + 4));
        value.blob = copy;
        if (copy != nullptr) {
            std::memcpy(copy, source.value.blob, size_t(length) + 4);
            type |= kTagOwnsValue;
        }
    } else {
        value = source.value;
    }
    if (owner != nullptr)
        owner->MarkChanged();
}

// Frees only what the tag owns and leaves other values as they are. Resetting the pointer and the
// bit makes a second call harmless.
void FileCache::FileTagInfo::FreeValue()
{
    PMutexLocker locker(TagMutex());
    if ((type & kTagOwnsValue) == 0)
        return;
    if (ValueType() == kTagBlob) {
        std::free(const_cast<uint8*>(value.blob));
        value.blob = nullptr;
    } else {
        std::free(const_cast<char*>(value.text));
        value.text = "";
    }
    type &= uint16(~kTagOwnsValue);
}

void FileCache::FileTagInfo::FreeName()
{
    PMutexLocker locker(TagMutex());
    if ((type & kTagOwnsName) == 0)
        return;
    std::free(const_cast<char*>(name));
    name = "";
    type &= uint16(~kTagOwnsName);
}
