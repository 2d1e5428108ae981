// FileActionsAndIcon: matching, specificity, the 'FAcI' record and the text form.
#include "files/FileActionsAndIcon.h"

#include <bit>
#include <cstring>

#include "core/PBuffer.h"
#include "core/PFile.h"
#include "draw/RichText.h"
#include "files/DisplayFormats.h"
#include "files/FileMasks.h"
#include "files/QuotedText.h"

namespace {

constexpr uint32 kTypeTag = 0x49634146; // "FAcI" in reading order
constexpr uint32 kTypeVersion = 1;

bool hasWildcard(const PString& text)
{
    return text.HasChar('*') || text.HasChar('?');
}

} // namespace

FileActionsAndIcon::FileActionsAndIcon() : icon(IconRepresentation::kShellIcon) {}

void FileActionsAndIcon::SetMasks(const PString& text)
{
    masks = text;
    masksChanged = true;
}

const std::vector<PString>& FileActionsAndIcon::ParsedMasks()
{
    if (masksChanged) {
        fParsedMasks = SplitFileMasks(masks);
        masksChanged = false;
    }
    return fParsedMasks;
}

bool FileActionsAndIcon::Matches(const char* nameOrPath, FileFlags flags)
{
    const std::vector<PString>& parsed = ParsedMasks();
    if (parsed.empty())
        return false;
    if (parsed.size() >= 2)
        return meetsCondition(flags) && MatchAnyMask(nameOrPath, parsed);
    if (hasWildcard(masks))
        return meetsCondition(flags) && MatchWildcard(masks.String(), nameOrPath);
    if (StrCaseCmp(masks.String(), nameOrPath) == 0)
        return true;
    const char* slash = std::strrchr(nameOrPath, '/');
    return slash != nullptr && StrCaseCmp(masks.String(), slash + 1) == 0;
}

int32 FileActionsAndIcon::Specificity() const
{
    int32 count = std::popcount(attributeMask);
    for (const char* c = masks.String(); *c != 0; ++c) {
        if (*c != '*' && *c != '?')
            ++count;
    }
    return count;
}

void FileActionsAndIcon::ToText(PString& text) const
{
    text.Append("Type: ");
    AppendQuoted(text, masks);
    AppendQuoted(text, description);
    if (attributeMask != 0)
        text.AppendString(PString::Format("0x%X 0x%X", unsigned(attributeMask), unsigned(attributeValues)));
    text.Append("\n");
    icon.ToText(text);
    for (const std::unique_ptr<FileAction>& action : actions)
        action->ToText(text);
}

status_t FileActionsAndIcon::FromText(const char*& source)
{
    const char* next = source;
    TextFormLine line(TextFormLine::TakeLine(next));
    if (!line.TakeKeyword("Type:"))
        return -1;
    source = next;
    masks = line.TakeQuoted();
    description = line.TakeQuoted();
    attributeMask = attributeValues = 0;
    if (line.HasMore()) {
        attributeMask = uint32(line.TakeInteger());
        attributeValues = uint32(line.TakeInteger());
    }
    masksChanged = true;
    icon.FromText(source);
    actions.clear();
    while (true) {
        auto action = std::make_unique<FileAction>();
        if (action->FromText(source) != 0)
            break;
        actions.push_back(std::move(action));
    }
    return 0;
}

void FileActionsAndIcon::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kTypeTag).AddUInt32(kTypeVersion).AddString(masks).AddString(description);
    buffer.AddUInt32(attributeMask).AddUInt32(attributeValues);
    icon.Write(buffer);
    buffer.AddUInt32(uint32(actions.size()));
    for (const std::unique_ptr<FileAction>& action : actions)
        action->Write(buffer);
}

status_t FileActionsAndIcon::Read(PBuffer& buffer)
{
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    if (tag != kTypeTag || version != kTypeVersion)
        return -1;
    buffer.ReadString(masks).ReadString(description).ReadUInt32(attributeMask).ReadUInt32(attributeValues);
    masksChanged = true;
    if (icon.Read(buffer) != 0)
        return -1;
    actions.clear();
    if (buffer.Remaining() < 4)
        return 0;
    uint32 count = 0;
    buffer.ReadUInt32(count);
    for (uint32 i = 0; i < count; ++i) {
        auto action = std::make_unique<FileAction>();
        if (action->Read(buffer) != 0)
            return -1;
        actions.push_back(std::move(action));
    }
    return 0;
}

PString FileActionsAndIcon::GetAttributeConditionsText(bool showNotFolder) const
{
    return FormatAttributeConditions(attributeMask, attributeValues, showNotFolder);
}

PString FileActionsAndIcon::GetListText() const
{
    PString text("[B]");
    text.AppendString(RichText::Escape(masks.String()));
    if (attributeMask != 0) {
        text.Append(" & ");
        text.AppendString(GetAttributeConditionsText(false));
    }
    text.Append("[/B]");
    if (!description.IsEmpty()) {
        text.Append(" (");
        text.AppendString(RichText::Escape(description.String()));
        text.Append(")");
    }
    if (actions.empty())
        text.Append(": no verbs");
    else
        text.AppendString(PString::Format(": %d verb%s", int(actions.size()), actions.size() == 1 ? "" : "s"));
    return text;
}
