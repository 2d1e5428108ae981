// UIColorControl's pop-ups: the token menu (a literal colour, or a link to another token)
// and the transformation menu of a link, their labels and the choices made in them.
#include <cstring>

#include "core/PMessage.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "ui/values/UIColorControl.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"

namespace {

constexpr int32 kAmountStep = 13;
constexpr int32 kPercentStep = 5;
constexpr uint32 kBlackOrWhiteAmount = 140;
// The one byte of an id that tells tokens apart. Masking a link with it also removes the kind and
// amount in the lower two bytes.
constexpr uint32 kTokenBits = 0xFF0000;
// One byte allows no more than 256 different tokens, so a walk that has not ended after that many
// links is going round a cycle.
constexpr int32 kMostLinks = 256;

// One kind of link transformation: its menu code and kind, the label (filled with the
// percentage) and the percentages the menu offers.
struct Transformation {
    // The code identifies the choice in a menu item's message, while the kind is what the link
    // itself stores. Both have to be unique in the table, as the lookups return the first match.
    uint32 code;
    uint32 kind;
    const char* label;
    // Use multiples of 5 only: 12 would be stored as 26 and read back as 10, so its item would
    // never be marked. An empty list makes a single item without a value.
    std::initializer_list<int32> percents;
};

// The rows stand in menu order, and BuildTransformationMenu puts a separator between them. A label
// with percentages needs exactly one %d, which is filled in both for the menu item and for the
// pop-up's label.
const Transformation kTransformations[] = {
    {'none', 0, "No Change", {}},
    {'blac', 8, "Auto Black Or White", {}},
    {'brig', 1, "Lighten By %d%%", {5, 10, 20, 30, 40, 50}},
    {'dark', 2, "Darken By %d%%", {5, 10, 20, 30, 40, 50}},
    {'satu', 4, "Saturate By %d%%", {10, 20, 30, 40, 50}},
    {'desa', 5, "Desaturate By %d%%", {10, 20, 30, 40, 50}},
    {'alfa', 3, "Set Opacity To %d%%", {20, 30, 40, 50, 60, 70, 80, 90, 100}},
    {'hue ', 11, "Change Hue By %d%%", {-50, -40, -30, -20, -10, 10, 20, 30, 40, 50}},
};

const Transformation* transformationOfKind(uint32 kind)
{
    for (const Transformation& transformation : kTransformations) {
        if (transformation.kind == kind)
            return &transformation;
    }
    return nullptr;
}

const Transformation* transformationOfCode(uint32 code)
{
    for (const Transformation& transformation : kTransformations) {
        if (transformation.code == code)
            return &transformation;
    }
    return nullptr;
}

// A link packs the target token, the kind and the amount into one value: 0x05021A is token
// 0x050000, kind 2 and amount 26, shown as "Darken By 10%".
uint32 kindOf(uint32 link)
{
    return (link >> 8) & 0xFF;
}

// The label a link's transformation shows; null for a transformation it does not know.
PString transformationLabel(uint32 link)
{
    const uint32 kind = kindOf(link);
    const int32 percent = AmountToPercent(int32(link & 0xFF));
    // Kind 0 with 0 % is a plain link without a transformation, shown as "+".
    if (kind == 0)
        return percent == 0 ? PString("+") : PString();
    const Transformation* transformation = transformationOfKind(kind);
    if (transformation == nullptr)
        return PString();
    if (transformation->percents.size() == 0)
        return PString(transformation->label);
    return PString::Format(transformation->label, percent);
}

PMessage tokenMessage(uint32 token, const char* name)
{
    PMessage message('colr');
    message.AddInt32("token", int32(token));
    message.AddString("name", name);
    return message;
}

} // namespace

int32 PercentToAmount(int32 percent)
{
    if (percent >= 0) {
        // The division drops what exceeds a full step, so 12 % gives 26 just as 10 % does. At 100
        // % the product is 260, more than the byte in a link holds, hence the limit of 255.
        const int32 amount = (percent / kPercentStep) * kAmountStep;
        return amount > 255 ? 255 : amount;
    }
    // Counting down 260 from 255 would fall below zero, so -100 % has a fixed amount of its own.
    if (percent <= -100)
        return 1;
    const int32 down = (percent / kPercentStep) * kAmountStep;
    return 255 + (down < -255 ? -255 : down);
}

// The order of the tests matters. 255 and 1 lie outside the regular steps, and the last line would
// turn them into 0 and -95. Amounts made from negative percentages leave a remainder of 8 when
// divided by 13, so they are never taken for positive ones: 229 is no multiple of 13, and (229 -
// 255) / 13 * 5 gives -10.
int32 AmountToPercent(int32 amount)
{
    if (amount == 255)
        return 100;
    if (amount == 1)
        return -100;
    if (amount % kAmountStep == 0)
        return amount / kAmountStep * kPercentStep;
    return (amount - 255) / kAmountStep * kPercentStep;
}

