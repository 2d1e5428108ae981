// PArchivable: bindings and data items, and their archive record.
#include "core/PArchivable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/DataItem.h"
#include "core/PBuffer.h"
#include "core/PString.h"

namespace {

// Type numbers in the low byte of an archive key.
constexpr uint32 kFloatNumber = 3;
constexpr uint32 kLongNumber = 5;
// No binding type maps to this number, so Archive does not write it; Unarchive knows it only to
// skip such a record as text.
constexpr uint32 kTextNumber = 18;
constexpr uint32 kCharArrayNumber = 19;
constexpr uint32 kObjectNumber = 24;
constexpr uint32 kStringNumber = 25;
constexpr uint32 kBufferNumber = 26;

// The archive's type number of a binding, or 0 for a binding that is not archived.
uint32 archiveNumber(uint32 type)
{
    // Bytes, shorts, 64-bit integers, doubles, rects and 'CSTR' pointers end in 0, so Archive
    // leaves them out and Unarchive never matches a record to them.
    switch (type) {
    case 'FLOT': return kFloatNumber;
    case 'LONG': return kLongNumber;
    case 'CARR': return kCharArrayNumber;
    case 'OBJC': return kObjectNumber;
    case 'PSTR': return kStringNumber;
    case 'PBUF': return kBufferNumber;
    default: return 0;
    }
}

bool namesMatch(const PArchivableEntry& entry, const char* name)
{
    if (name == nullptr)
        return true;
    // Entry names are cut to 31 characters, so only that many are compared: a longer name still
    // finds the entry it was cut for.
    return std::strncmp(entry.name, name, PArchivable::kMaxNameLength) == 0;
}

bool isDataItemEntry(const PArchivableEntry& entry)
{
    return entry.kind == PArchivableEntry::kDataItem || entry.kind == PArchivableEntry::kStoredDataItem;
}

void copyName(char (&target)[32], const char* name)
{
    std::strncpy(target, name != nullptr ? name : "", PArchivable::kMaxNameLength);
    target[PArchivable::kMaxNameLength] = 0;
}

void copyDefaultText(uint8 (&target)[128], const char* text)
{
    std::strncpy(reinterpret_cast<char*>(target), text != nullptr ? text : "", sizeof(target) - 1);
    target[sizeof(target) - 1] = 0;
}

} // namespace

// The weights start over after three characters: "abcd" gives 97 + 98 * 256 + 99 * 65536 + 100 =
// 0x6362C5. Swapping characters three places apart leaves the sum alone, so "dbca" hashes the
// same. A null or empty name gives 0.
uint32 PreferenceNameHash(const char* name)
{
    static constexpr uint32 kWeights[3] = {1, 256, 65536};
    uint32 sum = 0;
    for (int32 i = 0; name != nullptr && name[i] != 0; ++i)
        sum += uint32(uint8(name[i])) * kWeights[i % 3];
    // Wrapping of the 32-bit sum does not touch these low 24 bits, and they leave room for the
    // type number when Archive shifts the hash up by 8.
    return sum & 0xFFFFFF;
}

PArchivable::PArchivable() = default;

// Frees what the entries own, in the order of registration: adopted blocks, adopted objects and
// data items. Bound variables are left alone. The adopting entries hold the variable's address, so
// what it points to now is released, not what it held at registration.
PArchivable::~PArchivable()
{
    for (const auto& entry : fEntries) {
        if (entry->kind == PArchivableEntry::kAdoptedBlock) {
            auto** block = static_cast<void**>(entry->variable);
            std::free(*block);
            *block = nullptr;
        } else if (entry->kind == PArchivableEntry::kAdoptedObject) {
            // Cleared before the delete: the variable may live in the object itself.
            auto** object = static_cast<PArchivable**>(entry->variable);
            PArchivable* adopted = *object;
            *object = nullptr;
            delete adopted;
        } else if (isDataItemEntry(*entry)) {
            delete entry->item;
        }
    }
}

