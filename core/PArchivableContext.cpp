// PArchivable: bound values and stored data items out of and into a context's state
// message, through the context's getters (which store missing defaults) and setters.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Context.h"
#include "core/DataItem.h"
#include "core/PArchivable.h"
#include "core/PBuffer.h"
#include "core/PString.h"
#include "core/PRect.h"

namespace {

// Arrays are kept as one 'PBUF' field of raw bytes; a missing field leaves them alone.
void loadBytes(Context& context, const PArchivableEntry& entry)
{
    PBuffer bytes;
    if (context.GetStateBuffer(entry.name, bytes) == P_OK)
        std::memcpy(entry.variable, bytes.Data(), size_t(std::clamp(bytes.Position(), 0, entry.size)));
}

void storeBytes(Context& context, const char* name, const void* variable, int32 size)
{
    PBuffer bytes;
    bytes.AddData(variable, size);
    context.SetStateBuffer(name, bytes);
}

// The field name of the index-th rectangle of a binding.
PString rectName(const char* name, int32 index)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%s_%d", name, int32(index));
    return PString(text);
}

// A stored item gets back the value of its own type; the item (which others may hold and
// listen to) stays, and its listeners are told through the setter.
void loadStoredItem(Context& context, const PArchivableEntry& entry)
{
    PBuffer record;
    if (context.GetStateBuffer(entry.name, record) != P_OK)
        return;
    record.SetPosition(0);
    DataItem stored;
    if (stored.Unarchive(record) != P_OK || stored.Type() != (entry.item->Type() & ~DataItem::kBound))
        return;
    switch (stored.Type()) {
    case DataItem::kLong: entry.item->SetInt32(stored.Int32Value()); break;
    case DataItem::kULong: entry.item->SetUInt32(stored.UInt32Value()); break;
    case DataItem::kLongLong: entry.item->SetInt64(stored.Int64Value()); break;
    case DataItem::kULongLong: entry.item->SetUInt64(stored.UInt64Value()); break;
    case DataItem::kFloat: entry.item->SetFloat(stored.FloatValue()); break;
    case DataItem::kString: entry.item->SetString(stored.GetString()); break;
    default: break;
    }
}

void loadBinding(Context& context, const PArchivableEntry& entry)
{
    const char* name = entry.name;
    void* variable = entry.variable;
    switch (entry.type) {
    case 'BYTE':
        if (entry.size <= 1)
            *static_cast<int8*>(variable) = context.GetStateInt8(name, entry.DefaultAs<int8>());
        else
            loadBytes(context, entry);
        break;
    case 'UBYT':
        if (entry.size <= 1)
            *static_cast<uint8*>(variable) = context.GetStateUInt8(name, entry.DefaultAs<uint8>());
        else
            loadBytes(context, entry);
        break;
    case 'SHRT':
        if (entry.size < 4)
            *static_cast<int16*>(variable) = context.GetStateInt16(name, entry.DefaultAs<int16>());
        else
            loadBytes(context, entry);
        break;
    case 'LONG':
        if (entry.size < 8)
            *static_cast<int32*>(variable) = context.GetStateInt32(name, entry.DefaultAs<int32>());
        else
            loadBytes(context, entry);
        if (entry.handler)
            entry.handler(*static_cast<int32*>(variable));
        break;
    case 'LLNG':
        if (entry.size < 16)
            *static_cast<int64*>(variable) = context.GetStateInt64(name, entry.DefaultAs<int64>());
        else
            loadBytes(context, entry);
        break;
    case 'FLOT':
        *static_cast<float*>(variable) = context.GetStateFloat(name, entry.DefaultAs<float>());
        break;
    case 'PSTR':
        static_cast<PString*>(variable)->SetTo(context.GetStateString(name, entry.DefaultText()));
        break;
    case 'CSTR': {
        const char* text = context.GetStateString(name, entry.DefaultText());
        *static_cast<char**>(variable) = text != nullptr ? strdup(text) : nullptr;
        break;
    }
    case 'CARR': {
        if (entry.size <= 0)
            break;
        const char* text = context.GetStateString(name, entry.DefaultText());
        auto* target = static_cast<char*>(variable);
        std::strncpy(target, text != nullptr ? text : "", size_t(entry.size - 1));
        target[entry.size - 1] = 0;
        break;
    }
    case 'RECT': {
        auto* rects = static_cast<PRect*>(variable);
        for (int32 i = 0; i < entry.size / int32(sizeof(PRect)); ++i)
            rects[i] = context.GetStateRect(rectName(name, i).String(), entry.DefaultAs<PRect>());
        break;
    }
    case 'OBJC': {
        PBuffer archive;
        if (context.GetStateBuffer(name, archive) == P_OK) {
            archive.SetPosition(0);
            static_cast<PArchivable*>(variable)->Unarchive(archive);
        }
        break;
    }
    default:
        // 'DBLE' and 'PBUF' are not kept in the state.
        break;
    }
}

