// PMessage: construction, deep copies, the field table and its lookup.
#include "core/PMessage.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int32 kInitialFieldRoom = 8;
constexpr int32 kFieldGrowthStep = 16;

// A null name is the empty name.
const char* nameOrEmpty(const char* name)
{
    return name != nullptr ? name : "";
}

bool fieldMatches(const PMessage::Field& field, const char* name, uint32 type)
{
    return (type == P_ANY_TYPE || field.type == type) && std::strcmp(field.name, name) == 0;
}

} // namespace

PMessage::PMessage() : fFields(0, kInitialFieldRoom, kFieldGrowthStep)
{
}

PMessage::PMessage(uint32 whatCode) : what(whatCode), fFields(0, kInitialFieldRoom, kFieldGrowthStep)
{
}

PMessage::PMessage(const PMessage& other) : PMessage()
{
    Assign(other);
}

PMessage::PMessage(PMessage&& other) noexcept
    : what(other.what),
      fFunction(std::move(other.fFunction)),
      fCallback(other.fCallback),
      fUserData(other.fUserData),
      fContext(other.fContext),
      fFields(std::move(other.fFields))
{
}

PMessage::~PMessage()
{
    MakeEmpty();
}

PMessage& PMessage::operator=(PMessage&& other) noexcept
{
    if (&other != this) {
        MakeEmpty();
        what = other.what;
        fFunction = std::move(other.fFunction);
        fCallback = other.fCallback;
        fUserData = other.fUserData;
        fContext = other.fContext;
        fFields = std::move(other.fFields);
    }
    return *this;
}

PMessage& PMessage::Assign(const PMessage& other)
{
    if (&other == this)
        return *this;
    MakeEmpty();
    what = other.what;
    fFunction = other.fFunction;
    fCallback = other.fCallback;
    fUserData = other.fUserData;
    fContext = other.fContext;
    fFields.Reserve(other.fFields.Count());
    for (const Field& source : other.fFields) {
        Field field{};
        copyFieldFrom(field, source);
        fFields.Add(field);
    }
    return *this;
}

void PMessage::SetFunction(ReplyFunction function, void* userData)
{
    fFunction = std::move(function);
    fUserData = userData;
}

void PMessage::freeFieldData(Field& field)
{
    if (field.type == P_MESSAGE_TYPE)
        delete static_cast<PMessage*>(field.data);
    else
        std::free(field.data);
    field.data = nullptr;
    field.size = 0;
}

// Stores a copy of the bytes (a 'MSGG' field takes over the message). False when the
// data is missing or memory runs out; the field is then left without data.
bool PMessage::setFieldData(Field& field, uint32 type, int32 size, const void* data)
{
    field.type = type;
    field.size = 0;
    field.data = nullptr;
    if (type == P_MESSAGE_TYPE) {
        if (data == nullptr)
            return false;
        field.data = const_cast<void*>(data);
        field.size = sizeof(PMessage);
        return true;
    }
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    if (size > kInlineDataSize) {
        field.data = std::malloc(size_t(size));
        if (field.data == nullptr)
            return false;
        std::memcpy(field.data, data, size_t(size));
    } else {
        std::memset(field.inlineData, 0, sizeof(field.inlineData));
        if (size > 0)
            std::memcpy(field.inlineData, data, size_t(size));
    }
    field.size = uint32(size);
    return true;
}

void PMessage::copyFieldFrom(Field& field, const Field& source)
{
    std::memcpy(field.name, source.name, sizeof(field.name));
    if (source.type == P_MESSAGE_TYPE) {
        field.type = source.type;
        field.data = new PMessage(*static_cast<const PMessage*>(source.data));
        field.size = source.size;
        return;
    }
    if (!setFieldData(field, source.type, int32(source.size), source.Data()))
        field.size = 0;
}

void PMessage::insertField(Field& field, const char* name, int32 index)
{
    std::strncpy(field.name, name, kMaxNameLength);
    field.name[kMaxNameLength] = 0;
    int32 position = -1;
    if (index >= 0)
        position = FindFieldIndex(field.name, field.type, index);
    fFields.Insert(field, position);
}

