// PhraseDB: the library of phrase presets over "*.tfPHRS" files, each record owning a
// PhraseDef (its name the definition's, its tags the definition's tags text). Records are
// stored packed, one 'PDef' chunk each; record lines of older files are read too. The engine
// loads the factory presets (read only, the generators in the group "Generators") and then
// points the library at the user's folder, where stored presets are written, each a file of
// its own under its group's folders.
// Threads: as a Database2 (one thread at a time); menus are built under their window's lock.
#pragma once

#include "core/PString.h"
#include "core/TList.h"
#include "music/databases/Database2.h"
#include "music/phrases/PhraseLookups.h"

class PhraseDef;
class UIPopUp;

class PhraseDB : public Database2, public PhraseLookup {
public:
    static constexpr const char* kFilePattern = "*.tfPHRS";
    // The main library file of the factory presets.
    static constexpr const char* kMainFileName = "Phrases.tfPHRS";

    // The default path is the folder, the extension the mask's text after its first '.'.
    PhraseDB(const char* folder, const char* mask);
    // Saves what is dirty and deletes every definition.
    ~PhraseDB() override;

    // Nothing for a null or empty path.
    void LoadFolder(const char* path);
    // The folder stored presets go to; nothing for a null or empty path.
    void SetFolder(const char* path);
    void SetFolderAndLoad(const char* path);
    const PString& Folder() const { return fFolder; }
    // Writes every file of the records of Folder() again: SaveDirty's answer.
    int32 SaveFolder();

    // 0, with the definition assigned to out when given, or -1; "LineGen" is found as "Line".
    status_t LoadPhrase(const char* name, const char* group, PhraseDef* out) override;
    // The record's definition; null outside the records.
    PhraseDef* GetPhrase(int32 index) const;
    // Appends every definition with (flags & mask) == wanted and, for a non-zero length, of
    // that length or 0; 0 when it appended any, else -1.
    status_t CollectByFlags(uint32 wanted, uint32 mask, int32 length, TList<PhraseDef*>* out) const;
    // Stores the definition, which the library owns from then on, as the record of its name in
    // the group: a record of the default folder (or of no file) of that name and group takes
    // it; else a new one, write-protected (of no file, some generators hidden) or written to a
    // file of its own. With save the dirty records are written and saved, when given, gets the
    // save's answer (Database2::SaveDirty; P_ERROR when a file could not be written, the record
    // staying dirty for a later save). Null, with the definition still the caller's, for a name
    // or group that cannot become a file of the library.
    Record2* StorePhrase(bool writeProtected, PhraseDef* definition, const char* group, bool save,
        status_t* saved = nullptr);
    // Files the record of the old name in the group under the definition's name (the library
    // owning the definition): in a file of its own, while the file it was in is written again
    // without it when that file lies in the library's folder (others, as the factory presets',
    // stay untouched). The result of saving (P_ERROR when a file could not be written); 0 when
    // there is no such record, kRefusedName (nothing changed) for a name that cannot become a
    // file of the library.
    int32 RenamePhrase(PhraseDef* definition, const char* group, const char* oldName);

    // Fills the menu with the generator presets, each posting 'Gene' with its "name"; the item
    // of the current name is marked.
    void PrepareGeneratorMenu(UIPopUp* menu, const char* current) const;

    int8 ParseRecord(Record2* record, RecordFile* line) override;
    int8 WriteRecord(Record2* record, RecordFile* writer) override;
    int32 ReadRecordBinary(Record2* record, PBuffer* buffer) override;
    void WriteRecordBinary(Record2* record, PBuffer* buffer) override;
    void WriteHeader(RecordFile* writer) override;
    void FreeRecordObject(Record2* record) override;
    // "phrasekind", "namewithlength", "lengthbeats" and "length".
    bool GetColumnText(Record2* record, const char* key, PString* out) override;

    // A name's lengths written with a hyphen or tilde ("(3-4)", "6~8") written with a slash.
    static PString NormalizeLengthNames(const char* name);

private:
    // Takes the definition as the record's object and name, with the marks of the old picking
    // presets cleared.
    void takeDefinition(Record2* record, PhraseDef* definition);
    // Of no file, or of one inside the default folder (at any depth).
    bool isInLibraryFolder(const Record2* record) const;

    PString fFolder;
};

// "3/4", "3/8", "3/16", "0" or "---": a length in ticks as musicians write it.
PString FormatTickLength(int32 ticks);
