// Fuzzes the library loaders over any file contents: the same bytes are loaded as a file
// of record lines, as a file of one record and as a binary file ("TFBN" or "TFCD"), and as
// record lines in memory, into the test library. Every record must point at a known file
// and group, name a group the lookups find it in, and expand its templates.
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "tests/databases/TestLibrary.h"

namespace {

void checkRecords(TestLibrary& db)
{
    for (int32 i = 0; i < db.CountRecords(); ++i) {
        Record2* record = db.GetRecord(i);
        FuzzCheck(record->db == &db);
        FuzzCheck(record->file >= 0 && record->file < db.CountFiles());
        FuzzCheck(record->group >= -1 && record->group < db.CountGroups());
        FuzzCheck(db.FindRecord(record->name.String()) != nullptr);
        FuzzCheck(db.FindRecordInGroup(record->name.String(), record->group) != nullptr);
        db.ExpandTemplate(record, "{group}|{name} {position} {alltags} {double} {filenamenoext}", true);
        PString dump;
        record->Dump(&dump);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size, ".tfX");
    const std::string root = path.substr(0, path.rfind('/'));
    {
        TestLibrary lines;
        lines.LoadFile(root.c_str(), path.c_str(), 0);
        checkRecords(lines);
    }
    {
        TestLibrary own(Database2::LOAD_NO_FOLDER_GROUPS);
        own.LoadRecordPerFile(root.c_str(), path.c_str(), Database2::LOAD_NO_FOLDER_GROUPS);
        checkRecords(own);
    }
    {
        TestLibrary binary(Database2::LOAD_BINARY);
        binary.LoadBinaryFile(root.c_str(), path.c_str(), Database2::LOAD_BINARY);
        checkRecords(binary);
    }
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        TestLibrary memory;
        memory.LoadInternalFile(text.c_str(), nullptr, 0);
        checkRecords(memory);
    }
    return 0;
}
