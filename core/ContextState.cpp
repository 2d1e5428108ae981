// Context: the values of the state message and the shared message kept in the parent.
#include "core/Context.h"

#include <cstring>

#include "core/PBuffer.h"
#include "core/PMessage.h"

namespace {

template <typename T>
T getOrStore(PMessage& state, const char* name, uint32 type, T defaultValue)
{
    if (const PMessage::Field* field = state.FindField(name, type)) {
        // A field read from a file may be narrower than its type.
        T value{};
        std::memcpy(&value, field->Data(), field->size < sizeof(T) ? field->size : sizeof(T));
        return value;
    }
    state.RemoveName(name);
    state.AddField(name, type, &defaultValue, int32(sizeof(T)));
    return defaultValue;
}

template <typename T>
void setValue(PMessage& state, const char* name, uint32 type, T value)
{
    state.RemoveName(name);
    state.AddField(name, type, &value, int32(sizeof(T)));
}

PString sharedName(const char* name)
{
    PString shared(name);
    shared.Append("_shared");
    return shared;
}

} // namespace

PMessage& Context::ensureState()
{
    if (fState == nullptr) {
        fState = new PMessage;
        fStateNotOwned = false;
    }
    return *fState;
}

void Context::SetStateString(const char* name, const char* text)
{
    ensureState().SetString(name, text != nullptr ? text : "");
}

void Context::SetStateInt32(const char* name, int32 value)
{
    setValue(ensureState(), name, P_INT32_TYPE, value);
}

void Context::SetStateInt16(const char* name, int16 value)
{
    setValue(ensureState(), name, P_INT16_TYPE, value);
}

void Context::SetStateInt8(const char* name, int8 value)
{
    setValue(ensureState(), name, P_INT8_TYPE, value);
}

void Context::SetStateUInt8(const char* name, uint8 value)
{
    setValue(ensureState(), name, P_UINT8_TYPE, value);
}

void Context::SetStateInt64(const char* name, int64 value)
{
    setValue(ensureState(), name, P_INT64_TYPE, value);
}

void Context::SetStateFloat(const char* name, float value)
{
    setValue(ensureState(), name, P_FLOAT_TYPE, value);
}

void Context::SetStateRect(const char* name, const PRect& rect)
{
    setValue(ensureState(), name, P_RECT_TYPE, rect);
}

void Context::SetStateMessage(const char* name, const PMessage& message)
{
    ensureState().SetMessage(name, message);
}

void Context::SetStateBuffer(const char* name, const PBuffer& buffer)
{
    ensureState().SetBuffer(name, buffer);
}

const char* Context::GetStateString(const char* name, const char* defaultText)
{
    PMessage& state = ensureState();
    const char* text = nullptr;
    if (state.FindString(name, &text) == P_OK)
        return text;
    if (defaultText != nullptr)
        state.SetString(name, defaultText);
    return defaultText;
}

int32 Context::GetStateInt32(const char* name, int32 defaultValue)
{
    return getOrStore(ensureState(), name, P_INT32_TYPE, defaultValue);
}

int16 Context::GetStateInt16(const char* name, int16 defaultValue)
{
    return getOrStore(ensureState(), name, P_INT16_TYPE, defaultValue);
}

int8 Context::GetStateInt8(const char* name, int8 defaultValue)
{
    return getOrStore(ensureState(), name, P_INT8_TYPE, defaultValue);
}

uint8 Context::GetStateUInt8(const char* name, uint8 defaultValue)
{
    return getOrStore(ensureState(), name, P_UINT8_TYPE, defaultValue);
}

int64 Context::GetStateInt64(const char* name, int64 defaultValue)
{
    return getOrStore(ensureState(), name, P_INT64_TYPE, defaultValue);
}

float Context::GetStateFloat(const char* name, float defaultValue)
{
    return getOrStore(ensureState(), name, P_FLOAT_TYPE, defaultValue);
}

PRect Context::GetStateRect(const char* name, const PRect& defaultValue)
{
    return getOrStore(ensureState(), name, P_RECT_TYPE, defaultValue);
}

status_t Context::GetStateMessage(const char* name, PMessage& message)
{
    message.MakeEmpty();
    return ensureState().FindMessage(name, &message);
}

status_t Context::GetStateBuffer(const char* name, PBuffer& buffer)
{
    return ensureState().FindBuffer(name, &buffer);
}

status_t Context::SetSharedState(const PMessage* message)
{
    if (message == nullptr)
        return P_OK;
    if (fParent == nullptr)
        return P_ERROR;
    fParent->ensureState().SetMessage(sharedName(Name()).String(), *message);
    return P_OK;
}

status_t Context::GetSharedState(PMessage& message) const
{
    if (fParent == nullptr || fParent->fState == nullptr)
        return P_ERROR;
    return fParent->fState->FindMessage(sharedName(Name()).String(), &message);
}
