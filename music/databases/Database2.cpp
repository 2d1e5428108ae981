// Database2: the record list with its indexes, keys, marks, listeners and announcements.
#include "music/databases/Database2.h"

#include <algorithm>
#include <cstring>

#include "core/PClock.h"
#include "music/databases/DatabaseUI.h"
#include "music/databases/RecordFile.h"
#include "music/databases/ShortBytes.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/window/UIWindowBase.h"

Database2::Database2(int32 options) : fOptions(options), fBinary((options & LOAD_BINARY) != 0), fClock(&SystemClock())
{
    fRecords.reserve(4096);
    AddKey("name");
}

Database2::~Database2()
{
    delete fListView;
    fListView = nullptr;
    for (Record2* record : fRecords)
        delete record;
}

Record2* Database2::GetRecord(int32 index) const
{
    return index >= 0 && index < CountRecords() ? fRecords[size_t(index)] : nullptr;
}

void Database2::SetDefaultPath(const char* path, bool singleFile)
{
    fDefaultPath.SetTo(path);
    fSingleFile = singleFile;
}

void Database2::SetClock(PClock* clock)
{
    fClock = clock != nullptr ? clock : &SystemClock();
}

void Database2::indexRecord(Record2* record)
{
    fIndex.Add(record);
}

void Database2::unindexRecord(Record2* record)
{
    fIndex.Remove(record);
}

void Database2::reindexRecords()
{
    fIndex.Clear();
    for (Record2* record : fRecords)
        fIndex.Add(record);
}

Record2* Database2::FindRecord(const char* name, const char* groupPath, const char* folder) const
{
    PString group;
    if (groupPath != nullptr) {
        group.SetChars(groupPath, int32(strnlen(groupPath, 1023)));
        if (group.String()[0] == '\\')
            group = group.Mid(1);
    }
    for (Record2* record = fIndex.FirstNamed(name); record != nullptr; record = RecordIndex::NextNamed(record)) {
        if (groupPath == nullptr)
            return record;
        if (!group.Equals(GetRecordGroup(record)))
            continue;
        if (folder == nullptr || GetRecordFolder(record).Equals(folder))
            return record;
    }
    return nullptr;
}

Record2* Database2::FindRecordInGroup(const char* name, int32 group) const
{
    return fIndex.FirstInGroup(group, name);
}

Record2* Database2::FindRecordByObject(void* object) const
{
    for (Record2* record : fRecords) {
        if (record->object == object)
            return record;
    }
    return nullptr;
}

void Database2::AddRecord(Record2* record)
{
    if (record == nullptr)
        return;
    indexRecord(record);
    enlist(record);
}

bool Database2::addUnlessInSameFile(Record2* record)
{
    if (!fIndex.AddUnlessInSameFile(record))
        return false;
    enlist(record);
    return true;
}

void Database2::enlist(Record2* record)
{
    record->db = this;
    fRecords.push_back(record);
    fDirty = true;
    if (record->properties != nullptr)
        addKeysOf(*record->properties);
}

void Database2::addKeysOf(const TagList& properties)
{
    // Keys are short and mostly those of the record before: compared inline.
    const auto sameKey = [](std::string_view key, const std::string& last) {
        return key.size() == last.size() && SameShortBytes(key.data(), last.data(), key.size());
    };
    const int32 count = properties.CountTags();
    bool same = int32(fLastRecordKeys.size()) == count;
    for (int32 i = 0; same && i < count; ++i)
        same = sameKey(properties.KeyAt(i), fLastRecordKeys[size_t(i)]);
    if (same)
        return;
    fLastRecordKeys.clear();
    for (int32 i = 0; i < count; ++i) {
        const std::string_view key = properties.KeyAt(i);
        fLastRecordKeys.emplace_back(key);
        if (!key.empty() && key[0] != '_')
            addKey(key);
    }
}

void Database2::freeRecord(Record2* record)
{
    FreeRecordObject(record);
    delete record;
}

// The list's rebuilds take its window's lock before the records' lock: whatever changes
// the rows with the records locked takes the two in that order too.
UIWindowBase* Database2::listWindow() const
{
    UIList* list = fListView != nullptr ? fListView->List() : nullptr;
    return list != nullptr ? list->Window() : nullptr;
}

void Database2::RemoveRecord(Record2* record)
{
    OptionalWindowLock windowLock(listWindow());
    PMutexLocker locker(fLock);
    if (!locker.IsLocked() || record == nullptr)
        return;
    auto found = std::find(fRecords.begin(), fRecords.end(), record);
    if (found == fRecords.end())
        return;
    if (fListView != nullptr)
        fListView->ForgetRecord(record);
    if (fPendingRecord == record)
        fPendingRecord = nullptr;
    unindexRecord(record);
    fRecords.erase(found);
    freeRecord(record);
    fDirty = true;
}

