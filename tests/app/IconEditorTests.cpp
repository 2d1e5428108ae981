// The icon editor on a test window with the scripted mouse: colour choices, the selector
// cancelled and used (grid names relative, imported ones full), the overlay's default
// colour, the zoom drag's limits, and the file type editor's folder icon.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/IconEditor.h"
#include "app/PlimoApp.h"
#include "draw/PBitmap.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileActionsAndIcon.h"
#include "files/IconRepresentation.h"
#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageWindow.h"
#include "tests/ui/ScriptedFileDialogs.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/values/UIChoiceController.h"
#include "ui/widgets/UIImage.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Drives a UIIconEditor through clicks and checks the IconRepresentation it edits in place, the
// buttons' values and the pixels rendered. Each test runs its body inside a PlimoApp, whose
// ContentCache the editor draws from. The Editor fixture counts change callbacks and finds buttons
// by position, label or help text. The selector opens as a further layer on the same window, so a
// test must open it before looking for a cell.
constexpr const char* kStar = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\">"
                              "<rect x=\"2\" y=\"2\" width=\"20\" height=\"20\" fill=\"#000\"/></svg>";

class IconEditorTests : public AppRuns {
protected:
    // The editor writes to the caller's icon, so the icon is declared before the Editor and
    // outlives it.
    struct Editor : SettingsPageWindow {
        UIIconEditor* editor;
        int32 changes = 0;
        Editor(IconRepresentation* icon, ContentCache* cache, const PString* name = nullptr, FileFlags flags = 0)
        {
            editor = place(new UIIconEditor(icon, name, flags, cache));
            // The callback holds this, so an Editor must stay where it was built and not be copied
            // or moved.
            editor->onChange = [this](UIIconEditor*) { changes++; };
        }
        // Relies on the kind buttons coming first in the tree: 0 is "None" and 2 opens the SVG
        // selector. A button added ahead of them shifts these indexes.
        UIButton* kindButton(int32 index) { return AllOf<UIButton>(editor).at(size_t(index)); }
        void chooseColour(const char* label)
        {
            // The assertion leaves only this method when the label is missing; the calling test
            // goes on.
            UIButton* button = FindButton(editor, label);
            ASSERT_NE(button, nullptr) << label;
            click(button);
        }
        // A button of the tree by its help text (the selector's cells by their file names).
        static UIButton* helped(UIElement* tree, const char* help)
        {
            // Buttons without help text are skipped because strcmp needs a string. The first match
            // in tree order wins, and null means no such button.
            for (UIButton* button : AllOf<UIButton>(tree)) {
                if (button->HelpText() != nullptr && std::strcmp(button->HelpText(), help) == 0)
                    return button;
            }
            return nullptr;
        }
        // Searches the top layer only, so it finds selector cells just while the selector is open.
        UIButton* cell(const char* name) { return helped(top(), name); }
    };

    // Writes the star under the data root's Plimo folder and returns the full path, which the
    // import step later compares with. It also creates the folder, so other files can be written
    // there afterwards.
    static std::string svgFile(const char* folder, const char* name)
    {
        const std::string path = std::string(DataRoot().String()) + "/Plimo/" + folder + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testing_support::WriteFile(path, kStar);
        return path;
    }
};

TEST_F(IconEditorTests, CustomColourIsRememberedAcrossTheOtherChoices)
{
    run([](PlimoApp& app, PApplication&) {
        IconRepresentation icon(IconRepresentation::kSVGFileIcon, 0, "star.svg", 0);
        Editor e(&icon, app.GetContentCache());
        e.chooseColour("Custom:");
        EXPECT_EQ(icon.colour, UIIconEditor::kDefaultCustomColour);
        icon.colour = 0xFF112233;
        // Hands the changed colour to the editor as its current custom one. Choosing "Original"
        // then stores 1 in the icon, so the return to 0xFF112233 must come from what the editor
        // remembered.
        e.editor->SetIconRepresentation(&icon);
        e.chooseColour("Original");
        EXPECT_EQ(icon.colour, 1u);
        e.chooseColour("Custom:");
        EXPECT_EQ(icon.colour, 0xFF112233u);
        e.chooseColour("Settings");
        EXPECT_EQ(icon.colour, 0u);
        // Four choices were clicked, so at least four changes are due.
        EXPECT_GE(e.changes, 4);
    });
}

