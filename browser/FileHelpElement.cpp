// The help bubble of an entry. The icon is the built-in one of the entry's kind (drive kinds,
// folder, file), the representation an entry without a file type of its own gets.
#include "browser/FileHelpElement.h"

#include <cmath>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "files/FileInfo.h"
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
    if (PBitmap* icon = GetIcon(iconCodeOf(entry->flags), kIconToken, int(4 * unit), 0))
        group->AddChild(new UIImage(icon, false));
    group->AddChild(new UILabel(entry->HelpText().String(), nullptr, kNormalTextToken, false));
    return group;
}
