// The data-root rule of the start-up.
#include "app/DataRootChoice.h"

#include <cstdlib>
#include <cstring>

#include "core/FileFunctions.h"
#include "core/PFile.h"

namespace {

bool isFolder(const PString& path)
{
    return IsFolderPath(path.String());
}

bool exists(const PString& path)
{
    return StatPath(path.String(), nullptr, nullptr, nullptr, nullptr);
}

// The file's text up to its first carriage return, and of that up to the first line feed;
// nothing is trimmed. False when the file cannot be read.
bool readFirstLine(const PString& path, PString& line)
{
    uint8* bytes = nullptr;
    int64 length = ReadWholeFile(path.String(), &bytes);
    if (length < 0)
        return false;
    const char* text = reinterpret_cast<const char*>(bytes);
    size_t end = size_t(length);
    if (const void* cr = memchr(text, '\r', end))
        end = size_t(static_cast<const char*>(cr) - text);
    if (const void* lf = memchr(text, '\n', end))
        end = size_t(static_cast<const char*>(lf) - text);
    line.SetChars(text, int32(strnlen(text, end)));
    free(bytes);
    return true;
}

PString child(const PString& folder, const char* name)
{
    return PString::Format("%s/%s", folder.String(), name);
}

} // namespace

DataRootChoice ChooseDataRoot(const DataRootFolders& folders,
    const std::function<status_t()>& migrate)
{
    DataRootChoice choice;
    choice.root = folders.documents;
    if (isFolder(child(folders.program, "Plimo"))) {
        choice.root = folders.program;
        return choice;
    }
    PString resources = child(folders.program, "RESOURCES.TXT");
    if (exists(resources)) {
        PString line;
        if (readFirstLine(resources, line) && !line.IsEmpty() && exists(line))
            choice.root = line;
        return choice;
    }
    if (folders.publicDocuments.IsEmpty() || !isFolder(child(folders.publicDocuments, "Plimo")))
        return choice;
    if (!isFolder(child(folders.documents, "Plimo"))) {
        choice.root = folders.publicDocuments;
        return choice;
    }
    choice.migrated = true;
    choice.migrationFailed = migrate() != P_OK;
    return choice;
}
