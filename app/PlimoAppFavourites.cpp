// The favourite folders and their file "favourites" in the settings folder: one path per
// line, each ended by a line feed.
#include "app/PlimoApp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileFunctions.h"
#include "core/PFile.h"
#include "files/FileListDefaults.h"

// Keeps the favourite folders in a list shared under FileListDefaultsLock and copies it from and
// to a text file. Adding and removing touch only the list in memory, so a change reaches the file
// when SaveFavouriteFolders runs. Loading appends to the list without clearing it or looking for
// duplicates.
void PlimoApp::LoadFavouriteFolders()
{
    uint8* bytes = nullptr;
    int64 length = ReadWholeFile(PString::Format("%s/favourites", settingsFolder().String()).String(),
        &bytes);
    if (length < 0)
        return;
    PMutexLocker locker(FileListDefaultsLock());
    std::vector<PString>& favourites = FavouriteFolders();
    const char* text = reinterpret_cast<const char*>(bytes);
    int64 start = 0;
    // Runs one step past the last byte so that a final line without a line feed is taken too. In
    // "a\r\nb" the empty piece between \r and \n is skipped, leaving a and b.
    for (int64 i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start) {
            PString path;
            path.SetChars(text + start, int32(strnlen(text + start, size_t(i - start))));
            if (!path.IsEmpty())
                favourites.push_back(path);
        }
        start = i + 1;
    }
    free(bytes);
}

void PlimoApp::SaveFavouriteFolders()
{
    // The list is copied under the lock and written after its release, so other users of the list
    // do not wait for the disk.
    std::string text;
    {
        PMutexLocker locker(FileListDefaultsLock());
        for (const PString& path : FavouriteFolders()) {
            text.append(path.String(), size_t(path.Length()));
            text.push_back('\n');
        }
    }
    PString folder = settingsFolder();
    CreateDirectoryPath(folder.String());
    WriteWholeFile(PString::Format("%s/favourites", folder.String()).String(), text.data(),
        int64(text.size()));
}

void PlimoApp::AddToFavouriteFolders(const char* path)
{
    PMutexLocker locker(FileListDefaultsLock());
    FavouriteFolders().emplace_back(path);
}

void PlimoApp::RemoveFromFavouriteFolders(const char* path)
{
    PMutexLocker locker(FileListDefaultsLock());
    std::vector<PString>& favourites = FavouriteFolders();
    // Takes out every entry equal to the path, duplicates included.
    favourites.erase(std::remove_if(favourites.begin(), favourites.end(),
                         [path](const PString& entry) { return entry.Equals(path); }),
        favourites.end());
}

bool PlimoApp::IsFavouriteFolder(const char* path)
{
    PMutexLocker locker(FileListDefaultsLock());
    const std::vector<PString>& favourites = FavouriteFolders();
    return std::any_of(favourites.begin(), favourites.end(),
        [path](const PString& entry) { return entry.Equals(path); });
}
