// ChordProgressionRuleDB: the menu of the rule sets.
#include "core/PMessage.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/ChordProgressionRuleDB.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

bool ChordProgressionRuleDB::FillRuleSetMenu(UIPopUp* menu, PMessage* message, const PString& current,
    bool clear) const
{
    if (menu == nullptr)
        return false;
    if (clear)
        menu->RemoveAllItems();
    bool marked = false;
    for (int32 i = 0; i < CountRecords(); ++i) {
        const ChordProgressionRule* set = GetRuleSetAt(i);
        if (set == nullptr)
            continue;
        if (message != nullptr) {
            message->ReplaceInt32("ruleix", i);
            message->ReplaceString("rulename", set->name.String());
        }
        // Only the transitions count: the start and end rules are not choices of a chord.
        const PString label = PString::Format("%s (%d Rules)", set->name.String(), set->rules.Count());
        auto* item = new UIMenuItem(label.String(), message);
        if (current.EqualsString(set->name)) {
            item->SetMarked(true);
            marked = true;
        }
        menu->AddItem(item);
    }
    return marked;
}