TEST_F(IconEditorTests, CancellingTheSelectorKeepsTheKind)
{
    run([](PlimoApp& app, PApplication&) {
        // Starts once from no icon and once from an SVG icon, as a cancel has to restore a
        // different button and group state in each case.
        for (int32 kind : {int32(IconRepresentation::kDefaultIcon), int32(IconRepresentation::kSVGFileIcon)}) {
            IconRepresentation icon(kind, 0, kind == IconRepresentation::kSVGFileIcon ? "star.svg" : nullptr, 0);
            Editor e(&icon, app.GetContentCache());
            EXPECT_EQ(e.editor->IsSVGGroupShown(), kind != 0);
            const int32 layers = e.window->CountLayers();
            e.click(e.kindButton(2));
            // The extra layer proves that the selector opened; without it, closing the top layer
            // would test nothing.
            ASSERT_EQ(e.window->CountLayers(), layers + 1);
            e.closeTop();
            EXPECT_EQ(icon.kind, kind);
            EXPECT_EQ(e.kindButton(0)->Value(), kind == 0 ? 1 : 0);
            EXPECT_EQ(e.kindButton(2)->Value(), kind == 0 ? 0 : 1);
            EXPECT_EQ(e.editor->IsSVGGroupShown(), kind != 0);
            EXPECT_EQ(e.changes, 0);
        }
    });
}

TEST_F(IconEditorTests, GridChoicesAreRelativeAndImportsKeepTheirFullPath)
{
    run([](PlimoApp& app, PApplication&) {
        const std::string star = svgFile("SVG", "star.svg");
        svgFile("SVGOverlay", "dot.svg");
        // Markup cut off in the middle of its tag: the grid must leave this file out. All files
        // are written before the selector opens.
        testing_support::WriteFile(std::string(DataRoot().String()) + "/Plimo/SVG/broken.svg", "<svg width=\"0\"");
        IconRepresentation icon;
        Editor e(&icon, app.GetContentCache());
        e.click(e.kindButton(2));
        EXPECT_EQ(e.cell("broken.svg"), nullptr);
        ASSERT_NE(e.cell("star.svg"), nullptr);
        e.click(e.cell("star.svg"));
        EXPECT_EQ(icon.kind, IconRepresentation::kSVGFileIcon);
        EXPECT_STREQ(icon.name.String(), "star.svg");
        EXPECT_TRUE(e.editor->IsSVGGroupShown());
        ASSERT_NE(e.editor->Preview()->View(), nullptr);

        // The overlay: its colour 0 becomes the default overlay colour.
        e.click(Editor::helped(e.editor,
            "Select or load an SVG icon overlay.\nBrowse icons in the Documents/Plimo/SVGOverlay folder."));
        ASSERT_NE(e.cell("dot.svg"), nullptr);
        e.click(e.cell("dot.svg"));
        EXPECT_EQ(icon.overlayKind, IconRepresentation::kOverlaySVGFile);
        EXPECT_STREQ(icon.overlayName.String(), "dot.svg");
        EXPECT_EQ(icon.overlayColour, UIIconEditor::kDefaultOverlayColour);

        ScriptedFileDialogs dialogs;
        // The answer is queued before the click that opens the dialog.
        dialogs.QueueAnswer(0, star);
        e.click(e.kindButton(2));
        e.click(FindButton(e.top(), "Open Scalable Vector Graphics file (SVG)"));
        // The choice arrives on the dialog's thread under the window lock.
        EXPECT_TRUE(WaitUntil(
            [&] {
                // The name is written by another thread, so each read takes the window lock. It
                // still holds "star.svg" from the grid choice, which makes any other value the
                // sign that the import arrived.
                UIWindowLocker locker(e.window, false);
                return !icon.name.Equals("star.svg");
            },
            20000));
        {
            UIWindowLocker locker(e.window, false);
            // An import keeps the full path even though this very file also lies in the grid's
            // folder, where choosing it gave the bare name.
            EXPECT_EQ(icon.name.String(), star);
        }
        EXPECT_EQ(dialogs.Requests().at(0).title, "Import SVG icon");
    });
}

