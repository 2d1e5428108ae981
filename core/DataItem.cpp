// DataItem construction, readers, setters, listeners and its archive record.
#include "core/DataItem.h"

#include <cstdlib>
#include <cstring>

#include "core/PBuffer.h"

namespace {

void* pointerIn(const uint8* slot)
{
    void* pointer;
    std::memcpy(&pointer, slot, sizeof(pointer));
    return pointer;
}

void storePointer(uint8* slot, const void* pointer)
{
    std::memcpy(slot, &pointer, sizeof(pointer));
}

} // namespace

DataItem::DataItem() = default;

DataItem::DataItem(signed char value) : fType(kByte) { const int32 widened = value; std::memcpy(fValue, &widened, 4); }
DataItem::DataItem(unsigned char value) : fType(kByte) { const int32 widened = value; std::memcpy(fValue, &widened, 4); }
DataItem::DataItem(int32 value) : fType(kLong) { std::memcpy(fValue, &value, 4); }
DataItem::DataItem(uint32 value) : fType(kULong) { std::memcpy(fValue, &value, 4); }
DataItem::DataItem(int64 value) : fType(kLongLong) { std::memcpy(fValue, &value, 8); }
DataItem::DataItem(uint64 value) : fType(kULongLong) { std::memcpy(fValue, &value, 8); }
DataItem::DataItem(float value) : fType(kFloat) { std::memcpy(fValue, &value, 4); }
DataItem::DataItem(const PString& value) : fType(kString) { storePointer(fValue, new PString(value)); }
DataItem::DataItem(void* value) : fType(kPointer) { storePointer(fValue, value); }

DataItem::DataItem(signed char* variable) { setBound(kByte, variable); }
DataItem::DataItem(unsigned char* variable) { setBound(kByte, variable); }
DataItem::DataItem(int32* variable) { setBound(kLong, variable); }
DataItem::DataItem(uint32* variable) { setBound(kULong, variable); }
DataItem::DataItem(int64* variable) { setBound(kLongLong, variable); }
DataItem::DataItem(uint64* variable) { setBound(kULongLong, variable); }
DataItem::DataItem(float* variable) { setBound(kFloat, variable); }
DataItem::DataItem(PString* variable) { setBound(kString, variable); }
DataItem::DataItem(void** variable) { setBound(kPointer, variable); }
DataItem::DataItem(char* characters) { setBound(kChars, characters); }

DataItem::DataItem(const void* block, int32 size) : fType(kStruct), fSize(size > 0 ? size : 0)
{
    void* copy = nullptr;
    if (fSize > 0 && block != nullptr) {
        copy = std::malloc(size_t(fSize));
        if (copy != nullptr)
            std::memcpy(copy, block, size_t(fSize));
    }
    storePointer(fValue, copy);
}

DataItem::DataItem(const DataItem& other) : fType(other.fType), fSize(other.fSize)
{
    std::memcpy(fValue, other.fValue, sizeof(fValue));
    if (fType == kString) {
        const auto* text = static_cast<const PString*>(pointerIn(other.fValue));
        storePointer(fValue, text != nullptr ? new PString(*text) : nullptr);
    } else if (fType == kStruct) {
        const void* block = pointerIn(other.fValue);
        void* copy = nullptr;
        if (block != nullptr && fSize > 0) {
            copy = std::malloc(size_t(fSize));
            if (copy != nullptr)
                std::memcpy(copy, block, size_t(fSize));
        }
        storePointer(fValue, copy);
    }
}

DataItem::DataItem(DataItem&& other) noexcept
    : fType(other.fType), fSize(other.fSize), fListeners(other.fListeners)
{
    std::memcpy(fValue, other.fValue, sizeof(fValue));
    other.fType = kLong;
    other.fSize = 0;
    other.fListeners = nullptr;
    std::memset(other.fValue, 0, sizeof(other.fValue));
}

DataItem::~DataItem()
{
    delete fListeners;
    releaseValue();
}

void DataItem::setBound(uint32 type, void* variable)
{
    fType = type | kBound;
    storePointer(fValue, variable);
}

