// Themes: the current colour set kept in the settings message ("theme" holding the blob
// "colormgr") and in theme files whose whole content is one blob.
#include "draw/UIColorManager.h"

#include <cstdlib>
#include <vector>

#include "core/FileFunctions.h"
#include "core/PMessage.h"

namespace {

constexpr uint32 kColorSetFieldType = 'DATA';

// A "theme" may hold another "theme"; settings from a file must not nest us without end.
constexpr int32 kMaxThemeDepth = 8;

// Where settings keep a theme: at the top, or (read, never written) under "ColorManager",
// or under "Editor" and then "ColorManager".
const PMessage* findTheme(const PMessage& settings)
{
    if (const PMessage* theme = settings.GetMessage("theme"))
        return theme;
    if (const PMessage* colorManager = settings.GetMessage("ColorManager")) {
        if (const PMessage* theme = colorManager->GetMessage("theme"))
            return theme;
    }
    if (const PMessage* editor = settings.GetMessage("Editor")) {
        if (const PMessage* colorManager = editor->GetMessage("ColorManager"))
            return colorManager->GetMessage("theme");
    }
    return nullptr;
}

std::vector<uint8> colorSetOf(const UIColorManager& manager)
{
    std::vector<uint8> blob(static_cast<size_t>(manager.ColorSetSize()));
    manager.WriteColorSet(blob.data());
    return blob;
}

} // namespace

void UIColorManager::StoreColorSet(PMessage& message) const
{
    const std::vector<uint8> blob = colorSetOf(*this);
    message.ReplaceData("colormgr", kColorSetFieldType, 0, int32(blob.size()), blob.data());
}

void UIColorManager::ApplyThemeMessage(const PMessage& message)
{
    applyThemeMessage(message, 0);
}

void UIColorManager::applyThemeMessage(const PMessage& message, int32 depth)
{
    if (const PMessage* theme = message.GetMessage("theme")) {
        if (depth < kMaxThemeDepth)
            applyThemeMessage(*theme, depth + 1);
        return;
    }
    const void* blob = nullptr;
    int32 size = 0;
    if (message.FindData("colormgr", kColorSetFieldType, &blob, &size) == P_OK && size > 0)
        ApplyColorSet(blob, size_t(size), false);
}

status_t UIColorManager::LoadTheme(const PMessage* settings)
{
    const PMessage* theme = settings != nullptr ? findTheme(*settings) : nullptr;
    if (theme == nullptr)
        return P_ERROR;
    ApplyThemeMessage(*theme);
    return P_OK;
}

void UIColorManager::SaveTheme(PMessage* settings) const
{
    if (settings == nullptr)
        return;
    PMessage theme;
    StoreColorSet(theme);
    settings->SetMessage("theme", theme);
}

status_t UIColorManager::SaveThemeFile(const char* path) const
{
    const std::vector<uint8> blob = colorSetOf(*this);
    return WriteWholeFile(path, blob.data(), int64(blob.size())) == int64(blob.size()) ? P_OK : P_ERROR;
}

status_t UIColorManager::LoadThemeFile(const char* path)
{
    uint8* blob = nullptr;
    const int64 size = ReadWholeFile(path, &blob);
    if (size >= 0)
        ApplyColorSet(blob, size_t(size), false);
    std::free(blob);
    return size >= 0 ? P_OK : P_ERROR;
}