void Database2::Clear()
{
    OptionalWindowLock windowLock(listWindow());
    PMutexLocker locker(fLock);
    if (!locker.IsLocked())
        return;
    SetNotify(false);
    if (fListView != nullptr)
        fListView->ForgetAllRecords();
    for (Record2* record : fRecords)
        freeRecord(record);
    fRecords.clear();
    fIndex.Clear();
    fDirty = true;
    fNotifyNow = true;
}

void Database2::SortRecords(const std::function<bool(const Record2*, const Record2*)>& before)
{
    std::stable_sort(fRecords.begin(), fRecords.end(), before);
    reindexRecords();
}

void Database2::MarkRecordDirty(Record2* record)
{
    if (record == nullptr)
        return;
    record->dirty = true;
    announce(CHANGE_CHANGED, record);
}

void Database2::announce(int32 kind, Record2* record)
{
    if (!fNotifyNow) {
        if (fPendingKind < 0) {
            fPendingKind = kind;
            fPendingRecord = record;
        } else {
            fPendingRecord = nullptr;
        }
        return;
    }
    tellListView(kind);
    NotifyListeners(kind);
}

void Database2::tellListView(int32 kind)
{
    if (fListView == nullptr)
        return;
    if (kind == CHANGE_ADDED)
        fListView->RecordAdded(nullptr);
    else if (kind == CHANGE_DELETED)
        fListView->RecordRemoved(nullptr);
    else
        fListView->Refresh(nullptr);
}

void Database2::SetNotify(bool on)
{
    fNotifyNow = on;
    if (!on) {
        fPendingKind = -1;
        fPendingRecord = nullptr;
        return;
    }
    const int32 pending = fPendingKind;
    fPendingKind = -1;
    fPendingRecord = nullptr;
    if (pending >= 0) {
        tellListView(pending);
        NotifyListeners(pending);
    }
}

void Database2::AddListener(Listener listener, void* userData)
{
    fListeners.emplace_back(listener, userData);
}

void Database2::RemoveListener(Listener listener)
{
    for (auto it = fListeners.begin(); it != fListeners.end(); ++it) {
        if (it->first == listener) {
            fListeners.erase(it);
            return;
        }
    }
}

void Database2::NotifyListeners(int32 kind)
{
    // A listener may remove itself: call a copy.
    const std::vector<std::pair<Listener, void*>> listeners = fListeners;
    for (const auto& [listener, userData] : listeners)
        listener(this, userData, kind);
}

void Database2::AddKey(const char* key)
{
    if (key != nullptr && key[0] != 0)
        addKey(key);
}

// Keys compare ignoring case: the first spelling met is the one kept.
void Database2::addKey(std::string_view key)
{
    if (fKeyIndex.find(key) != fKeyIndex.end())
        return;
    fKeyIndex.emplace(key);
    fKeys.emplace_back(key.data(), int32(key.size()));
    fKeysSorted = false;
}

void Database2::SortKeys()
{
    // Every file's load sorts them: most bring no new key.
    if (fKeysSorted)
        return;
    fKeysSorted = true;
    std::stable_sort(fKeys.begin(), fKeys.end(),
        [](const PString& a, const PString& b) { return StrCaseCmp(a.String(), b.String()) < 0; });
}

const char* Database2::KeyAt(int32 index) const
{
    return index >= 0 && index < CountKeys() ? fKeys[size_t(index)].String() : "";
}

void Database2::SetAllMarked(bool marked)
{
    for (Record2* record : fRecords)
        record->marked = marked;
}

void Database2::CollectMarked(std::vector<Record2*>& out) const
{
    out.clear();
    for (Record2* record : fRecords) {
        if (record->marked)
            out.push_back(record);
    }
}

int32 Database2::CountMarked() const
{
    return int32(std::count_if(fRecords.begin(), fRecords.end(), [](const Record2* r) { return r->marked; }));
}

Record2* Database2::FirstMarked() const
{
    for (Record2* record : fRecords) {
        if (record->marked)
            return record;
    }
    return nullptr;
}

DatabaseUI* Database2::CreateListView(int32 kind, int32 value, void* data)
{
    delete fListView;
    fListView = new DatabaseUI(this, kind);
    fListView->value = value;
    fListView->data = data;
    return fListView;
}

int8 Database2::ParseRecord(Record2* record, RecordFile* line)
{
    if (line == nullptr || record == nullptr)
        return kRecordSkipped;
    const char* start = line->GetCurrentLine();
    const char* end = line->GetLineEnd();
    record->properties = std::make_unique<TagList>();
    // A line in the written form gives its tags from the fields its getters look up.
    const std::vector<RecordLineField>* fields = line->WrittenFormFields();
    if (fields == nullptr
        || !record->properties->ParseWrittenFields(start, int32(end - start), fields->data(), int32(fields->size())))
        record->properties->Parse(start, int32(end - start));
    return kRecordTaken;
}

int32 Database2::ReadRecordBinary(Record2*, PBuffer*)
{
    return kRecordSkipped;
}

void Database2::WriteRecordBinary(Record2*, PBuffer*)
{
}

void Database2::FreeRecordObject(Record2*)
{
}

bool Database2::GetColumnText(Record2*, const char*, PString*)
{
    return false;
}
