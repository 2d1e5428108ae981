// The program-wide section settings and lists, and the column rules' choice.
#include "files/FileListDefaults.h"

#include <atomic>

namespace {

// Keeps the shared tables as function-local statics, built on first use, and hands out references
// into them, so a caller needs FileListDefaultsLock for as long as it works on what it got. The
// preset hook sits outside that lock in an atomic pointer, which can be set while other threads
// load it. ChooseAutoColumnsPreset joins the two: it picks a rule under the lock, then asks the
// hook for that rule's preset.
std::atomic<FindFolderSettingsFunction> sFindFolderSettings{nullptr};

} // namespace

PMutex& FileListDefaultsLock()
{
    static PMutex lock;
    return lock;
}

FolderSettings& SectionSettings(int32 section)
{
    static FolderSettings sections[kFolderSectionCount] = {FolderSettings("General items"),
        FolderSettings("Folders"), FolderSettings("Mounted drives"), FolderSettings("Recycle bin items"),
        FolderSettings("Windows special folders"), FolderSettings("Favourite folders"),
        FolderSettings("Last closed folders")};
    // An out-of-range section gets the settings of general items, the shared object itself, so a
    // write through it changes that default.
    if (section < 0 || section >= kFolderSectionCount)
        section = kSectionGeneralItems;
    return sections[section];
}

std::vector<AutoColumnRule>& AutoColumnRules()
{
    static std::vector<AutoColumnRule> rules;
    return rules;
}

std::vector<PString>& FavouriteFolders()
{
    static std::vector<PString> paths;
    return paths;
}

std::vector<PString>& LastClosedFolders()
{
    static std::vector<PString> paths;
    return paths;
}

void SetFindFolderSettingsHook(FindFolderSettingsFunction function)
{
    sFindFolderSettings.store(function);
}

std::unique_ptr<FolderSettings> FindFolderSettings(const char* name)
{
    FindFolderSettingsFunction function = sFindFolderSettings.load();
    return function != nullptr ? function(name) : nullptr;
}

std::unique_ptr<FolderSettings> ChooseAutoColumnsPreset(int32 entryCount, const std::vector<int32>& countsPerRule)
{
    if (entryCount <= 0)
        return nullptr;
    PString presetName;
    {
        PMutexLocker locker(FileListDefaultsLock());
        const std::vector<AutoColumnRule>& rules = AutoColumnRules();
        int32 best = -1;
        // Counts belong to rules by index; when the two lists differ in length, the surplus is
        // ignored.
        for (size_t i = 0; i < rules.size() && i < countsPerRule.size(); ++i) {
            if (best < 0 || countsPerRule[i] > countsPerRule[size_t(best)])
                best = int32(i);
        }
        if (best < 0)
            return nullptr;
        // The share rounds down: 2 of 3 entries give 66, which fails a rule of 67 per cent. The
        // product is made in 64 bits because a count above 21474836 times 100 would overflow an
        // int32.
        const int64 share = int64(countsPerRule[size_t(best)]) * 100 / entryCount;
        if (share < rules[size_t(best)].percentage)
            return nullptr;
        // Taken under the lock so that the hook can run after the lock is released.
        presetName = rules[size_t(best)].presetName;
    }
    return FindFolderSettings(presetName.String());
}
