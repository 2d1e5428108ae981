// PArchivable: copying bound values out of and into a bare message.
#include "core/PArchivable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/PMessage.h"
#include "core/PString.h"
#include "core/PRect.h"

namespace {

// Arrays are kept as one 'PBUF' field of raw bytes; a missing field leaves them alone.
void loadBytes(const PMessage& message, const PArchivableEntry& entry)
{
    const void* data = nullptr;
    int32 size = 0;
    if (message.FindData(entry.name, P_BUFFER_TYPE, &data, &size) == P_OK && data != nullptr)
        std::memcpy(entry.variable, data, size_t(std::clamp(size, 0, entry.size)));
}

template <typename T, typename Find>
void loadScalar(const PMessage& message, const PArchivableEntry& entry, Find find)
{
    T value = entry.DefaultAs<T>();
    (message.*find)(entry.name, &value, 0);
    *static_cast<T*>(entry.variable) = value;
    if (entry.handler)
        entry.handler(int32(value));
}

void loadEntry(const PMessage& message, const PArchivableEntry& entry)
{
    switch (entry.type) {
    case 'BYTE':
        if (entry.size <= 1)
            loadScalar<int8>(message, entry, &PMessage::FindInt8);
        else
            loadBytes(message, entry);
        break;
    case 'UBYT':
        if (entry.size <= 1)
            loadScalar<uint8>(message, entry, &PMessage::FindUInt8);
        else
            loadBytes(message, entry);
        break;
    case 'SHRT':
        if (entry.size < 4)
            loadScalar<int16>(message, entry, &PMessage::FindInt16);
        else
            loadBytes(message, entry);
        break;
    case 'LONG':
        if (entry.size < 8)
            loadScalar<int32>(message, entry, &PMessage::FindInt32);
        else
            loadBytes(message, entry);
        break;
    case 'FLOT':
        if (entry.size < 8)
            loadScalar<float>(message, entry, &PMessage::FindFloat);
        else
            loadBytes(message, entry);
        break;
    case 'RECT':
        if (entry.size < 32) {
            PRect rect = entry.DefaultAs<PRect>();
            message.FindRect(entry.name, &rect);
            *static_cast<PRect*>(entry.variable) = rect;
        } else {
            loadBytes(message, entry);
        }
        break;
    case 'PSTR': {
        const char* text = entry.DefaultText();
        message.FindString(entry.name, &text);
        static_cast<PString*>(entry.variable)->SetTo(text);
        break;
    }
    case 'CSTR': {
        const char* text = entry.DefaultText();
        message.FindString(entry.name, &text);
        *static_cast<char**>(entry.variable) = text != nullptr ? strdup(text) : nullptr;
        break;
    }
    case 'CARR': {
        if (entry.size <= 0)
            break;
        const char* text = entry.DefaultText();
        message.FindString(entry.name, &text);
        auto* target = static_cast<char*>(entry.variable);
        std::strncpy(target, text != nullptr ? text : "", size_t(entry.size - 1));
        target[entry.size - 1] = 0;
        break;
    }
    default:
        // 'LLNG', 'OBJC', 'DBLE' and 'PBUF' are kept in archives only.
        break;
    }
}

void replaceString(PMessage& message, const char* name, const char* text)
{
    message.RemoveName(name);
    message.AddString(name, text != nullptr ? text : "");
}

} // namespace

void PArchivable::LoadFromMessage(const PMessage& message)
{
    for (const auto& entry : Entries()) {
        if (entry->kind == PArchivableEntry::kBinding)
            loadEntry(message, *entry);
    }
}

void PArchivable::StoreToMessage(PMessage& message) const
{
    for (const auto& entry : Entries()) {
        if (entry->kind != PArchivableEntry::kBinding)
            continue;
        const char* name = entry->name;
        const void* variable = entry->variable;
        switch (entry->type) {
        case 'BYTE':
            message.RemoveName(name);
            message.AddInt8(name, *static_cast<const int8*>(variable));
            break;
        case 'SHRT':
            message.RemoveName(name);
            message.AddInt16(name, *static_cast<const int16*>(variable));
            break;
        case 'LONG':
            message.RemoveName(name);
            message.AddInt32(name, *static_cast<const int32*>(variable));
            break;
        case 'FLOT':
            message.RemoveName(name);
            message.AddFloat(name, *static_cast<const float*>(variable));
            break;
        case 'RECT':
            message.RemoveName(name);
            message.AddRect(name, *static_cast<const PRect*>(variable));
            break;
        case 'PSTR':
            replaceString(message, name, static_cast<const PString*>(variable)->String());
            break;
        case 'CARR':
            replaceString(message, name, PString(static_cast<const char*>(variable),
                int32(strnlen(static_cast<const char*>(variable), size_t(std::max(entry->size, 0))))).String());
            break;
        case 'CSTR':
            replaceString(message, name, *static_cast<char* const*>(variable));
            break;
        default:
            break;
        }
    }
}