// An empty name and an id that the manager does not list both give "(Unnamed)", so callers always
// have something to show.
PString UIColorControl::tokenName(uint32 token) const
{
    for (int32 i = 0; i < fColors->CountTokens(); ++i) {
        char name[64];
        uint32 id;
        fColors->GetTokenAt(i, name, &id);
        if (id == token)
            return PString(name[0] != 0 ? name : "(Unnamed)");
    }
    return PString("(Unnamed)");
}

// Follows the links from the other token until they reach this one or end at a literal colour. If
// B links to C and C to this token, B is refused, and so is this token itself. Needs token mode,
// as fColorValue is compared as a token.
bool UIColorControl::leadsBackHere(uint32 otherToken) const
{
    uint32 token = otherToken & kTokenBits;
    for (int32 step = 0; step < kMostLinks; ++step) {
        if (token == (fColorValue & kTokenBits))
            return true;
        const uint32 link = fColors->GetTokenLink(token);
        // No link means the token holds a colour of its own, so the chain ends here.
        if (link == 0)
            return false;
        token = link & kTokenBits;
    }
    // A cycle that does not pass this token.
    return false;
}

// Besides switching to token mode this brings the captions and labels in line with the manager,
// which is why tokenChosen calls it with the unchanged token after refusing a choice.
void UIColorControl::SetColorToken(uint32 token)
{
    {
        const OptionalWindowLock lock(Window());
        fColorValue = token;
        fTokenMode = true;
    }
    if (fWithPopUps) {
        fTokenPopUp->beforeOpenHandler = [this](UIPopUp* menu) { BuildTokenMenu(menu); };
        fTransformationPopUp->beforeOpenHandler = [this](UIPopUp* menu) {
            BuildTransformationMenu(menu);
        };
        // Token names come from theme files: text, not markup.
        fTokenPopUp->SetCaption(RichText::Escape(tokenName(token).String()).String());
        // The labels are set directly here, because the menus are filled and marked only when they
        // open.
        const uint32 link = fColors->GetTokenLink(token);
        if (link != 0) {
            for (int32 i = 0; i < fColors->CountTokens(); ++i) {
                char name[64];
                uint32 id;
                fColors->GetTokenAt(i, name, &id);
                // The mask removes kind and amount, so a link 0x05021A finds the token 0x050000.
                if (id == (link & 0xFFFF0000)) {
                    fTokenPopUp->SetLabel(RichText::Escape(
                        PString::Format("Same As '%s'", name).String()).String());
                    break;
                }
            }
            fTransformationPopUp->SetEnabled(true);
            const PString label = transformationLabel(link);
            // A transformation the table does not know gives an empty text, and the label then
            // stays as it was.
            if (!label.IsEmpty())
                fTransformationPopUp->SetLabel(label.String());
        } else {
            fTokenPopUp->SetLabel("Custom");
            fTransformationPopUp->SetLabel("+");
            fTransformationPopUp->SetEnabled(false);
        }
    }
    Invalidate();
}

// "Custom:" has to remain the first item: showCustom marks item 0, and the search for the linked
// token below starts at item 1.
void UIColorControl::BuildTokenMenu(UIPopUp* menu)
{
    menu->RemoveAllItems();
    const PMessage custom = tokenMessage(0, "Custom");
    menu->AddItem(new UIMenuItem("Custom:", &custom));
    const uint32 own = fColorValue & kTokenBits;
    for (int32 i = 0; i < fColors->CountTokens(); ++i) {
        char name[64];
        uint32 id;
        fColors->GetTokenAt(i, name, &id);
        // Not this token, nothing a link would close a cycle through (the manager draws a
        // cycle transparent), and no numbers (radii, widths) or ids no link can name.
        if (id == own || IsNumberTokenId(id) || (id & 0xFF00FFFF) != 0 || leadsBackHere(id))
            continue;
        const char* shown = name[0] != 0 ? name : "(Unnamed)";
        const PMessage message = tokenMessage(id, shown);
        menu->AddItem(new UIMenuItem(PString::Format("Same As '%s'", shown).String(), &message));
    }
    menu->UnmarkAll();
    const uint32 link = fColors->GetTokenLink(fColorValue);
    // "Custom:" stays marked when the token has no link, or when its target is not among the items
    // offered.
    UIMenuItem* marked = menu->ItemAt(0);
    for (int32 i = 1; link != 0 && i < menu->CountItems(); ++i) {
        const PMessage* message = menu->ItemAt(i)->Message();
        if (message != nullptr && uint32(message->GetInt32("token")) == (link & 0xFFFF0000)) {
            marked = menu->ItemAt(i);
            break;
        }
    }
    marked->SetMarked(true);
    // The pop-up's label follows the marked item, so it is refreshed only after the mark is set.
    fTokenPopUp->UpdateLabel();
}

