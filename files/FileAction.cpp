// FileAction: the 'Actn' record, the "Action:" line and the list text.
#include "files/FileAction.h"

#include "core/PBuffer.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "files/QuotedText.h"

namespace {

constexpr uint32 kActionTag = 0x6E746341; // "Actn" in reading order
constexpr uint32 kActionVersion = 3;
// The colour token of an action's command in list texts.
constexpr uint32 kCommandColorToken = 0xff0000;

bool readFlag(PBuffer& buffer)
{
    uint8 value = 0;
    buffer.ReadUInt8(value);
    return value != 0;
}

} // namespace

void FileAction::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kActionTag).AddUInt32(kActionVersion);
    buffer.AddString(label).AddString(command).AddString(arguments).AddString(workingFolder);
    buffer.AddUInt8(runElevated).AddUInt8(hideWindows).AddUInt8(hideCommandWindow).AddUInt8(editCommandLine);
    buffer.AddUInt8(selectionCondition);
}

status_t FileAction::Read(PBuffer& buffer)
{
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    if (tag != kActionTag || version < 1 || version > kActionVersion)
        return -1;
    buffer.ReadString(label).ReadString(command).ReadString(arguments).ReadString(workingFolder);
    runElevated = readFlag(buffer);
    if (version >= 3) {
        hideWindows = readFlag(buffer);
        hideCommandWindow = readFlag(buffer);
    } else {
        hideWindows = hideCommandWindow = false;
    }
    editCommandLine = readFlag(buffer);
    selectionCondition = kAnySelection;
    if (version >= 2)
        buffer.ReadUInt8(selectionCondition);
    return 0;
}

void FileAction::ToText(PString& line) const
{
    line.Append("Action: ");
    for (const PString* text : {&label, &command, &arguments, &workingFolder})
        AppendQuoted(line, *text);
    for (bool option : {runElevated, hideWindows, hideCommandWindow, editCommandLine})
        line.Append(option ? "1 " : "0 ");
    line.AppendString(PString::Format("%u\n", unsigned(selectionCondition)));
}

status_t FileAction::FromText(const char*& source)
{
    const char* next = source;
    TextFormLine line(TextFormLine::TakeLine(next));
    if (!line.TakeKeyword("Action:"))
        return -1;
    source = next;
    for (PString* text : {&label, &command, &arguments, &workingFolder})
        *text = line.TakeQuoted();
    for (bool* option : {&runElevated, &hideWindows, &hideCommandWindow, &editCommandLine})
        *option = line.TakeInteger() != 0;
    selectionCondition = uint8(line.TakeInteger());
    return 0;
}

PString FileAction::GetListText() const
{
    uint32 color = 0;
    if (UIColorManager* colors = UIColorManager::Get())
        color = colors->GetColor(kCommandColorToken);
    PString text("[m]");
    text.AppendString(RichText::Escape(label.String()));
    text.AppendString(PString::Format("[/m] [c:%02X%02X%02X](", unsigned(color >> 16 & 0xFF),
        unsigned(color >> 8 & 0xFF), unsigned(color & 0xFF)));
    text.AppendString(RichText::Escape(command.String()));
    text.AppendChar(' ');
    text.AppendString(RichText::Escape(arguments.String()));
    text.Append(")[/c]");
    return text;
}
