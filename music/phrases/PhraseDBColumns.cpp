// The phrase library's computed columns, the length text and the generator menu.
#include "core/PMessage.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Turns a phrase's length and origin into the text of list columns, and fills a menu with the
// generator presets. GetColumnText builds its length columns on FormatTickLength, except for the
// plain number of "length", and PrepareGeneratorMenu finds its entries through CollectByFlags.
constexpr uint32 kGeneratorMessage = 'Gene';
constexpr const char* kLengthColour = "[c:00340000]";

} // namespace

// The coarsest exact unit is tried first: 768 gives "3/4", 384 leaves 128 and gives "3/8", and 192
// gives "3/16". Other lengths are rounded down to sixteenths, so 100 gives "1/16", and 0 to 63
// give "0".
PString FormatTickLength(int32 ticks)
{
    if (ticks < 0)
        return PString("---");
    if (ticks % 256 == 0 && ticks != 0)
        return PString::Format("%d/4", ticks / 256);
    if (ticks % 256 == 128)
        return PString::Format("%d/8", ticks / 128);
    if (ticks >= 64)
        return PString::Format("%d/16", ticks / 64);
    return PString("0");
}

bool PhraseDB::GetColumnText(Record2* record, const char* key, PString* out)
{
    const auto* definition = record != nullptr ? static_cast<const PhraseDef*>(record->object) : nullptr;
    if (definition == nullptr || key == nullptr || out == nullptr)
        return false;
    const PString column(key);
    // Generators without a positive length show no length; a plain phrase of length 0 still shows
    // "0".
    const bool lengthless = definition->IsGenerator() && definition->length <= 0;
    if (column.Equals("phrasekind")) {
        // The generator test comes first, so a generator stored in the main file is "1" and not
        // "2".
        const char* kind = definition->IsGenerator()                                ? "1"
            : PString(GetFilePath(record->file)).Contains(PhraseDB::kMainFileName) ? "2"
                                                                                    : "4";
        *out = kind;
        return true;
    }
    if (column.Equals("namewithlength")) {
        *out = PString(definition->name.String());
        if (!lengthless)
            out->Append("  ").Append(kLengthColour).Append("(").AppendString(FormatTickLength(definition->length)).Append(")");
        return true;
    }
    if (column.Equals("lengthbeats")) {
        *out = lengthless ? PString() : FormatTickLength(definition->length);
        return true;
    }
    // Whole division drops the rest: 384 ticks give "1".
    if (column.Equals("length")) {
        *out = lengthless ? PString() : PString::Format("%d", definition->length / 256);
        return true;
    }
    return false;
}

void PhraseDB::PrepareGeneratorMenu(UIPopUp* menu, const char* current) const
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    TList<PhraseDef*> generators;
    // Length 0 switches the length filter off. The list borrows the library's definitions, so
    // nothing in it is deleted here.
    CollectByFlags(PhraseDefFlags::Generator, PhraseDefFlags::Generator, 0, &generators);
    for (const PhraseDef* definition : generators) {
        PMessage message(kGeneratorMessage);
        message.AddString("name", definition->name.String());
        UIMenuItem* item = menu->AddItem(new UIMenuItem(definition->name.String(), &message));
        if (current != nullptr && definition->name.Equals(current))
            item->SetMarked(true);
    }
}