// Changes only what the pop-ups show; callers write the colour to the manager first. The
// transformation pop-up is disabled because a literal colour has no link to carry one.
void UIColorControl::showCustom()
{
    if (!fWithPopUps)
        return;
    UIPopUp* menu = fTokenPopUp->Menu();
    menu->UnmarkAll();
    if (menu->CountItems() > 0)
        menu->ItemAt(0)->SetMarked(true);
    fTokenPopUp->UpdateLabel();
    fTransformationPopUp->SetLabel("+");
    fTransformationPopUp->SetEnabled(false);
}

void UIColorControl::tokenChosen(UIMenuItem* item)
{
    const PMessage* message = item->Message();
    if (message == nullptr || !fTokenMode)
        return;
    const char* name = message->GetString("name");
    {
        const OptionalWindowLock lock(Window());
        if (name != nullptr && std::strcmp(name, "Custom") == 0) {
            // The appearance stays exactly as it was, link and transformation applied.
            fColors->SetColor(fColorValue, fColors->GetColor(fColorValue));
            showCustom();
        } else {
            const uint32 other = uint32(message->GetInt32("token")) & kTokenBits;
            if (other == 0 || leadsBackHere(other)) {
                // A stale menu: a link that would close a cycle is refused.
                SetColorToken(fColorValue);
                // Nothing was changed in the manager, so the window needs no redraw; SetColorToken
                // has already restored the labels and invalidated the control.
                return;
            }
            // The lower two bytes of the new link are zero, which means kind 0 and amount 0: a
            // transformation of the earlier link is not carried over, and the label goes back to
            // "+".
            fColors->SetColor(fColorValue, other);
            fTransformationPopUp->SetEnabled(true);
            fTransformationPopUp->SetLabel("+");
        }
    }
    // Choices in the menus redraw the window but do not call the change handler, which is reserved
    // for the selector.
    showChange();
}

void UIColorControl::BuildTransformationMenu(UIPopUp* menu)
{
    menu->RemoveAllItems();
    const uint32 link = fColors->GetTokenLink(fColorValue);
    const uint32 kind = kindOf(link);
    const int32 percent = AmountToPercent(int32(link & 0xFF));
    bool first = true;
    for (const Transformation& transformation : kTransformations) {
        if (!first)
            menu->AddSeparator();
        first = false;
        if (transformation.percents.size() == 0) {
            // "No Change" is marked both for a literal colour and for a plain link; the other
            // single item is marked by its kind alone, whatever the amount.
            const bool marked = transformation.kind == 0 ? link == 0 || (kind == 0 && percent == 0)
                                                         : kind == transformation.kind;
            menu->AddItem(new UIMenuItem(transformation.label, transformation.code))
                ->SetMarked(marked);
            continue;
        }
        for (int32 value : transformation.percents) {
            PMessage message(transformation.code);
            message.AddInt32("value", value);
            auto* item = new UIMenuItem(PString::Format(transformation.label, value).String(),
                &message);
            // The stored amount is compared as a percentage: kind 11 with amount 125 reads back as
            // -50 and marks "Change Hue By -50%".
            menu->AddItem(item)->SetMarked(link != 0 && kind == transformation.kind && percent == value);
        }
    }
}

void UIColorControl::TransformationChosen(UIMenuItem* item)
{
    const PMessage* message = item->Message();
    const uint32 link = fColors->GetTokenLink(fColorValue);
    // Only a link carries a transformation.
    if (message == nullptr || !fTokenMode || link == 0)
        return;
    const Transformation* transformation = transformationOfCode(message->what);
    // Kind and amount stay 0 for "No Change" and for a code the table does not know, which leaves
    // a plain link.
    uint32 kind = 0;
    uint32 amount = 0;
    if (transformation != nullptr && transformation->code == 'blac') {
        kind = transformation->kind;
        amount = kBlackOrWhiteAmount;
    } else if (transformation != nullptr && transformation->code != 'none') {
        kind = transformation->kind;
        amount = uint32(PercentToAmount(message->GetInt32("value")));
    }
    // The pop-up would otherwise show the marked item's text "No Change"; the other choices keep
    // the label of their item.
    if (transformation == nullptr || transformation->code == 'none')
        fTransformationPopUp->SetLabel("+");
    {
        const OptionalWindowLock lock(Window());
        // Keeps the target and replaces the transformation, so two never add up: darkening
        // 0x050000 by 20 % stores 0x050234, as 4 steps of 13 make 52, or 0x34.
        fColors->SetColor(fColorValue, (link & 0xFFFF0000) | kind << 8 | amount);
    }
    showChange();
}
