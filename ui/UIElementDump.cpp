// UIElement::Dump: the text picture of an element subtree used when debugging layouts.
#include <cstring>

#include "ui/UIElement.h"

namespace {

struct FlagName {
    uint32 bit;
    const char* name;
};

// The dump's own order; 0x800 appears twice under its two names.
const FlagName kFlagNames[] = {
    {0x2, "UI_REQUIRES_MOUSE_MOVED_EVENTS"},
    {0x8, "UI_REQUIRES_MOUSE_DOWN_EVENTS"},
    {0x10, "UI_SHOW_HELP_TEXT"},
    {0x40, "UI_WILL_DRAW"},
    {0x80, "UI_RESTRICT_CHILDREN_CLIPPING_RECT"},
    {0x1000, "UI_ALLOW_H_RESIZE"},
    {0x2000, "UI_ALLOW_V_RESIZE"},
    {0x10000, "_UI_MAXIMUM_SIZE_IS_PREFERRED"},
    {0x20000, "_UI_CURRENT_SIZE_IS_PREFERRED"},
    {0x40000, "UI_ADJUST_MINIMUM_WIDTH"},
    {0x80000, "UI_ADJUST_MINIMUM_HEIGHT"},
    {0x100000, "UI_ADJUST_MAXIMUM_WIDTH"},
    {0x200000, "UI_ADJUST_MAXIMUM_HEIGHT"},
    {0x1000000, "UI_MAXIMUM_WIDTH_IS_MINIMUM_OF_MAXWS"},
    {0x2000000, "UI_MAXIMUM_HEIGHT_IS_MINIMUM_OF_MAXHS"},
    {0x4000000, "UI_EXCLUDE_FROM_LAYOUT_WHEN_HIDDEN"},
    {0x8000000, "UI_STOP_MOUSE_DOWN_SEARCH"},
    {0x20, "UI_STOP_MOUSE_DOWN_SEARCH_HORIZONTALLY"},
    {0x10000000, "UI_SET_PREFERRED_WIDTH_TO_MINIMUM"},
    {0x80000000, "UI_FORWARD_MOUSE_WHEEL_TO_PARENT"},
    {0x4, "UI_RADIO_BUTTON"},
    {0x100, "UI_RADIO_BUTTON_IN_PARENT"},
    {0x400, "UI_RADIO_BUTTON_CHECK_FIRST_CHILD"},
    {0x800, "UI_USE_PARENTS_DATAPOSITION"},
    {0x200, "UI_REMOVE_WHEN_SIZED_TO_SMALLER_THAN_MINIMUM"},
    {0x1, "UI_TEMPORARILY_EXCLUDED_FROM_LAYOUT"},
    {0x800, "UI_CHECK_CHILDREN_FOR_EXCLUDING_FROM_LAYOUT"},
    {0x4000, "UI_SCROLLGROUP_BORDER_SPECIAL_HANDLING"},
};

const char* groupName(int32 kind)
{
    switch (kind) {
    case 0: return "Not Group";
    case 1: return "HORIZONTAL";
    case 2: return "VERTICAL";
    case 3: return "VERTICAL_MATRIX";
    case 1001: return "LABEL_GROUP";
    case 1002: return "AUTO_GROUP";
    default: return "unknown";
    }
}

PString flagText(uint32 flags)
{
    PString text;
    if (flags == 0)
        text.Append("UI_FLAGS_NONE|");
    for (const FlagName& flag : kFlagNames) {
        if ((flags & flag.bit) != 0) {
            text.Append(flag.name);
            text.Append("|");
        }
    }
    if (text.Length() > 0)
        text.RemoveLast(1);
    return text;
}

PString ruleText(int16 code)
{
    static const FlagName targets[] = {{0x1000, "UI_SET_MINH"}, {0x2000, "UI_SET_MAXH"},
        {0x200, "UI_SET_PREFH"}, {0x400, "UI_SET_MINW"}, {0x800, "UI_SET_MAXW"},
        {0x100, "UI_SET_PREFW"}};
    static const char* sources[] = {nullptr, "UI_TO_PREFW", "UI_TO_PREFH", "UI_TO_MINW",
        "UI_TO_MAXW", "UI_TO_MINH", "UI_TO_MAXH"};
    static const char* operations[] = {
        nullptr, nullptr, " + ", " * ", " MIN ", " MAX ", " MINSELF ", " MAXSELF "};
    PString text;
    for (const FlagName& target : targets) {
        if ((code & target.bit) != 0) {
            text.Append(target.name);
            text.Append("|");
        }
    }
    const int32 source = (code >> 4) & 0xF;
    if (source >= 1 && source <= 6) {
        text.Append(sources[source]);
        text.Append("|");
    }
    if (text.Length() > 0)
        text.RemoveLast(1);
    const int32 operation = code & 0xF;
    if (operation < 8 && operations[operation] != nullptr)
        text.Append(operations[operation]);
    return text;
}

PString withoutMarkup(const PString& text)
{
    PString result;
    const char* p = text.String();
    static const char* tags[] = {"[b]", "[/b]", "[n]", "[/n]"};
    while (*p != '\0') {
        bool skipped = false;
        for (const char* tag : tags) {
            const size_t length = strlen(tag);
            if (strncmp(p, tag, length) == 0) {
                p += length;
                skipped = true;
                break;
            }
        }
        if (!skipped)
            result.AppendChar(*p++);
    }
    return result;
}

} // namespace