void storeBinding(Context& context, const PArchivableEntry& entry)
{
    const char* name = entry.name;
    const void* variable = entry.variable;
    switch (entry.type) {
    case 'BYTE':
        if (entry.size <= 1)
            context.SetStateInt8(name, *static_cast<const int8*>(variable));
        else
            storeBytes(context, name, variable, entry.size);
        break;
    case 'UBYT':
        if (entry.size <= 1)
            context.SetStateUInt8(name, *static_cast<const uint8*>(variable));
        else
            storeBytes(context, name, variable, entry.size);
        break;
    case 'SHRT':
        if (entry.size < 4)
            context.SetStateInt16(name, *static_cast<const int16*>(variable));
        else
            storeBytes(context, name, variable, entry.size);
        break;
    case 'LONG':
        if (entry.size < 8)
            context.SetStateInt32(name, *static_cast<const int32*>(variable));
        else
            storeBytes(context, name, variable, entry.size);
        break;
    case 'LLNG':
        if (entry.size < 16)
            context.SetStateInt64(name, *static_cast<const int64*>(variable));
        else
            storeBytes(context, name, variable, entry.size);
        break;
    case 'FLOT':
        context.SetStateFloat(name, *static_cast<const float*>(variable));
        break;
    case 'PSTR':
        context.SetStateString(name, static_cast<const PString*>(variable)->String());
        break;
    case 'CARR': {
        const auto* text = static_cast<const char*>(variable);
        context.SetStateString(name, PString(text, int32(strnlen(text, size_t(std::max(entry.size, 0))))).String());
        break;
    }
    case 'CSTR':
        context.SetStateString(name, *static_cast<char* const*>(variable));
        break;
    case 'RECT': {
        const auto* rects = static_cast<const PRect*>(variable);
        for (int32 i = 0; i < entry.size / int32(sizeof(PRect)); ++i)
            context.SetStateRect(rectName(name, i).String(), rects[i]);
        break;
    }
    case 'OBJC': {
        PBuffer archive;
        archive.Reserve(1024, 0);
        static_cast<const PArchivable*>(variable)->Archive(archive);
        context.SetStateBuffer(name, archive);
        break;
    }
    default:
        break;
    }
}

} // namespace

void PArchivable::LoadValues(Context& context)
{
    for (const auto& entry : fEntries) {
        if (entry->kind == PArchivableEntry::kBinding)
            loadBinding(context, *entry);
        else if (entry->kind == PArchivableEntry::kStoredDataItem && entry->item != nullptr)
            loadStoredItem(context, *entry);
    }
}

void PArchivable::StoreValues(Context& context) const
{
    for (const auto& entry : fEntries) {
        if (entry->kind == PArchivableEntry::kBinding) {
            storeBinding(context, *entry);
        } else if (entry->kind == PArchivableEntry::kStoredDataItem && entry->item != nullptr) {
            PBuffer record;
            entry->item->Archive(record);
            context.SetStateBuffer(entry->name, record);
        }
    }
}
