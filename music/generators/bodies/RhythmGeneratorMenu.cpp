// The menu of rhythm generators.
#include <algorithm>
#include <array>

#include "core/PMessage.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseDef.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Fills a pop-up with one item per rhythm generator, each carrying a message that names the
// generator and may hold a pointer for the receiver. Two fixed entries come first, then a single
// pass over the template list adds the current generators straight away and sets the obsolete ones
// aside, to close the menu in a sub-menu. Names are the link throughout: they decide the marked
// item, the skipped template and the obsolete group.
constexpr uint32 kRhythmGeneratorMessage = 'RGen';
constexpr const char* kFollowTrack = "Follow Track";
// Kept for older phrases; offered apart.
constexpr std::array<const char*, 4> kObsolete = {
    "Generic Rhythm", "Probabilistic Rhythm", "Simple Divisions", "Toggle Divisions"};

bool isObsolete(const PString& name)
{
    return std::any_of(kObsolete.begin(), kObsolete.end(), [&name](const char* old) { return name.Equals(old); });
}

void addGenerator(UIPopUp* menu, const char* name, const char* current, const char* fieldName, const void* fieldValue)
{
    PMessage message(kRhythmGeneratorMessage);
    message.AddString("name", name);
    // Without a field name the value is dropped, even when it is not null.
    if (fieldName != nullptr)
        message.AddPointer(fieldName, fieldValue);
    UIMenuItem* item = menu->AddItem(new UIMenuItem(name, &message));
    if (current != nullptr && PString(name).Equals(current))
        item->SetMarked(true);
}

} // namespace

void PrepareRhythmGeneratorMenu(UIPopUp* menu, const char* current, const char* fieldName, const void* fieldValue)
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    addGenerator(menu, "Manual Editing", current, fieldName, fieldValue);
    menu->AddSeparator();
    addGenerator(menu, kFollowTrack, current, fieldName, fieldValue);
    menu->AddSeparator();
    TList<PhraseDef*> obsolete;
    for (PhraseDef* definition : GeneratorTemplateList()) {
        // Follow Track already has its fixed item above, so its template would show up a second
        // time.
        if (definition->name.Equals(kFollowTrack) || !IsRhythmGeneratorTemplate(definition))
            continue;
        if (isObsolete(PString(definition->name.String())))
            obsolete.Add(definition);
        else
            addGenerator(menu, definition->name.String(), current, fieldName, fieldValue);
    }
    // With nothing set aside the menu ends here, without another separator or an empty sub-menu.
    if (obsolete.IsEmpty())
        return;
    menu->AddSeparator();
    auto* older = new UIPopUp;
    for (const PhraseDef* definition : obsolete)
        addGenerator(older, definition->name.String(), current, fieldName, fieldValue);
    menu->AddSubmenu("Obsolete", older);
}