TEST_F(IconEditorTests, ZoomStopsAtItsLimits)
{
    run([](PlimoApp& app, PApplication&) {
        IconRepresentation icon(IconRepresentation::kSVGFileIcon, 0, "star.svg", 0);
        Editor e(&icon, app.GetContentCache());
        UIButton* zoom = Editor::helped(e.editor, "Set overlay size (zoom)");
        ASSERT_NE(zoom, nullptr);
        const PRect frame = zoom->Frame();
        const PPoint at((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        struct Case {
            float dy;
            float zoom;
        };
        // Dragging up enlarges. The icon is shared by the cases, so each drag starts from the
        // scale the last one left: 100 up gives 1.5, 1000 up from there stops at 3, and 2000 down
        // stops at 0.05.
        for (const Case& c : {Case{-100, 1.5f}, Case{-1000, 3}, Case{2000, 0.05f}}) {
            const PPoint to(at.x, at.y + c.dy);
            // The script is set before the press, so that the drag finds its positions: two at the
            // start, two at the target with the button held, then the target with it released.
            e.window->ScriptMouse({{at, 1}, {at, 1}, {to, 1}, {to, 1}, {to, 0}});
            e.window->HandleMouseButton(UIMouseButtonRecord{int32(at.x), int32(at.y), 1, 1, 0});
            e.window->HandleMouseButton(UIMouseButtonRecord{int32(at.x), int32(at.y), -1, 0, 0});
            EXPECT_FLOAT_EQ(icon.overlayScale, c.zoom) << c.dy;
        }
    });
}

TEST_F(IconEditorTests, AFolderConditionGivesTheFolderIcon)
{
    run([](PlimoApp& app, PApplication&) {
        ContentCache* cache = app.GetContentCache();
        // Copies the pixels, four bytes each, into a string so that pictures can be compared by
        // value. A null bitmap gives an empty string.
        auto pixels = [](const PBitmap* bitmap) {
            return bitmap != nullptr
                ? std::string(reinterpret_cast<const char*>(bitmap->pixels), size_t(bitmap->width * bitmap->height * 4))
                : std::string();
        };
        const std::string folder = pixels(cache->RenderIcon(IconRepresentation(), 128, kFileFolder).get());
        // Guards the comparison below: if the folder icon looked like the plain one, or neither
        // rendered, a match would prove nothing.
        ASSERT_TRUE(folder != pixels(cache->RenderIcon(IconRepresentation(), 128, 0).get()));
        for (int32 kind : {int32(IconRepresentation::kDefaultIcon), int32(IconRepresentation::kShellIcon)}) {
            FileActionsAndIcon type;
            type.SetMasks(PString("Samples"));
            type.icon = IconRepresentation(kind, 0, "Samples", 0);
            // The mask names the attributes the type tests and the values tell which must be set.
            // Bit 0x2 is tested but must be clear, so only kFileFolder may reach the icon's code.
            type.attributeMask = kFileFolder | 0x2;
            type.attributeValues = kFileFolder;
            SettingsPageWindow w;
            UIElement* editor = w.place(app.PrepareEditFileTypeElement(&type));
            const std::vector<UIIconEditor*> icons = AllOf<UIIconEditor>(editor);
            ASSERT_EQ(icons.size(), 1u);
            // "None" gives the default icon by the type's set conditions.
            w.click(AllOf<UIButton>(icons[0]).at(0));
            EXPECT_EQ(type.icon.kind, IconRepresentation::kDefaultIcon);
            EXPECT_EQ(type.icon.code, kFileFolder);
            EXPECT_TRUE(pixels(icons[0]->Preview()->View()) == folder) << kind;
        }
    });
}

} // namespace