void DataItem::releaseValue()
{
    if (fType == kString)
        delete static_cast<PString*>(pointerIn(fValue));
    else if (fType == kStruct)
        std::free(pointerIn(fValue));
    fType = kAny;
    fSize = 0;
    std::memset(fValue, 0, sizeof(fValue));
}

int32 DataItem::ScalarWidth() const
{
    switch (fType & ~kBound) {
    case kByte: return 1;
    case kShort: return 2;
    case kLong:
    case kULong: return 4;
    case kLongLong:
    case kULongLong: return 8;
    default: return 0;
    }
}

void* DataItem::valueAddress() const
{
    if (IsBound())
        return pointerIn(fValue);
    return const_cast<uint8*>(fValue);
}

template <typename T> T DataItem::readValue() const
{
    T value{};
    if (const void* address = valueAddress())
        std::memcpy(&value, address, sizeof(T));
    return value;
}

template <typename T> bool DataItem::writeValue(T value)
{
    void* address = valueAddress();
    if (address == nullptr || std::memcmp(address, &value, sizeof(T)) == 0)
        return false;
    std::memcpy(address, &value, sizeof(T));
    return true;
}

bool DataItem::BoolValue() const { return readValue<uint8>() != 0; }
uint32 DataItem::UInt8Value() const { return readValue<uint8>(); }
int16 DataItem::Int16Value() const { return readValue<int16>(); }
uint32 DataItem::UInt16Value() const { return readValue<uint16>(); }
int32 DataItem::Int32Value() const { return readValue<int32>(); }
uint32 DataItem::UInt32Value() const { return readValue<uint32>(); }
float DataItem::FloatValue() const { return readValue<float>(); }
int64 DataItem::Int64Value() const { return readValue<int64>(); }
uint64 DataItem::UInt64Value() const { return readValue<uint64>(); }
double DataItem::DoubleValue() const { return readValue<double>(); }

bool DataItem::isStringType() const
{
    return fType == kString || fType == (kString | kBound);
}

const char* DataItem::GetString() const
{
    if (isStringType()) {
        const auto* text = static_cast<const PString*>(pointerIn(fValue));
        return text != nullptr ? text->String() : nullptr;
    }
    if (fType == kChars)
        return static_cast<const char*>(pointerIn(fValue));
    return nullptr;
}

void DataItem::GetString(PString& text) const
{
    const char* value = GetString();
    text.SetTo(value != nullptr ? value : "");
}

PString DataItem::StringValue() const
{
    PString text;
    GetString(text);
    return text;
}

void* DataItem::PointerValue() const
{
    if (fType == (kPointer | kBound)) {
        void* const* variable = static_cast<void* const*>(pointerIn(fValue));
        return variable != nullptr ? *variable : nullptr;
    }
    return pointerIn(fValue);
}

void DataItem::GetBuffer(PBuffer& buffer) const
{
    const void* block = pointerIn(fValue);
    if (fType != kStruct || block == nullptr || fSize <= 0)
        return;
    PBuffer fresh;
    fresh.AddData(block, fSize);
    buffer = std::move(fresh);
}

void DataItem::SetInt8(int8 value) { if (writeValue(value)) NotifyChanged(); }
void DataItem::SetInt16(int16 value) { if (writeValue(value)) NotifyChanged(); }
void DataItem::SetInt32(int32 value) { if (writeValue(value)) NotifyChanged(); }
void DataItem::SetUInt32(uint32 value) { if (writeValue(value)) NotifyChanged(); }
void DataItem::SetInt64(int64 value) { if (writeValue(value)) NotifyChanged(); }
void DataItem::SetUInt64(uint64 value) { if (writeValue(value)) NotifyChanged(); }

void DataItem::SetFloat(float value)
{
    const float old = FloatValue();
    if ((value < old || value > old) && writeValue(value))
        NotifyChanged();
}

void DataItem::SetDouble(double value)
{
    const double old = DoubleValue();
    if ((value < old || value > old) && writeValue(value))
        NotifyChanged();
}

