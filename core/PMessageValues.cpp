// PMessage: the typed adders, replacers, setters, finders and getters over the field table.
#include <cstring>

#include "core/PBuffer.h"
#include "core/PMessage.h"
#include "core/PString.h"

namespace {

// The stored forms: four floats left, top, right, bottom, and two floats x, y.
struct RectValue {
    float left, top, right, bottom;
};

struct PointValue {
    float x, y;
};

// A text field is usable only when its terminating zero is inside its data: fields read
// from outside may lack it.
const char* terminatedText(const PMessage::Field* field)
{
    if (field == nullptr || field->size == 0)
        return nullptr;
    const char* text = static_cast<const char*>(field->Data());
    return text[field->size - 1] == 0 ? text : nullptr;
}

// The buffer's content: its bytes up to the position.
int32 contentSize(const PBuffer& buffer)
{
    const int32 size = buffer.Position() < buffer.Size() ? buffer.Position() : buffer.Size();
    return size > 0 ? size : 0;
}

int32 textSize(const char* text)
{
    return int32(std::strlen(text != nullptr ? text : "")) + 1;
}

} // namespace

template <typename T>
status_t PMessage::findValue(const char* name, uint32 type, T* value, int32 index) const
{
    const Field* field = FindField(name, type, index);
    if (field == nullptr)
        return P_ERROR;
    // A field added wider or narrower than its type is read up to the type's width.
    T result{};
    const size_t width = field->size < sizeof(T) ? field->size : sizeof(T);
    std::memcpy(&result, field->Data(), width);
    if (value != nullptr)
        *value = result;
    return P_OK;
}

template <typename T>
T PMessage::getValue(const char* name, uint32 type, int32 index) const
{
    T value{};
    findValue(name, type, &value, index);
    return value;
}

// Adding

