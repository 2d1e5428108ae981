// Tab sets: the copy with folders only, the 'TSet' record and the ".tabs" text.
#include "app/TabSet.h"

#include <memory>
#include <vector>

#include "core/PBuffer.h"

namespace {

// Turns a tab set into its binary record or its text and back, carrying just the set's name and
// value and each tab's folder. Read must take the fields in the order Write adds them, and the
// text pair must agree on the header line. Tabs made here start anew from a folder path.
constexpr uint32 kTabSetTag = 0x74655354; // "TSet" in reading order
constexpr int32 kTabSetVersion = 1;

} // namespace

TabSet::TabSet(const char* setName, int32 setValue) : name(setName), value(setValue)
{
}

TabSet* TabSet::Clone() const
{
    auto* copy = new TabSet(name.String(), value);
    for (const TabInfo* tab : tabs)
        copy->tabs.Add(new TabInfo(tab->folder.String()));
    return copy;
}

void TabSet::Write(PBuffer& buffer) const
{
    buffer.AddUInt32(kTabSetTag).AddInt32(kTabSetVersion).AddInt32(value);
    buffer.AddString(name);
    buffer.AddInt32(tabs.Count());
    for (const TabInfo* tab : tabs)
        buffer.AddString(tab->folder);
    buffer.AddInt32(0);
}

status_t TabSet::Read(PBuffer& buffer)
{
    // The tag and the version take four bytes each, so 8 is the least that can be checked.
    if (buffer.Remaining() < 8)
        return P_ERROR;
    uint32 tag = 0;
    int32 version = 0;
    buffer.ReadUInt32(tag).ReadInt32(version);
    if (tag != kTabSetTag || version != kTabSetVersion)
        return P_ERROR;
    int32 readValue = 0;
    PString readName;
    buffer.ReadInt32(readValue).ReadString(readName);
    // The tabs collect here first, so that a return on a bad count frees them and leaves the set
    // as it was.
    std::vector<std::unique_ptr<TabInfo>> readTabs;
    if (buffer.Remaining() > 0) {
        int32 count = 0;
        buffer.ReadInt32(count);
        // Every folder takes at least its terminating zero.
        if (count < 0 || count > buffer.Remaining())
            return P_ERROR;
        for (int32 i = 0; i < count; ++i)
            readTabs.push_back(std::make_unique<TabInfo>(buffer.ReadNewString().String()));
        // A record may end without its closing number; when present it is read past and its value
        // is ignored.
        if (buffer.Remaining() > 0) {
            int32 end = 0;
            buffer.ReadInt32(end);
        }
    }
    value = readValue;
    name = readName;
    tabs.MakeEmpty();
    for (std::unique_ptr<TabInfo>& tab : readTabs)
        tabs.Add(tab.release());
    return P_OK;
}

PString TabSet::FileText() const
{
    // The value goes out unsigned: -1 becomes 4294967295, which FromFileText reads as 64 bits and
    // narrows back to -1.
    PString text = PString::Format("#%s|%u\r\n", name.String(), uint32(value));
    for (const TabInfo* tab : tabs)
        text.AppendString(tab->folder).Append("\r\n");
    return text;
}

TabSet* TabSet::FromFileText(const char* fileName, const char* text)
{
    auto* set = new TabSet(PString(fileName).BeforeLastChar('.').String());
    TObjectList<PString*> lines(true);
    PString(text).SplitAtEither(lines, '\r', '\n');
    for (int32 i = 0; i < lines.Count(); ++i) {
        const PString& line = *lines.ItemAt(i);
        if (line.StartsWith("#")) {
            if (i == 0) {
                const PString header = line.Mid(1);
                // The last bar divides the two, so a name may hold bars itself: "#a|b|3" gives the
                // name a|b and the value 3.
                if (header.HasChar('|')) {
                    // Written unsigned: read wide, so that every 32-bit word comes back.
                    set->value = int32(uint32(header.AfterLastChar('|').ToInt64()));
                    set->name = header.BeforeLastChar('|');
                } else {
                    set->name = header;
                }
            }
            continue;
        }
        // A text that begins with a line end gives an empty first line: no folder.
        if (!line.IsEmpty())
            set->tabs.Add(new TabInfo(line.String()));
    }
    return set;
}
