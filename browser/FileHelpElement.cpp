// The help bubble of an entry. The icon is the file's own from its folder's content cache
// (its "_Ic" tag, its file type's, the default); an entry of no listed folder gets the
// built-in one of its kind (drive kinds, folder, file).
#include "browser/FileHelpElement.h"

#include <cmath>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

namespace {

constexpr uint32 kNormalTextToken = 0xf30000;
constexpr uint32 kIconToken = 0xf90000;

uint32 iconCodeOf(FileFlags flags)
{
    if (flags & kFileDrive) {
        if (flags & kFileCDROM)
            return 'disc';
        if (flags & kFileRAMDisk)
            return 'memo';
        if (flags & kFileRemovableDrive)
            return 'sdca';
        if (flags & kFileNetwork)
            return 'clou';
        return 'hdsk';
    }
    return (flags & kFileFolder) ? 'fold' : 'file';
}

// Not owned: the content cache keeps its renderings.
PBitmap* listedIconOf(const FileInfo& entry, int32 size)
{
    FolderCache* folder = entry.GetFolderCache();
    auto* contentCache = folder != nullptr ? dynamic_cast<ContentCache*>(folder->GetContentCache()) : nullptr;
    if (contentCache == nullptr)
        return nullptr;
    PString path;
    if (entry.file_cache != nullptr) {
        path = entry.file_cache->GetFullPath(&entry);
    } else {
        path = folder->Path();
        path.Append("/");
        path.Append(entry.name);
    }
    return contentCache->GetFileIcon(path.String(), entry.flags, size, entry.file_cache);
}

} // namespace

UIElement* CreateFileHelpElement(const FileInfo* entry)
{
    if (entry == nullptr)
        return nullptr;
    const float unit = UIScale(1);
    const float margin = std::floor(0.5f * unit);
    auto* group = new UIElement(1, "file_help", 0, 0);
    group->SetMargins(margin, margin, margin, margin);
    group->SetSpacing(margin);
    const int32 iconSize = int32(4 * unit);
    PBitmap* icon = listedIconOf(*entry, iconSize);
    if (icon == nullptr)
        icon = GetIcon(iconCodeOf(entry->flags), kIconToken, iconSize, 0);
    if (icon != nullptr)
        group->AddChild(new UIImage(icon, false));
    group->AddChild(new UILabel(entry->HelpText().String(), nullptr, kNormalTextToken, false));
    return group;
}