// Every Bind method ends here. The entry lives on the heap, so the returned reference stays valid
// while fEntries grows. A name bound twice simply gets two entries.
PArchivableEntry& PArchivable::addBinding(uint32 type, void* variable, int32 size, const char* name,
    const void* defaultValue, int32 defaultSize)
{
    auto entry = std::make_unique<PArchivableEntry>();
    entry->type = type;
    entry->variable = variable;
    entry->size = size;
    copyName(entry->name, name);
    entry->hash = PreferenceNameHash(entry->name);
    if (defaultValue != nullptr)
        std::memcpy(entry->defaultValue, defaultValue, size_t(std::min<int32>(defaultSize, 128)));
    fEntries.push_back(std::move(entry));
    return *fEntries.back();
}

void PArchivable::BindByte(int8* variable, int32 size, const char* name, int8 defaultValue)
{
    addBinding('BYTE', variable, size, name, &defaultValue, 1);
}

void PArchivable::BindUInt8(uint8* variable, int32 size, const char* name, uint8 defaultValue)
{
    addBinding('UBYT', variable, size, name, &defaultValue, 1);
}

void PArchivable::BindInt16(int16* variable, int32 size, const char* name, int16 defaultValue)
{
    addBinding('SHRT', variable, size, name, &defaultValue, 2);
}

void PArchivable::BindInt32(int32* variable, int32 size, const char* name, int32 defaultValue)
{
    addBinding('LONG', variable, size, name, &defaultValue, 4);
}

void PArchivable::BindUInt32(uint32* variable, int32 size, const char* name, uint32 defaultValue)
{
    addBinding('LONG', variable, size, name, &defaultValue, 4);
}

void PArchivable::BindInt32WithHandler(int32* variable, int32 size, const char* name, int32 defaultValue,
    std::function<void(int32)> handler)
{
    addBinding('LONG', variable, size, name, &defaultValue, 4).handler = std::move(handler);
}

void PArchivable::BindInt64(int64* variable, int32 size, const char* name, int64 defaultValue)
{
    addBinding('LLNG', variable, size, name, &defaultValue, 8);
}

void PArchivable::BindFloat(float* variable, const char* name, float defaultValue)
{
    addBinding('FLOT', variable, 4, name, &defaultValue, 4);
}

void PArchivable::BindDouble(double* variable, const char* name, double defaultValue)
{
    addBinding('DBLE', variable, 8, name, &defaultValue, 8);
}

void PArchivable::BindCString(char** variable, const char* name, const char* defaultText)
{
    // Text defaults skip addBinding's memcpy, which needs a known byte count, and are copied as a
    // string cut to 127 characters.
    copyDefaultText(addBinding('CSTR', variable, int32(sizeof(char*)), name, nullptr, 0).defaultValue, defaultText);
}

void PArchivable::BindCharArray(char* variable, int32 size, const char* name, const char* defaultText)
{
    copyDefaultText(addBinding('CARR', variable, size, name, nullptr, 0).defaultValue, defaultText);
}

void PArchivable::BindString(PString* variable, const char* name, const char* defaultText)
{
    copyDefaultText(addBinding('PSTR', variable, int32(sizeof(PString)), name, nullptr, 0).defaultValue, defaultText);
}

void PArchivable::BindRect(PRect* variable, int32 size, const char* name, const PRect& defaultValue)
{
    addBinding('RECT', variable, size, name, &defaultValue, int32(sizeof(PRect)));
}

// Stores the object's own address, where AdoptObject stores the address of a pointer. The
// parameter type matters: the void pointer is later cast straight back to PArchivable, so a
// derived pointer has to be converted before it is stored.
void PArchivable::BindObject(PArchivable* object, const char* name)
{
    addBinding('OBJC', object, 0, name, nullptr, 0);
}

void PArchivable::BindBuffer(PBuffer* buffer, const char* name)
{
    addBinding('PBUF', buffer, int32(sizeof(PBuffer)), name, nullptr, 0);
}

void PArchivable::AdoptBlock(void** variable)
{
    auto entry = std::make_unique<PArchivableEntry>();
    entry->kind = PArchivableEntry::kAdoptedBlock;
    entry->variable = variable;
    fEntries.push_back(std::move(entry));
}

void PArchivable::AdoptObject(PArchivable** variable)
{
    auto entry = std::make_unique<PArchivableEntry>();
    entry->kind = PArchivableEntry::kAdoptedObject;
    entry->variable = variable;
    fEntries.push_back(std::move(entry));
}