PString UIElement::Dump(int32 indentLevel, bool keepMarkup, int32 firstChild)
{
    PString indent;
    for (int32 i = 0; i < indentLevel; i++)
        indent.Append("    ");
    const char* name = fName != nullptr ? fName : "";
    PString text;
    auto line = [&](const PString& body) {
        text.AppendString(indent);
        text.AppendString(body);
    };
    line(PString::Format("[b]UIElement*[/b]=%p  [b]name[/b]=\"%s\" \n", (void*)this, name));
    line(PString::Format(" [b]Flags:[/b] [n]%s[/n]\n", flagText(fFlags).String()));
    line(PString::Format(" [b]Frame[/b]: %.2f %.2f %.2f %.2f  (w=%.2f, h=%.2f)  "
                         "[b]Margin[/b]: %.2f %.2f %.2f %.2f  [b]Ortho[/b]=%.3f\n",
        fFrame.left, fFrame.top, fFrame.right, fFrame.bottom, fFrame.Width(), fFrame.Height(),
        fMarginLeft, fMarginTop, fMarginRight, fMarginBottom, fOrtho));
    line(PString::Format(" [b]Group[/b]:%d (%s)  ", fGroupKind, groupName(fGroupKind)));
    const char* weightName =
        fWeight == -2 ? "(NO_RESIZE)" : (fWeight == 0 ? "(PROPORTIONAL_RESIZE)" : "");
    const char* parentName = fParent != nullptr && fParent->fName != nullptr
        ? fParent->fName : "";
    line(PString::Format("[b]Weight[/b]=%.2f %s   #%d in PARENT %p (name=%s)\n", fWeight,
        weightName, fParent != nullptr ? fParent->IndexOfChild(this) : -1, (void*)fParent,
        parentName));
    line(PString::Format(" [b]Limits[/b]: minW=%.2f maxW=%.2f minH=%.2f maxH=%.2f "
                         "prefW=%.2f prefH=%.2f\n",
        fMinWidth, fMaxWidth, fMinHeight, fMaxHeight, fPreferredWidth, fPreferredHeight));
    const PRect data = DataRect();
    line(PString::Format(" [b]Data Rect[/b]: x=%.2f y=%.2f w=%.2f h=%.2f\n", data.left,
        data.top, data.Width(), data.Height()));
    line(PString(" [b]Layout rules:[/b] "));
    bool anyRule = false;
    for (int32 i = 0; fSparse != nullptr && i < 8; i++) {
        if (fSparse->ruleCodes[i] == 0)
            continue;
        anyRule = true;
        text.AppendString(PString::Format("\n%s  %s  %.3f", indent.String(),
            ruleText(fSparse->ruleCodes[i]).String(), fSparse->ruleValues[i]));
    }
    if (!anyRule)
        text.Append("none");
    text.Append("\n");
    line(PString::Format(" %d children:\n", CountChildren()));
    for (int32 i = firstChild; i < CountChildren(); i++)
        text.AppendString(ChildAt(i)->Dump(indentLevel + 1, true));
    return keepMarkup ? text : withoutMarkup(text);
}
