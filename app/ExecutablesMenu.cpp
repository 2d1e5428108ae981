// The programs menu of the verb editor.
#include "app/ExecutablesMenu.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/DataItem.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// The path after its n-th '/', or the path's last part when it has fewer separators.
std::string_view afterSeparator(std::string_view path, int32 n)
{
    size_t start = 0;
    for (int32 i = 0; i < n; i++) {
        const size_t separator = path.find('/', start);
        if (separator == std::string_view::npos)
            return path.substr(path.rfind('/') + 1);
        start = separator + 1;
    }
    return path.substr(start);
}

std::string_view groupKey(std::string_view path)
{
    std::string_view rest = afterSeparator(path, 2);
    return rest.substr(0, rest.find('/'));
}

std::string prefixOf(std::string_view path)
{
    return path.find("(x86)/") != std::string_view::npos ? "(x86) " : "";
}

UIMenuItem* pathItem(const std::string& label, const PString& path)
{
    return new UIMenuItem(label.c_str(), DataItem(path));
}

} // namespace

void FillExecutablesMenu(UIPopUp& menu, const std::vector<PString>& paths)
{
    menu.RemoveAllItems();
    size_t start = 0;
    while (start < paths.size()) {
        const std::string_view first(paths[start].String());
        const std::string_view key = groupKey(first);
        size_t end = start + 1;
        while (end < paths.size() && groupKey(std::string_view(paths[end].String())) == key)
            end++;
        if (end - start == 1) {
            menu.AddItem(pathItem(prefixOf(first) + std::string(afterSeparator(first, 2)), paths[start]));
        } else {
            auto* group = new UIPopUp();
            for (size_t i = start; i < end; i++) {
                const std::string_view path(paths[i].String());
                group->AddItem(pathItem(prefixOf(path) + std::string(afterSeparator(path, 3)), paths[i]));
            }
            menu.AddSubmenu((prefixOf(first) + std::string(key)).c_str(), group);
        }
        start = end;
    }
}