void DataItem::SetString(const char* text)
{
    if (!isStringType())
        return;
    auto* target = static_cast<PString*>(pointerIn(fValue));
    if (target == nullptr)
        return;
    target->SetTo(text != nullptr ? text : "");
    NotifyChanged();
}

void DataItem::SetPointer(void* pointer)
{
    if ((fType & ~kBound) != kPointer)
        return;
    if (writeValue(pointer))
        NotifyChanged();
}

DataItemListener& DataItem::appendListener()
{
    if (fListeners == nullptr)
        fListeners = new TObjectList<DataItemListener*>();
    auto* listener = new DataItemListener;
    fListeners->Add(listener);
    return *listener;
}

void DataItem::AddListener(DataItemCallback callback, uint64 userValue)
{
    DataItemListener& listener = appendListener();
    listener.callback = callback;
    listener.userValue = userValue;
}

void DataItem::AddListener(DataItemFunction function)
{
    appendListener().function = std::move(function);
}

void DataItem::RemoveListener(DataItemCallback callback, uint64 userValue)
{
    if (fListeners == nullptr)
        return;
    for (int32 i = 0; i < fListeners->Count(); ++i) {
        const DataItemListener* listener = fListeners->ItemAt(i);
        if (listener->context == nullptr && listener->callback == callback
            && listener->userValue == userValue) {
            fListeners->RemoveItemAt(i);
            return;
        }
    }
}

void DataItem::NotifyChanged()
{
    // The count is read again each time: a listener may add or remove listeners.
    for (int32 i = 0; fListeners != nullptr && i < fListeners->Count(); ++i) {
        DataItemListener* listener = fListeners->ItemAt(i);
        if (listener->context != nullptr)
            notifyContext(*listener);
        else if (listener->callback != nullptr)
            listener->callback(this, listener->userValue);
        else if (listener->function)
            listener->function(this);
    }
}

status_t DataItem::Archive(PBuffer& target) const
{
    const uint32 type = fType & ~kBound;
    target.AddUInt32(kArchiveTag).AddUInt32(type);
    switch (type) {
    case kByte:
        target.AddUInt8(uint8(UInt8Value()));
        break;
    case kShort:
        target.AddInt16(Int16Value());
        break;
    case kLong:
    case kULong:
    case kFloat:
        target.AddUInt32(UInt32Value());
        break;
    case kLongLong:
    case kULongLong:
        target.AddUInt64(UInt64Value());
        break;
    case kString:
        target.AddCString(GetString());
        break;
    default:
        break;
    }
    return P_OK;
}

status_t DataItem::Unarchive(PBuffer& source, PString* olderFormName)
{
    releaseValue();
    status_t status = P_OK;
    uint32 type = 0;
    source.ReadUInt32(type);
    if (type == kArchiveTag) {
        source.ReadUInt32(type);
    } else {
        PString name;
        source.ReadString(name);
        if (olderFormName != nullptr)
            *olderFormName = name;
        status = P_BAD_VALUE;
    }
    switch (type) {
    case kByte: {
        int8 value = 0;
        source.ReadInt8(value);
        const int32 widened = value;
        std::memcpy(fValue, &widened, 4);
        break;
    }
    case kShort: {
        int16 value = 0;
        source.ReadInt16(value);
        const int32 widened = value;
        std::memcpy(fValue, &widened, 4);
        break;
    }
    case kLong:
    case kULong:
    case kFloat: {
        uint32 value = 0;
        source.ReadUInt32(value);
        std::memcpy(fValue, &value, 4);
        break;
    }
    case kLongLong:
    case kULongLong: {
        uint64 value = 0;
        source.ReadUInt64(value);
        std::memcpy(fValue, &value, 8);
        break;
    }
    case kString: {
        auto* text = new PString;
        source.ReadString(*text);
        storePointer(fValue, text);
        break;
    }
    case kAny:
        return status;
    default:
        // The item stays empty rather than claiming a type whose value was not read.
        return P_ERROR;
    }
    fType = type;
    return status;
}
