// Group paths, group menus and library folders.
#include "music/databases/LibraryNames.h"

#include <cstring>
#include <string>

#include "core/BoundedCopy.h"
#include "core/PFile.h"
#include "core/PString.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// Takes the text by value because EncodeGroupName writes in place; the caller's string stays
// unchanged, and so does the length, as one byte replaces one.
std::string encoded(std::string text)
{
    EncodeGroupName(text.data());
    return text;
}

// "." and ".." are not names, and a backslash would add levels.
bool isSafeLevelName(const char* name)
{
    return name[0] != 0 && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0
        && std::strchr(name, '\\') == nullptr;
}

// The item of the menu with the label that opens a sub-menu (an item of the same label
// without one is no group).
UIMenuItem* findSubmenuItem(const UIPopUp* menu, const char* label)
{
    for (int32 i = 0; i < menu->CountItems(); ++i) {
        UIMenuItem* item = menu->ItemAt(i);
        if (item->Submenu() != nullptr && std::strcmp(item->Label(), label) == 0)
            return item;
    }
    return nullptr;
}

// Accepts "Jazz" and "Jazz\Swing" for the group "Jazz", not "Jazzy". A path shorter than the group
// already fails the compare, so the index after it stays in range.
bool liesInGroup(const std::string& path, const std::string& group)
{
    return path.compare(0, group.size(), group) == 0
        && (path.size() == group.size() || path[group.size()] == '\\');
}

} // namespace

// A "^" already present is kept, so "3/4" and "3^4" end up the same. Null is accepted.
void EncodeGroupName(char* text)
{
    for (char* p = text; p != nullptr && *p != 0; ++p) {
        if (*p == '/')
            *p = '^';
    }
}

// For the plain path "Jazz\Swing\Slow", old group "Jazz\Swing" and new name "Bop", renamed is
// "Jazz\Bop", rest is "\Slow" and the result "Jazz\Bop\Slow".
bool ReplaceGroupPathPrefix(bool plain, const char* path, const char* oldGroup, const char* newName, char* out,
    int32 outSize)
{
    // Emptied first so that every failure leaves an empty text; path must therefore not point into
    // out.
    if (out != nullptr && outSize > 0)
        out[0] = 0;
    if (path == nullptr || oldGroup == nullptr || newName == nullptr || !isSafeLevelName(newName))
        return false;
    const std::string old(oldGroup);
    const size_t lastLevel = old.rfind('\\');
    // lastLevel + 1 keeps the backslash of the parent levels; a group of one level has no parent
    // part.
    const std::string renamed = (lastLevel == std::string::npos ? std::string() : old.substr(0, lastLevel + 1)) + newName;
    const std::string group = plain ? old : encoded(old);
    const std::string whole(path);
    if (!liesInGroup(whole, group))
        return false;
    const std::string rest = whole.substr(group.size());
    const std::string result = plain ? renamed + rest : encoded(renamed) + encoded(rest);
    // Equal size is refused too, since the ending zero needs a byte: 13 characters take an outSize
    // of 14. A size of zero or below counts as no room.
    if (out == nullptr || result.size() >= size_t(outSize > 0 ? outSize : 0))
        return false;
    CopyBounded(out, outSize, result.data(), result.size());
    return true;
}

// Goes down one menu per level. Submenus it creates are attached at once, so a later call with the
// same path finds them by label.
UIPopUp* GetSubmenuForPath(const char* path, UIPopUp* menu)
{
    if (path == nullptr || path[0] == 0 || menu == nullptr)
        return menu;
    UIPopUp* current = menu;
    const char* level = path;
    while (*level != 0) {
        const char* end = std::strchr(level, '\\');
        const size_t length = end != nullptr ? size_t(end - level) : std::strlen(level);
        if (length > 0) {
            const PString label(level, int32(length));
            if (UIMenuItem* item = findSubmenuItem(current, label.String())) {
                current = item->Submenu();
            } else {
                auto* submenu = new UIPopUp();
                current->AddSubmenu(label.String(), submenu);
                current = submenu;
            }
        }
        level += length;
        // Skips a whole run of backslashes, so doubled or trailing ones create no unnamed menu.
        while (*level == '\\')
            ++level;
    }
    return current;
}

status_t CreateParentFolder(const char* path)
{
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    // Without a "/" there is no folder part, and a "/" only at the start names the root; neither
    // needs creating.
    if (slash == nullptr || slash == path)
        return P_OK;
    const PString folder(path, int32(slash - path));
    return CreateDirectoryPath(folder.String());
}

int CompareNamesIgnoringCase(const char** a, const char** b)
{
    return StrCaseCmp(*a, *b);
}