PArchivableEntry* PArchivable::findDataItemEntry(const char* name) const
{
    for (const auto& entry : fEntries) {
        if (isDataItemEntry(*entry) && namesMatch(*entry, name))
            return entry.get();
    }
    return nullptr;
}

void PArchivable::AddDataItem(DataItem* item, const char* name, bool stored)
{
    if (PArchivableEntry* existing = findDataItemEntry(name)) {
        // Adding the item the entry already holds must not delete it. Any other item held under
        // this name is gone after this, so pointers to it go stale. The entry keeps its kind, so
        // stored counts only for new names.
        if (existing->item != item)
            delete existing->item;
        existing->item = item;
        return;
    }
    auto entry = std::make_unique<PArchivableEntry>();
    entry->kind = stored ? PArchivableEntry::kStoredDataItem : PArchivableEntry::kDataItem;
    entry->item = item;
    copyName(entry->name, name);
    fEntries.push_back(std::move(entry));
}

DataItem* PArchivable::FindDataItem(const char* name) const
{
    const PArchivableEntry* entry = findDataItemEntry(name);
    return entry != nullptr ? entry->item : nullptr;
}

// Finds or creates. An item that exists is returned as it is, whatever its type, and defaultValue
// and stored are then ignored; a null name returns the first data item of any name.
DataItem* PArchivable::Int32Item(const char* name, int32 defaultValue, bool stored)
{
    if (DataItem* item = FindDataItem(name))
        return item;
    auto* item = new DataItem(defaultValue);
    AddDataItem(item, name, stored);
    return item;
}

DataItem* PArchivable::FloatItem(const char* name, float defaultValue, bool stored)
{
    if (DataItem* item = FindDataItem(name))
        return item;
    auto* item = new DataItem(defaultValue);
    AddDataItem(item, name, stored);
    return item;
}

DataItem* PArchivable::StringItem(const char* name, const char* defaultText, bool stored)
{
    if (DataItem* item = FindDataItem(name))
        return item;
    auto* item = new DataItem(PString(defaultText != nullptr ? defaultText : ""));
    AddDataItem(item, name, stored);
    return item;
}

void PArchivable::RemoveDataItem(const char* name)
{
    for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
        if (isDataItemEntry(**it) && namesMatch(**it, name)) {
            // The entry holds a raw pointer and would not free the item itself.
            delete (*it)->item;
            fEntries.erase(it);
            return;
        }
    }
}

// Writes the item count, each item followed by its name, the binding count, a key and value per
// archived binding, and a closing zero word. Both passes over the entries must use the same tests,
// or the counts written first would not fit the records.
void PArchivable::Archive(PBuffer& target) const
{
    int32 itemCount = 0;
    int32 bindingCount = 0;
    for (const auto& entry : fEntries) {
        if (isDataItemEntry(*entry))
            ++itemCount;
        else if (entry->kind == PArchivableEntry::kBinding && archiveNumber(entry->type) != 0)
            ++bindingCount;
    }
    target.AddInt32(itemCount);
    for (const auto& entry : fEntries) {
        if (isDataItemEntry(*entry)) {
            entry->item->Archive(target);
            target.AddCString(entry->name);
        }
    }
    target.AddInt32(bindingCount);
    for (const auto& entry : fEntries) {
        const uint32 number = archiveNumber(entry->type);
        if (entry->kind != PArchivableEntry::kBinding || number == 0)
            continue;
        // The type number is never 0 here, so no key can be mistaken for the closing zero. A
        // 'LONG' named "abcd" gets 0x6362C505.
        target.AddUInt32((entry->hash << 8) + number);
        switch (entry->type) {
        case 'FLOT':
            target.AddFloat(*static_cast<const float*>(entry->variable));
            break;
        case 'LONG':
            target.AddInt32(*static_cast<const int32*>(entry->variable));
            break;
        case 'CARR':
            // At most size - 1 characters and then one zero: an array of 8 with no terminator
            // yields 7 characters plus the zero, and an empty text just the zero.
            target.AddData(entry->variable, int32(strnlen(static_cast<const char*>(entry->variable), size_t(std::max(entry->size - 1, 0)))));
            target.AddUInt8(0);
            break;
        case 'PSTR':
            target.AddString(*static_cast<const PString*>(entry->variable));
            break;
        case 'OBJC':
            // No length is written in front of the nested archive, which is why Unarchive has to
            // fail on an object it does not know.
            static_cast<const PArchivable*>(entry->variable)->Archive(target);
            break;
        case 'PBUF':
            static_cast<const PBuffer*>(entry->variable)->Archive(target);
            break;
        default:
            break;
        }
    }
    target.AddUInt32(0);
}