PMessage& PMessage::AddInt8(const char* name, int8 value, int32 index)
{
    AddData(name, P_INT8_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddUInt8(const char* name, uint8 value, int32 index)
{
    AddData(name, P_UINT8_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddBool(const char* name, bool value, int32 index)
{
    const uint8 byte = value ? 1 : 0;
    AddData(name, P_BOOL_TYPE, index, sizeof(byte), &byte);
    return *this;
}

PMessage& PMessage::AddInt16(const char* name, int16 value, int32 index)
{
    AddData(name, P_INT16_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddInt32(const char* name, int32 value, int32 index)
{
    AddData(name, P_INT32_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddColor(const char* name, uint32 value, int32 index)
{
    AddData(name, P_RGB_COLOR_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddFloat(const char* name, float value, int32 index)
{
    AddData(name, P_FLOAT_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddInt64(const char* name, int64 value, int32 index)
{
    AddData(name, P_INT64_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddDouble(const char* name, double value, int32 index)
{
    AddData(name, P_DOUBLE_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddPointer(const char* name, const void* value, int32 index)
{
    AddData(name, P_POINTER_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddPoint(const char* name, const PPoint& point, int32 index)
{
    const PointValue value{point.x, point.y};
    AddData(name, P_POINT_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddRect(const char* name, const PRect& rect, int32 index)
{
    const RectValue value{rect.left, rect.top, rect.right, rect.bottom};
    AddData(name, P_RECT_TYPE, index, sizeof(value), &value);
    return *this;
}

PMessage& PMessage::AddString(const char* name, const char* text, int32 index)
{
    AddData(name, P_STRING_TYPE, index, textSize(text), text != nullptr ? text : "");
    return *this;
}

PMessage& PMessage::AddString(const char* name, const PString& text, int32 index)
{
    return AddString(name, text.String(), index);
}

PMessage& PMessage::AddBuffer(const char* name, const PBuffer& buffer, int32 index)
{
    AddData(name, P_BUFFER_TYPE, index, contentSize(buffer), buffer.Data());
    return *this;
}

// Replacing

status_t PMessage::ReplaceInt8(const char* name, int8 value, int32 index)
{
    return ReplaceData(name, P_INT8_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceUInt8(const char* name, uint8 value, int32 index)
{
    return ReplaceData(name, P_UINT8_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceBool(const char* name, bool value, int32 index)
{
    const uint8 byte = value ? 1 : 0;
    return ReplaceData(name, P_BOOL_TYPE, index, sizeof(byte), &byte);
}

status_t PMessage::ReplaceInt16(const char* name, int16 value, int32 index)
{
    return ReplaceData(name, P_INT16_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceInt32(const char* name, int32 value, int32 index)
{
    return ReplaceData(name, P_INT32_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceColor(const char* name, uint32 value, int32 index)
{
    return ReplaceData(name, P_RGB_COLOR_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceFloat(const char* name, float value, int32 index)
{
    return ReplaceData(name, P_FLOAT_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceInt64(const char* name, int64 value, int32 index)
{
    return ReplaceData(name, P_INT64_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceDouble(const char* name, double value, int32 index)
{
    return ReplaceData(name, P_DOUBLE_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplacePointer(const char* name, const void* value, int32 index)
{
    return ReplaceData(name, P_POINTER_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplacePoint(const char* name, const PPoint& point, int32 index)
{
    const PointValue value{point.x, point.y};
    return ReplaceData(name, P_POINT_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceRect(const char* name, const PRect& rect, int32 index)
{
    const RectValue value{rect.left, rect.top, rect.right, rect.bottom};
    return ReplaceData(name, P_RECT_TYPE, index, sizeof(value), &value);
}

status_t PMessage::ReplaceString(const char* name, const char* text, int32 index)
{
    return ReplaceData(name, P_STRING_TYPE, index, textSize(text), text != nullptr ? text : "");
}

// Setting. The new field is appended before the old ones go, so a value that points
// into one of them (a nested message, a stored text) is still readable while copied.

void PMessage::keepOnlyLastOfName(const char* name, int32 countBefore)
{
    if (fFields.Count() == countBefore) {
        RemoveName(name);
        return;
    }
    char addedName[kMaxNameLength + 1];
    std::memcpy(addedName, fFields[fFields.Count() - 1].name, sizeof(addedName));
    for (int32 i = fFields.Count() - 2; i >= 0; --i) {
        if (std::strcmp(fFields[i].name, addedName) == 0) {
            freeFieldData(fFields[i]);
            fFields.RemoveAt(i);
        }
    }
}

PMessage& PMessage::SetString(const char* name, const char* text)
{
    const int32 countBefore = fFields.Count();
    AddString(name, text);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

PMessage& PMessage::SetInt32(const char* name, int32 value)
{
    const int32 countBefore = fFields.Count();
    AddInt32(name, value);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

PMessage& PMessage::SetInt64(const char* name, int64 value)
{
    const int32 countBefore = fFields.Count();
    AddInt64(name, value);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

PMessage& PMessage::SetFloat(const char* name, float value)
{
    const int32 countBefore = fFields.Count();
    AddFloat(name, value);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

PMessage& PMessage::SetMessage(const char* name, const PMessage& message)
{
    const int32 countBefore = fFields.Count();
    AddMessage(name, message);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

PMessage& PMessage::SetBuffer(const char* name, const PBuffer& buffer)
{
    const int32 countBefore = fFields.Count();
    AddBuffer(name, buffer);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

PMessage& PMessage::SetRaw(const char* name, const void* bytes, int32 size)
{
    const int32 countBefore = fFields.Count();
    AddData(name, P_RAW_TYPE, -1, size, bytes);
    keepOnlyLastOfName(name, countBefore);
    return *this;
}

// Finding

status_t PMessage::FindInt8(const char* name, int8* value, int32 index) const
{
    return findValue(name, P_INT8_TYPE, value, index);
}

status_t PMessage::FindUInt8(const char* name, uint8* value, int32 index) const
{
    return findValue(name, P_UINT8_TYPE, value, index);
}

status_t PMessage::FindBool(const char* name, bool* value, int32 index) const
{
    // Read as a byte: a stored value other than 0 or 1 still means true.
    uint8 byte = 0;
    if (findValue(name, P_BOOL_TYPE, &byte, index) != P_OK)
        return P_ERROR;
    if (value != nullptr)
        *value = byte != 0;
    return P_OK;
}

status_t PMessage::FindInt16(const char* name, int16* value, int32 index) const
{
    return findValue(name, P_INT16_TYPE, value, index);
}

status_t PMessage::FindInt32(const char* name, int32* value, int32 index) const
{
    return findValue(name, P_INT32_TYPE, value, index);
}

status_t PMessage::FindColor(const char* name, uint32* value, int32 index) const
{
    return findValue(name, P_RGB_COLOR_TYPE, value, index);
}

status_t PMessage::FindFloat(const char* name, float* value, int32 index) const
{
    return findValue(name, P_FLOAT_TYPE, value, index);
}

status_t PMessage::FindInt64(const char* name, int64* value, int32 index) const
{
    return findValue(name, P_INT64_TYPE, value, index);
}

status_t PMessage::FindDouble(const char* name, double* value, int32 index) const
{
    return findValue(name, P_DOUBLE_TYPE, value, index);
}

status_t PMessage::FindPointer(const char* name, void** value, int32 index) const
{
    return findValue(name, P_POINTER_TYPE, value, index);
}

status_t PMessage::FindPoint(const char* name, PPoint* point, int32 index) const
{
    PointValue value{};
    if (findValue(name, P_POINT_TYPE, &value, index) != P_OK)
        return P_ERROR;
    if (point != nullptr)
        *point = PPoint(value.x, value.y);
    return P_OK;
}

status_t PMessage::FindRect(const char* name, PRect* rect, int32 index) const
{
    RectValue value{};
    if (findValue(name, P_RECT_TYPE, &value, index) != P_OK)
        return P_ERROR;
    if (rect != nullptr)
        *rect = PRect(value.left, value.top, value.right, value.bottom);
    return P_OK;
}

status_t PMessage::FindString(const char* name, const char** text, int32 index) const
{
    const char* stored = terminatedText(FindField(name, P_STRING_TYPE, index));
    if (stored == nullptr)
        return P_ERROR;
    if (text != nullptr)
        *text = stored;
    return P_OK;
}

status_t PMessage::FindString(const char* name, PString* text, int32 index) const
{
    const char* stored = nullptr;
    if (FindString(name, &stored, index) != P_OK)
        return P_ERROR;
    if (text != nullptr)
        text->SetTo(stored);
    return P_OK;
}

status_t PMessage::FindMessage(const char* name, PMessage* message, int32 index) const
{
    const PMessage* nested = GetMessage(name, index);
    if (nested == nullptr)
        return P_ERROR;
    if (message != nullptr)
        message->Assign(*nested);
    return P_OK;
}

status_t PMessage::FindBuffer(const char* name, PBuffer* buffer, int32 index) const
{
    const Field* field = FindField(name, P_BUFFER_TYPE, index);
    if (field == nullptr)
        return P_ERROR;
    if (buffer != nullptr) {
        // Sized to the content, so the buffer reads back exactly the stored bytes.
        buffer->Reserve(0, 0);
        buffer->Reserve(int32(field->size), 0);
        buffer->AddData(field->Data(), int32(field->size));
    }
    return P_OK;
}

// Getting

int8 PMessage::GetInt8(const char* name, int32 index) const
{
    return getValue<int8>(name, P_INT8_TYPE, index);
}

int16 PMessage::GetInt16(const char* name, int32 index) const
{
    return getValue<int16>(name, P_INT16_TYPE, index);
}

int32 PMessage::GetInt32(const char* name, int32 index) const
{
    return getValue<int32>(name, P_INT32_TYPE, index);
}

int64 PMessage::GetInt64(const char* name, int32 index) const
{
    return getValue<int64>(name, P_INT64_TYPE, index);
}

bool PMessage::GetBool(const char* name, int32 index) const
{
    bool value = false;
    FindBool(name, &value, index);
    return value;
}

float PMessage::GetFloat(const char* name, int32 index) const
{
    return getValue<float>(name, P_FLOAT_TYPE, index);
}

double PMessage::GetDouble(const char* name, int32 index) const
{
    return getValue<double>(name, P_DOUBLE_TYPE, index);
}

void* PMessage::GetPointer(const char* name, int32 index) const
{
    return getValue<void*>(name, P_POINTER_TYPE, index);
}

const char* PMessage::GetString(const char* name, int32 index) const
{
    return terminatedText(FindField(name, P_STRING_TYPE, index));
}

PPoint PMessage::GetPoint(const char* name, int32 index) const
{
    const PointValue value = getValue<PointValue>(name, P_POINT_TYPE, index);
    return PPoint(value.x, value.y);
}

PRect PMessage::GetRect(const char* name, int32 index) const
{
    const RectValue value = getValue<RectValue>(name, P_RECT_TYPE, index);
    return PRect(value.left, value.top, value.right, value.bottom);
}

PMessage* PMessage::GetMessage(const char* name, int32 index) const
{
    const Field* field = FindField(name, P_MESSAGE_TYPE, index);
    return field != nullptr ? static_cast<PMessage*>(field->data) : nullptr;
}

// Getting with a default

const char* PMessage::GetStringOrAdd(const char* name, const char* defaultText)
{
    if (const char* text = GetString(name))
        return text;
    if (defaultText == nullptr)
        return nullptr;
    SetString(name, defaultText);
    return GetString(name);
}

int32 PMessage::GetInt32OrAdd(const char* name, int32 defaultValue)
{
    int32 value = 0;
    if (FindInt32(name, &value) == P_OK)
        return value;
    SetInt32(name, defaultValue);
    return defaultValue;
}

int64 PMessage::GetInt64OrAdd(const char* name, int64 defaultValue)
{
    int64 value = 0;
    if (FindInt64(name, &value) == P_OK)
        return value;
    SetInt64(name, defaultValue);
    return defaultValue;
}

float PMessage::GetFloatOrAdd(const char* name, float defaultValue)
{
    float value = 0;
    if (FindFloat(name, &value) == P_OK)
        return value;
    SetFloat(name, defaultValue);
    return defaultValue;
}
