// PArchivable: the base that binds an owner's variables to preference names, keeps named
// data items, and copies both into and out of messages and archives.
// No lock: the owner binds, loads, stores and archives from one thread at a time.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/Types.h"

class Context;
class DataItem;
class PBuffer;
class PMessage;
class PRect;
class PString;

// One registration; kind selects which fields are used.
struct PArchivableEntry {
    enum Kind : int32 {
        kAdoptedBlock = 0,
        kAdoptedObject = 1,
        kBinding = 2,
        kDataItem = 6,
        kStoredDataItem = 7,
    };
    int32 kind = kBinding;
    uint32 type = 0;
    void* variable = nullptr; // not owned, except through the adopting kinds
    int32 size = 0;
    uint32 hash = 0;
    char name[32] = {};
    alignas(8) uint8 defaultValue[128] = {};
    std::function<void(int32)> handler;
    DataItem* item = nullptr; // owned, data-item kinds only

    template <typename T> T DefaultAs() const
    {
        T value;
        std::memcpy(&value, defaultValue, sizeof(T));
        return value;
    }
    const char* DefaultText() const { return reinterpret_cast<const char*>(defaultValue); }
};

// Low 24 bits of the sum of the name's bytes weighted 1, 256, 65536 in turn.
uint32 PreferenceNameHash(const char* name);

class PArchivable {
public:
    // Longest preference name; longer names are cut, and the cut name is the key.
    static constexpr int32 kMaxNameLength = 31;

    PArchivable();
    PArchivable(const PArchivable&) = delete;
    PArchivable& operator=(const PArchivable&) = delete;
    virtual ~PArchivable();

    virtual void Archive(PBuffer& target) const;
    // -1 for a data-item record that cannot be read, for bindings in the archive when
    // this owner has none, and for an unknown record that cannot be skipped; values read
    // before a failure stay set.
    virtual status_t Unarchive(PBuffer& source);

    // Bindings: the variable is not owned and must outlive this object; size is the
    // variable's size in bytes (a whole array's for arrays).
    void BindByte(int8* variable, int32 size, const char* name, int8 defaultValue);
    void BindUInt8(uint8* variable, int32 size, const char* name, uint8 defaultValue);
    void BindInt16(int16* variable, int32 size, const char* name, int16 defaultValue);
    void BindInt32(int32* variable, int32 size, const char* name, int32 defaultValue);
    void BindUInt32(uint32* variable, int32 size, const char* name, uint32 defaultValue);
    void BindInt32WithHandler(int32* variable, int32 size, const char* name, int32 defaultValue,
        std::function<void(int32)> handler);
    void BindInt64(int64* variable, int32 size, const char* name, int64 defaultValue);
    void BindFloat(float* variable, const char* name, float defaultValue);
    void BindDouble(double* variable, const char* name, double defaultValue);
    // The variable receives heap copies (free()) of loaded texts.
    void BindCString(char** variable, const char* name, const char* defaultText);
    void BindCharArray(char* variable, int32 size, const char* name, const char* defaultText);
    void BindString(PString* variable, const char* name, const char* defaultText);
    void BindRect(PRect* variable, int32 size, const char* name, const PRect& defaultValue);
    void BindObject(PArchivable* object, const char* name);
    void BindBuffer(PBuffer* buffer, const char* name);

    // Ownership of what the variable points to passes to this object.
    void AdoptBlock(void** variable);
    void AdoptObject(PArchivable** variable);

    // Takes the item; replaces the item of the data-item entry of that name (a null name:
    // the first data-item entry).
    void AddDataItem(DataItem* item, const char* name, bool stored);
    // Not owned by the caller.
    DataItem* FindDataItem(const char* name) const;
    DataItem* Int32Item(const char* name, int32 defaultValue, bool stored);
    DataItem* FloatItem(const char* name, float defaultValue, bool stored);
    DataItem* StringItem(const char* name, const char* defaultText, bool stored);
    void RemoveDataItem(const char* name);

    // Bound values from the context's state message; a missing scalar takes its default,
    // which the state then holds. Arrays and objects stay unchanged when missing.
    void LoadValues(Context& context);
    // Bound values and stored data items into the context's state message.
    void StoreValues(Context& context) const;

    // A missing field sets the default and leaves the message unchanged.
    void LoadFromMessage(const PMessage& message);
    void StoreToMessage(PMessage& message) const;

protected:
    const std::vector<std::unique_ptr<PArchivableEntry>>& Entries() const { return fEntries; }

private:
    PArchivableEntry& addBinding(uint32 type, void* variable, int32 size, const char* name,
        const void* defaultValue, int32 defaultSize);
    PArchivableEntry* findDataItemEntry(const char* name) const;

    std::vector<std::unique_ptr<PArchivableEntry>> fEntries;
};
