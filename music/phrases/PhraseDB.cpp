// The phrase library: loading, lookups, storing and renaming.
#include "music/phrases/PhraseDB.h"

#include <cstring>
#include <string>

#include "core/PBuffer.h"
#include "music/databases/LibraryPaths.h"
#include "music/databases/RecordFile.h"
#include "music/phrases/PhraseDef.h"

namespace {

// Keeps phrase definitions as the objects of library records and carries them between memory and
// files. Loading passes each record through ReadRecordBinary, while StorePhrase and RenamePhrase
// put a caller's definition into a record; all of them attach it with takeDefinition, so record
// and definition share one name. A record owns its definition, and FreeRecordObject deletes it, so
// a definition that must survive has to be detached first. Changes are marked dirty and reach the
// disk through SaveDirty.
PhraseDef* definitionOf(const Record2* record)
{
    return record != nullptr ? static_cast<PhraseDef*>(record->object) : nullptr;
}

// Write-protected presets the phrase menus do not list.
bool isHiddenPreset(const PString& name)
{
    for (const char* hidden :
        {"Freehand", "Line", "Rhythm Mapper", "Markov Melody Generator", "Random Note Generator"}) {
        if (name.Equals(hidden))
            return true;
    }
    return false;
}

// The result points into the caller's text, so it lasts only as long as that text. Null gives an
// empty path, and backslashes between levels are kept.
const char* withoutLeadingBackslashes(const char* group)
{
    if (group == nullptr)
        return "";
    while (*group == '\\')
        group++;
    return group;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text cannot loop forever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

PString withoutTrailingSlashes(const char* path)
{
    std::string text(path);
    // The last remaining character is kept, so the root "/" does not become an empty path.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return PString(text.c_str());
}

} // namespace

PhraseDB::PhraseDB(const char* folder, const char* mask) : Database2(LOAD_BINARY)
{
    SetDefaultPath(folder, false);
    const char* dot = mask != nullptr ? std::strchr(mask, '.') : nullptr;
    SetExtension(dot != nullptr ? dot + 1 : "");
}

PhraseDB::~PhraseDB()
{
    // Saving has to come before Clear, while the records still exist. Both run here because in the
    // base class's destructor virtual calls no longer reach this class's overrides, such as
    // FreeRecordObject and WriteRecordBinary.
    SaveDirty();
    Clear();
}

void PhraseDB::LoadFolder(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return;
    Load(path, kFilePattern, LOAD_BINARY);
}

void PhraseDB::SetFolder(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return;
    fFolder = withoutTrailingSlashes(path);
    SetDefaultPath(fFolder.String(), false);
}

void PhraseDB::SetFolderAndLoad(const char* path)
{
    SetFolder(path);
    // Loads from the stored folder, not from path: when path is null or empty, SetFolder changes
    // nothing and the folder set earlier is loaded.
    LoadFolder(fFolder.String());
}

int32 PhraseDB::SaveFolder()
{
    std::vector<Record2*> records;
    CollectRecordsInFolder(records, fFolder.String());
    // SaveDirty goes by the dirty flag, so unchanged records have to be marked to be written
    // again. Records elsewhere that were already dirty are saved along with them.
    for (Record2* record : records)
        record->dirty = true;
    return SaveDirty();
}

PString PhraseDB::NormalizeLengthNames(const char* name)
{
    std::string text(name != nullptr ? name : "");
    static constexpr const char* kLengths[][2] = {{"1", "2"}, {"1", "8"}, {"2", "4"}, {"3", "4"}, {"3", "8"},
        {"3", "16"}, {"4", "4"}, {"5", "4"}, {"6", "8"}};
    // Matches are plain substrings, with or without brackets and inside longer numbers too: "Waltz
    // (3-4)" becomes "Waltz (3/4)" and "13-4" becomes "13/4", while "7-8" is not in the table and
    // stays.
    for (const auto& length : kLengths) {
        const std::string top = length[0];
        const std::string bottom = length[1];
        const std::string slashed = top + "/" + bottom;
        replaceAll(text, "(" + top + "-" + bottom + ")", "(" + slashed + ")");
        replaceAll(text, top + "-" + bottom, slashed);
        replaceAll(text, top + "~" + bottom, slashed);
    }
    return PString(text.c_str());
}

bool PhraseDB::isInLibraryFolder(const Record2* record) const
{
    // A negative file index means the record has no file; such a record counts as the library's
    // own.
    return record->file < 0 || PString(GetFilePath(record->file)).IsPathInside(PString(GetDefaultPath()));
}

void PhraseDB::takeDefinition(Record2* record, PhraseDef* definition)
{
    // The pointer is overwritten without freeing what was there, so a caller must release or
    // detach the old object first.
    record->object = definition;
    record->name = PString(definition->name.String());
    // The prefix has 13 characters, so this takes names with exactly two more, such as
    // "FingerPicking01".
    if (definition->name.StartsWith("FingerPicking") && definition->name.Length() == 15)
        definition->ClearNoteMarks();
}

status_t PhraseDB::LoadPhrase(const char* name, const char* group, PhraseDef* out)
{
    if (name == nullptr)
        return P_ERROR;
    if (PString(name).Equals("LineGen"))
        name = "Line";
    PhraseDef* found = definitionOf(FindRecord(name, group));
    if (found == nullptr)
        return P_ERROR;
    // With a null out the call only tells whether the phrase exists. A caller passing the
    // library's own definition needs no copy.
    if (out != nullptr && out != found)
        out->Assign(*found);
    return P_OK;
}

PhraseDef* PhraseDB::GetPhrase(int32 index) const
{
    return definitionOf(GetRecord(index));
}

status_t PhraseDB::CollectByFlags(uint32 wanted, uint32 mask, int32 length, TList<PhraseDef*>* out) const
{
    bool any = false;
    for (int32 i = 0; i < CountRecords(); i++) {
        PhraseDef* definition = GetPhrase(i);
        // The bits under mask must equal wanted exactly, so a wanted bit outside mask can never
        // match.
        if (definition == nullptr || (definition->flags & mask) != wanted)
            continue;
        if (length != 0 && definition->length != length && definition->length != 0)
            continue;
        if (out != nullptr)
            out->Add(definition);
        any = true;
    }
    return any ? P_OK : P_ERROR;
}

Record2* PhraseDB::StorePhrase(bool writeProtected, PhraseDef* definition, const char* group, bool save,
    status_t* saved)
{
    if (saved != nullptr)
        *saved = P_OK;
    if (definition == nullptr)
        return nullptr;
    const char* groupPath = withoutLeadingBackslashes(group);
    Record2* existing = FindRecord(definition->name.String(), groupPath);
    // A record of the same name in a file outside the library folder is left alone; the definition
    // then gets a new record beside it.
    if (existing != nullptr && isInLibraryFolder(existing)) {
        // Storing a definition again under its own record must not delete it; any other definition
        // there is freed before the pointer is replaced.
        if (existing->object != definition)
            FreeRecordObject(existing);
        takeDefinition(existing, definition);
        definition->group = groupPath;
        MarkRecordDirty(existing);
        if (save && !writeProtected) {
            const int32 status = SaveDirty();
            if (saved != nullptr)
                *saved = status;
        }
        return existing;
    }
    auto* record = new Record2();
    record->writeProtected = writeProtected;
    record->properties = std::make_unique<TagList>();
    takeDefinition(record, definition);
    // A write-protected record is added directly and returns before the save step, so save and
    // saved have no effect on it.
    if (writeProtected) {
        definition->group = groupPath;
        record->group = FindOrAddGroup(groupPath);
        record->inhibitShowing = isHiddenPreset(record->name);
        record->dirty = true;
        AddRecord(record);
        return record;
    }
    if (StoreRecord(record, groupPath, nullptr, false, false) != 0) {
        // Detaching first leaves the definition with the caller when the record is deleted. The
        // definition's group is set only after StoreRecord succeeds.
        record->object = nullptr;
        delete record;
        return nullptr;
    }
    definition->group = groupPath;
    if (save) {
        const int32 status = SaveDirty();
        if (saved != nullptr)
            *saved = status;
    }
    return record;
}

int32 PhraseDB::RenamePhrase(PhraseDef* definition, const char* group, const char* oldName)
{
    const char* groupPath = withoutLeadingBackslashes(group);
    // The definition already carries its new name, so the record has to be found by the old one.
    Record2* old = FindRecord(oldName, groupPath);
    if (old == nullptr || definition == nullptr)
        return 0;
    // Name and group are checked before the old record is touched, so a refusal here leaves the
    // library as it was.
    if (!IsSafeLibraryName(definition->name.String()) || !HasSafeGroupLevels(groupPath))
        return kRefusedName;
    // A file of the library's folder is written again without the record (or kept as a backup
    // when the record was all it held); a file elsewhere (the factory presets) stays as it is.
    // The definition moves to the renamed record.
    if (old->object == definition)
        old->object = nullptr;
    if (isInLibraryFolder(old))
        DeleteRecord(old);
    else
        RemoveRecord(old);
    auto* record = new Record2();
    record->properties = std::make_unique<TagList>();
    takeDefinition(record, definition);
    definition->group = groupPath;
    if (StoreRecord(record, groupPath, nullptr, false, false) != 0) {
        // The old record is gone and no other holds the definition, which belongs to the library
        // in this call, so it is deleted along with the new record.
        record->object = nullptr;
        delete record;
        delete definition;
        return kRefusedName;
    }
    return SaveDirty();
}

int32 PhraseDB::ReadRecordBinary(Record2* record, PBuffer* buffer)
{
    auto* definition = new PhraseDef;
    // Reading goes into a new definition, so a failed read leaves the record's present object
    // untouched.
    if (definition->Read(*buffer) != P_OK) {
        delete definition;
        return kRecordSkipped;
    }
    definition->name = NormalizeLengthNames(definition->name.String()).String();
    FreeRecordObject(record);
    takeDefinition(record, definition);
    if (!definition->tags.IsEmpty()) {
        record->properties = std::make_unique<TagList>(definition->tags.String());
        // Group entries in the tags text are dropped, so that only the definition's own group, set
        // as "group2" below, decides where the record is filed.
        record->properties->Remove("group");
        record->properties->Remove("group2");
    } else {
        record->properties.reset();
    }
    // The loader files the record under the definition's group.
    if (!definition->group.IsEmpty()) {
        if (record->properties == nullptr)
            record->properties = std::make_unique<TagList>();
        record->properties->SetValue("group2", definition->group.String());
    }
    return kRecordTaken;
}

void PhraseDB::WriteRecordBinary(Record2* record, PBuffer* buffer)
{
    PhraseDef* definition = definitionOf(record);
    if (definition == nullptr)
        return;
    // The tags are edited on the record but written as part of the definition, so they are copied
    // over just before writing. Without properties the definition's tags stay as they are.
    if (record->properties != nullptr)
        definition->tags = record->properties->ToText();
    // The saver clears the dirty flag once the file is written.
    definition->Write(*buffer);
}

void PhraseDB::WriteHeader(RecordFile* writer)
{
    writer->AddComment("Phrase Description");
}

void PhraseDB::FreeRecordObject(Record2* record)
{
    // Deleting null does nothing, and clearing the pointer makes a second call harmless.
    delete definitionOf(record);
    record->object = nullptr;
}
