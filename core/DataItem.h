// DataItem: a small typed, observable value held inline or bound to a variable elsewhere;
// setters tell the listeners when the value changes. No lock: setters, notification and
// callbacks run on the thread that changes the value.
#pragma once

#include <functional>

#include "core/PString.h"
#include "core/TObjectList.h"

class Context;
class DataItem;
class PBuffer;

using DataItemFunction = std::function<void(DataItem*)>;
using DataItemCallback = void (*)(DataItem* item, uint64 userValue);

// Exactly one of function, callback or context is set.
struct DataItemListener {
    DataItemFunction function;
    DataItemCallback callback = nullptr;
    uint64 userValue = 0;
    Context* context = nullptr; // not owned
    int32 messageCode = 0;
};

class DataItem {
public:
    // Bit 31 of a type code: the value lives behind the pointer in the value slot.
    static constexpr uint32 kBound = 0x80000000;
    static constexpr uint32 kAny = 'ANYT';
    static constexpr uint32 kByte = 'BYTE';
    static constexpr uint32 kShort = 'SHRT';
    static constexpr uint32 kLong = 'LONG';
    static constexpr uint32 kULong = 'ULNG';
    static constexpr uint32 kLongLong = 'LLNG';
    static constexpr uint32 kULongLong = 'ULLG';
    static constexpr uint32 kFloat = 'FLOT';
    static constexpr uint32 kString = 'PSTR';
    static constexpr uint32 kPointer = 'PNTR';
    static constexpr uint32 kChars = 'CHAR' | kBound;
    static constexpr uint32 kStruct = 'STRU' | kBound;
    // The archive record's tag; a record without it is of the older, named form.
    static constexpr uint32 kArchiveTag = 'Data';

    DataItem();
    DataItem(signed char value);
    DataItem(unsigned char value);
    DataItem(int32 value);
    DataItem(uint32 value);
    DataItem(int64 value);
    DataItem(uint64 value);
    DataItem(float value);
    DataItem(const PString& value);
    DataItem(void* value);
    // Bound forms; the variable is not owned and must outlive the item.
    DataItem(signed char* variable);
    DataItem(unsigned char* variable);
    DataItem(int32* variable);
    DataItem(uint32* variable);
    DataItem(int64* variable);
    DataItem(uint64* variable);
    DataItem(float* variable);
    DataItem(PString* variable);
    DataItem(void** variable);
    DataItem(char* characters);
    // 'STRU': an owned copy of the block.
    DataItem(const void* block, int32 size);
    // Listeners are not copied.
    DataItem(const DataItem& other);
    // The source becomes an empty 'LONG' item.
    DataItem(DataItem&& other) noexcept;
    DataItem& operator=(const DataItem&) = delete;
    ~DataItem();

    uint32 Type() const { return fType; }
    // The width in bytes of an integer item's value (1, 2, 4 or 8); 0 for other types.
    int32 ScalarWidth() const;
    int32 Size() const { return fSize; }
    bool IsBound() const { return (fType & kBound) != 0; }

    // Readers at their own width, inline or through the bound pointer; none checks the
    // type, the caller picks the one matching it.
    void GetBool(bool& value) const { value = BoolValue(); }
    void GetInt8(int8& value) const { value = int8(UInt8Value()); }
    void GetInt16(int16& value) const { value = Int16Value(); }
    void GetUInt16(uint16& value) const { value = UInt16Value(); }
    void GetInt32(int32& value) const { value = Int32Value(); }
    void GetUInt32(uint32& value) const { value = UInt32Value(); }
    void GetFloat(float& value) const { value = FloatValue(); }
    void GetInt64(int64& value) const { value = Int64Value(); }
    void GetUInt64(uint64& value) const { value = UInt64Value(); }
    void GetDouble(double& value) const { value = DoubleValue(); }
    bool BoolValue() const;
    uint32 UInt8Value() const;
    int16 Int16Value() const;
    uint32 UInt16Value() const;
    int32 Int32Value() const;
    uint32 UInt32Value() const;
    float FloatValue() const;
    int64 Int64Value() const;
    uint64 UInt64Value() const;
    double DoubleValue() const;

    // The text of a 'PSTR' (inline or bound) or bound 'CHAR' item; null otherwise.
    const char* GetString() const;
    void GetString(const char*& text) const { text = GetString(); }
    void GetString(PString& text) const;
    PString StringValue() const;
    // For a bound 'PNTR' the bound variable's pointer; otherwise the slot's content.
    void* PointerValue() const;
    void GetPointer(void*& pointer) const { pointer = PointerValue(); }
    // A 'STRU' block replaces the buffer's content; other types leave it alone.
    void GetBuffer(PBuffer& buffer) const;

    // Each notifies only when the stored value changed. Each writes its own width: a caller
    // with an item narrower than that (a bound byte) uses the setter of the item's width.
    void SetInt8(int8 value);
    void SetInt16(int16 value);
    void SetInt32(int32 value);
    void SetUInt32(uint32 value);
    void SetInt64(int64 value);
    void SetUInt64(uint64 value);
    // Ordered comparison: a NaN is never stored and 0.0 does not replace -0.0.
    void SetFloat(float value);
    void SetDouble(double value);
    // 'PSTR' items only; always notifies.
    void SetString(const char* text);
    void SetString(const PString& text) { SetString(text.String()); }
    // 'PNTR' items only.
    void SetPointer(void* pointer);
    DataItem& AssignInt32(int32 value) { SetInt32(value); return *this; }
    DataItem& AssignUInt32(uint32 value) { SetUInt32(value); return *this; }
    DataItem& AssignInt64(int64 value) { SetInt64(value); return *this; }
    DataItem& AssignUInt64(uint64 value) { SetUInt64(value); return *this; }
    DataItem& AssignFloat(float value) { SetFloat(value); return *this; }
    DataItem& AssignDouble(double value) { SetDouble(value); return *this; }
    DataItem& AssignString(const char* text) { SetString(text); return *this; }
    DataItem& AssignString(const PString& text) { SetString(text); return *this; }
    DataItem& AssignPointer(void* pointer) { SetPointer(pointer); return *this; }

    // No duplicate check.
    void AddListener(DataItemCallback callback, uint64 userValue);
    void AddListener(DataItemFunction function);
    // The context is not owned and must outlive the record; it receives a message of the
    // code with a 'PNTR' field "dataitem" (later on its own looper when it has one).
    void AddListener(Context* context, int32 messageCode);
    // The first record with both fields equal.
    void RemoveListener(DataItemCallback callback, uint64 userValue);
    void RemoveListener(Context* context, int32 messageCode);
    int32 CountListeners() const { return fListeners != nullptr ? fListeners->Count() : 0; }
    void NotifyChanged();

    // The 'Data' record: tag, type (bit 31 clear), the value by type.
    status_t Archive(PBuffer& target) const;
    // For an empty item: 0, P_BAD_VALUE for a record of the older form (its name goes to
    // olderFormName when given), -1 for a type whose value cannot be read. An owned value
    // the item held before is freed.
    status_t Unarchive(PBuffer& source, PString* olderFormName = nullptr);

private:
    void* valueAddress() const;
    template <typename T> T readValue() const;
    template <typename T> bool writeValue(T value);
    void setBound(uint32 type, void* variable);
    void releaseValue();
    bool isStringType() const;
    // Creates the list on first use.
    DataItemListener& appendListener();
    void notifyContext(const DataItemListener& listener);

    uint32 fType = kAny;
    int32 fSize = 0;
    TObjectList<DataItemListener*>* fListeners = nullptr;
    alignas(8) uint8 fValue[8] = {};
};
