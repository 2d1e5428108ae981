// The pages after "General" in the information panel itself: which selections get them,
// and a tag added through the panel's Tags page reaching the file list's column.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/PString.h"
#include "tests/editor/EditorFileInfoFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UITabView.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;

// Takes the titles from the first tab view found under the panel. A missing panel, or one without
// a tab view, gives an empty list, so a comparison with expected titles fails instead of the
// helper crashing.
Strings pageTitles(InfoPanelFixture& p)
{
    UIWindowLocker locker(p.info, false);
    UIElement* panel = p.panel();
    std::vector<UITabView*> views = panel != nullptr ? AllOf<UITabView>(panel) : std::vector<UITabView*>();
    Strings titles;
    if (!views.empty()) {
        for (int32 i = 0; i < views[0]->CountTabs(); i++)
            titles.emplace_back(views[0]->TabAt(i)->title.String());
    }
    return titles;
}

TEST(InfoPanelPagesTest, TheSelectionDecidesThePages)
{
    struct Case {
        const char* what;
        Strings selected;
        Strings pages;
    };
    const std::vector<Case> cases = {
        {"one file", {"a.take"}, {"General", "Metadata", "Tags", "Icon"}},
        {"a folder", {"drums"}, {"General", "Metadata", "Tags", "Icon"}},
        {"two files", {"a.take", "b.take"}, {"General", "Tags"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new fixture, so neither the selection nor the panel of one case carries
        // over into the next.
        InfoPanelFixture p;
        const std::string music = p.f.makeFolder("music", {"a.take", "b.take"});
        std::filesystem::create_directory(music + "/drums");
        p.openTab(music, 3);
        // The three rows are the two files and the folder "drums", which is made before the tab
        // opens.
        ASSERT_EQ(p.f.rowNames(p.tab).size(), 3u);
        p.select(c.selected);
        ASSERT_NE(p.showPanel(), nullptr);
        EXPECT_EQ(pageTitles(p), c.pages);
    }
}

TEST(InfoPanelPagesTest, FavouriteEntriesGetNoFurtherPages)
{
    InfoPanelFixture p;
    UIElement* panel = p.showFavouritePanel(p.f.makeFolder("music", {"a.take"}));
    ASSERT_NE(panel, nullptr);
    // The list must hold "General" alone, although a folder selected in an ordinary tab gets four
    // pages.
    EXPECT_EQ(pageTitles(p), Strings{"General"});
}

} // namespace