status_t PArchivable::Unarchive(PBuffer& source)
{
    if (source.Remaining() > 0) {
        int32 itemCount = 0;
        source.ReadInt32(itemCount);
        for (int32 i = 0; i < itemCount; ++i) {
            auto item = std::make_unique<DataItem>();
            PString name;
            // P_OK means the name follows the item. P_BAD_VALUE still keeps the item, under
            // whatever name the call left, and reads no name here.
            const status_t status = item->Unarchive(source, &name);
            if (status == P_OK)
                source.ReadString(name);
            else if (status != P_BAD_VALUE)
                return P_ERROR;
            // Replaces an item of the same name, so pointers from FindDataItem can go stale across
            // Unarchive.
            AddDataItem(item.release(), name.String(), false);
        }
    }
    if (source.Remaining() == 0)
        return P_OK;
    int32 bindingCount = 0;
    source.ReadInt32(bindingCount);
    if (bindingCount > 0 && fEntries.empty())
        return P_ERROR;
    const int32 entryCount = int32(fEntries.size());
    int32 lastMatched = -1;
    for (int32 i = 0; i < bindingCount; ++i) {
        // A record cut off by the end of the archive cannot be read.
        if (source.Remaining() == 0)
            return P_ERROR;
        uint32 key = 0;
        source.ReadUInt32(key);
        // Archive cannot write this as a key: its low byte would be 255, and the type numbers end
        // at 26.
        if (key == 0xFFFFFFFF)
            break;
        PArchivableEntry* found = nullptr;
        for (int32 step = 0; step < entryCount && found == nullptr; ++step) {
            // The search starts behind the last match and wraps: with 5 entries and a last match
            // at 3 it tries 4, 0, 1, 2, 3. Records in registration order are found quickly, and
            // bindings with equal hashes take their records in turn instead of the first taking
            // all.
            const int32 index = (lastMatched + 1 + step) % entryCount;
            PArchivableEntry& entry = *fEntries[size_t(index)];
            // Only bindings that are archived can own a record: any other would leave
            // the record's value unread.
            if (entry.kind == PArchivableEntry::kBinding && archiveNumber(entry.type) != 0
                && (entry.hash << 8) == (key & ~0xFFu)) {
                found = &entry;
                lastMatched = index;
            }
        }
        // A record without a binding is read past when its extent is known: four bytes for a
        // number, a string for a text. An object or buffer cannot be stepped over, so reading
        // stops.
        if (found == nullptr) {
            const uint32 number = key & 0xFF;
            if (number == kFloatNumber || number == kLongNumber) {
                uint32 skipped = 0;
                source.ReadUInt32(skipped);
            } else if (number == kTextNumber || number == kCharArrayNumber || number == kStringNumber) {
                PString skipped;
                source.ReadString(skipped);
            } else {
                return P_ERROR;
            }
            continue;
        }
        switch (found->type) {
        case 'CARR':
            source.ReadString(static_cast<char*>(found->variable), found->size);
            break;
        case 'FLOT':
            source.ReadFloat(*static_cast<float*>(found->variable));
            break;
        case 'LONG': {
            auto* value = static_cast<int32*>(found->variable);
            source.ReadInt32(*value);
            // Runs after the variable is set. It must not remove entries, since entryCount was
            // taken before the loop.
            if (found->handler)
                found->handler(*value);
            break;
        }
        case 'PSTR':
            source.ReadString(*static_cast<PString*>(found->variable));
            break;
        case 'OBJC':
            static_cast<PArchivable*>(found->variable)->Unarchive(source);
            break;
        case 'PBUF':
            static_cast<PBuffer*>(found->variable)->Unarchive(source);
            break;
        default:
            break;
        }
    }
    // Takes the closing zero. A nested object has to consume its own, or the outer loop would read
    // that zero as its next key.
    if (source.Remaining() > 0) {
        uint32 end = 0;
        source.ReadUInt32(end);
    }
    return P_OK;
}