status_t PMessage::AddData(const char* name, uint32 type, int32 index, int32 size, const void* data)
{
    if (type == P_ANY_TYPE)
        return P_ERROR;
    Field field{};
    if (!setFieldData(field, type, size, data))
        return P_ERROR;
    insertField(field, nameOrEmpty(name), index);
    return P_OK;
}

PMessage& PMessage::AddField(const char* name, uint32 type, const void* data, int32 size, int32 index)
{
    if (type == P_MESSAGE_TYPE) {
        if (data != nullptr)
            AddData(name, type, index, 0, new PMessage(*static_cast<const PMessage*>(data)));
        return *this;
    }
    AddData(name, type, index, size, data);
    return *this;
}

PMessage& PMessage::AddMessage(const char* name, const PMessage& message, int32 index)
{
    AddData(name, P_MESSAGE_TYPE, index, 0, new PMessage(message));
    return *this;
}

status_t PMessage::ReplaceData(const char* name, uint32 type, int32 index, int32 size, const void* data)
{
    Field* field = findField(name, type, index);
    if (field == nullptr)
        return AddData(name, type, -1, size, data);
    Field replacement{};
    if (!setFieldData(replacement, type, size, data))
        return P_ERROR;
    freeFieldData(*field);
    std::memcpy(replacement.name, field->name, sizeof(replacement.name));
    *field = replacement;
    return P_OK;
}

status_t PMessage::ReplaceField(const char* name, uint32 type, const void* data, int32 size, int32 index)
{
    if (type == P_MESSAGE_TYPE)
        return data != nullptr ? ReplaceMessage(name, *static_cast<const PMessage*>(data), index) : P_ERROR;
    return ReplaceData(name, type, index, size, data);
}

status_t PMessage::ReplaceMessage(const char* name, const PMessage& message, int32 index)
{
    return ReplaceData(name, P_MESSAGE_TYPE, index, 0, new PMessage(message));
}

PMessage::Field* PMessage::findField(const char* name, uint32 type, int32 index)
{
    const int32 position = FindFieldIndex(name, type, index);
    return position >= 0 ? &fFields[position] : nullptr;
}

const PMessage::Field* PMessage::FindField(const char* name, uint32 type, int32 index) const
{
    const int32 position = FindFieldIndex(name, type, index);
    return position >= 0 ? &fFields[position] : nullptr;
}

int32 PMessage::FindFieldIndex(const char* name, uint32 type, int32 index) const
{
    if (index < 0)
        return -1;
    name = nameOrEmpty(name);
    for (int32 i = 0; i < fFields.Count(); ++i) {
        if (fieldMatches(fFields[i], name, type) && index-- == 0)
            return i;
    }
    return -1;
}

int32 PMessage::CountName(const char* name) const
{
    name = nameOrEmpty(name);
    int32 count = 0;
    for (const Field& field : fFields)
        count += fieldMatches(field, name, P_ANY_TYPE) ? 1 : 0;
    return count;
}

status_t PMessage::RemoveName(const char* name)
{
    name = nameOrEmpty(name);
    status_t result = P_ERROR;
    for (int32 i = fFields.Count() - 1; i >= 0; --i) {
        if (fieldMatches(fFields[i], name, P_ANY_TYPE)) {
            freeFieldData(fFields[i]);
            fFields.RemoveAt(i);
            result = P_OK;
        }
    }
    return result;
}

status_t PMessage::RemoveData(const char* name, uint32 type, int32 index)
{
    const int32 position = FindFieldIndex(name, type, index);
    if (position < 0)
        return P_ERROR;
    freeFieldData(fFields[position]);
    fFields.RemoveAt(position);
    return P_OK;
}

void PMessage::MakeEmpty()
{
    for (Field& field : fFields)
        freeFieldData(field);
    fFields.SetCount(0);
}

status_t PMessage::FindData(const char* name, uint32 type, const void** data, int32* size, int32 index) const
{
    const Field* field = FindField(name, type, index);
    if (field == nullptr)
        return P_ERROR;
    if (data != nullptr)
        *data = field->Data();
    if (size != nullptr)
        *size = int32(field->size);
    return P_OK;
}

status_t PMessage::FindRaw(const char* name, const void** data, int32* size) const
{
    return FindData(name, P_RAW_TYPE, data, size, 0);
}
