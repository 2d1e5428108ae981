// Every settings page fits a window 1,100 pixels wide: laid out at the width such a window
// gives a page, nothing shown on it reaches past the page's right edge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageFixture.h"

namespace {

// A 1,100-pixel window less the settings view's margins and scrollbar.
constexpr float kPageWidth = 1060;

// The shown element reaching furthest right, with how far.
struct Widest {
    float right = 0;
    std::string what;
};

void findWidest(UIElement* element, Widest& widest)
{
    if (element->IsHidden())
        return;
    if (element->Frame().right > widest.right) {
        widest.right = element->Frame().right;
        widest.what = typeid(*element).name() + std::string(" ") + (element->Name() != nullptr ? element->Name() : "");
        if (auto* group = dynamic_cast<UILabelGroup*>(element))
            widest.what += std::string(" \"") + group->Label() + "\"";
        if (element->Parent() != nullptr)
            widest.what += std::string(" in ") + typeid(*element->Parent()).name() + " " + std::to_string(element->Parent()->Frame().Width());
    }
    for (int32 i = 0; i < element->CountChildren(); i++)
        findWidest(element->ChildAt(i), widest);
}

class SettingsPagesWidth : public AppRuns {};

TEST_F(SettingsPagesWidth, EveryPageFitsAWindowOfElevenHundredPixels)
{
    run([](PlimoApp& app, PApplication&) {
        const std::vector<std::pair<const char*, std::function<UIElement*()>>> pages = {
            {"Preferences", [&] { return app.PreparePreferencesSettings(); }},
            {"Extractors", [&] { return app.PrepareExtractorsSettings(); }},
            {"File Types", [&] { return app.PrepareFileTypesSettings(); }},
            {"Audio", [&] { return app.PrepareAudioSettings(); }},
            {"User Interface", [&] { return app.PrepareUserInterfaceSettings(); }},
            {"Keyboard Shortcuts", [&] { return app.PrepareKeyboardShortcutsSettings(); }},
        };
        for (const auto& [name, prepare] : pages) {
            SettingsPageFixture page(app, prepare());
            Widest widest;
            page.onWindow([&] {
                page.page->LayoutAtSize(kPageWidth, 4000);
                findWidest(page.page, widest);
            });
            EXPECT_LE(widest.right, page.page->Frame().left + kPageWidth) << name << ": " << widest.what;
        }
    });
}

} // namespace
