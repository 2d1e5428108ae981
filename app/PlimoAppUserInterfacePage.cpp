// The "User Interface" page: the theme (the default preset, importing and exporting theme
// files), one colour control per colour token, the shape tokens as pop-ups of fixed
// choices, and the interface font size for the next start.
#include <cstring>
#include <iterator>
#include <vector>

#include "app/PlimoApp.h"
#include "app/SettingsPageParts.h"
#include "app/ThemeExportPath.h"
#include "core/PFile.h"
#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/UIColorManager.h"
#include "files/DataRoot.h"
#include "ui/values/UIColorControl.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Builds the page as four sections in one list: theme, colours, shapes and font size. Colours and
// shape values live in the shared UIColorManager, and the rows only show them, so a theme change
// must be followed by a refresh of the rows. Each colour or shape row carries a tag that tells
// RefreshColorRows how to read it again. The list's address is kept in the atomic fColorList, and
// RefreshColorRowsIn uses it only in the window that holds the list. The font size goes to the
// preferences instead and waits for a restart.
constexpr uint32 kShapeChoice = 'MC!!';
// Tag of a colour row. Shape rows are tagged with their token reference, such as 0x390000, which
// can't be 1, and RefreshColorRows skips rows tagged 0.
constexpr int32 kColorRow = 1;
constexpr const char* kThemeFileTypes = "Theme Files (*.PlTheme):*.PlTheme:All Files:*.*";
constexpr const char* kThemeExtension = ".PlTheme";

// An item's position is the value stored for the token: "Glassy Light" is 4. Reordering the items
// would change the meaning of values already saved in themes.
const std::vector<const char*> kShadings = {"No Shading", "Light Shading ", "Medium Shading", "Strong Shading",
    "Glassy Light", "Glassy Medium", "Glassy Dark"};
const std::vector<const char*> kTabShadings = {"No Shading", "Light Shading ", "Medium Shading", "Strong Shading"};

// Item 0 is the "none" text, and item i shows i times the factor. With last 10 and factor 10 there
// are 11 items, and item 3 reads "30 %" while the value it stands for is 3.
std::vector<PString> numbered(const char* none, const char* format, int32 last, int32 factor = 1)
{
    std::vector<PString> items{PString(none)};
    for (int32 i = 1; i <= last; i++)
        items.push_back(PString::Format(format, unsigned(i * factor)));
    return items;
}

std::vector<PString> texts(const std::vector<const char*>& items)
{
    return std::vector<PString>(items.begin(), items.end());
}

// One shape token and its choices. The position in items is the token's value, whatever number the
// text shows: "1-Pixel Separator" is value 0.
struct ShapeRow {
    uint32 id;
    std::vector<PString> items;
    const char* help;
};

std::vector<ShapeRow> shapeRows()
{
    return {
        {0x39FFFF, numbered("None", "%u-Pixel Radius", 16), "Specify corner rounding for inspectors and browsers"},
        {0x3CFFFF, numbered("No Border", "%u-Pixel Border", 4), "Specify modal pop-up edge width."},
        {0x3DFFFF, numbered("None", "%u-Pixel Radius", 16), "Specify corner rounding for modal pop-ups"},
        {0x5FFFFF, texts({"1-Pixel Separator", "2-Pixel Separator", "3-Pixel Separator"}),
            "Specify line width for separating tracks."},
        {0x84FFFF, numbered("None", "%u-Pixel Width", 20),
            "Specify scrollbar width. Touch this only when you know what you are doing."},
        {0x85FFFF, numbered("None", "%u %%", 10, 10), "Specify scrollbar bevel strength"},
        {0xB3FFFF, numbered("None", "%u-Pixel Radius", 8), "Specify button corner rounding"},
        {0xB5FFFF, numbered("No Border", "%u-Pixel Border", 4), "Specify button edge style."},
        {0xB6FFFF, texts(kShadings), "Specify button shading."},
        {0xC3FFFF, numbered("None", "%u-Pixel Radius", 8), "Specify 'selected' button corner rounding"},
        {0xC5FFFF, numbered("No Border", "%u-Pixel Border", 4), "Specify 'selected' button edge style."},
        {0xC6FFFF, texts(kShadings), "Specify 'selected' button shading."},
        {0xEEFFFF, texts(kTabShadings), "Specify unselected tab shading."},
        {0xEFFFFF, texts(kTabShadings), "Specify selected tab shading."},
    };
}

// The result points into rows, so the vector must outlive it and stay unchanged. Null means the
// token is not a shape token.
const ShapeRow* findShapeRow(const std::vector<ShapeRow>& rows, uint32 id)
{
    for (const ShapeRow& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// The token reference of a shape entry (0xNNFFFF) is 0xNN0000.
uint32 shapeReference(uint32 id)
{
    // For example, 0x39FFFF becomes 0x390000. SetColor is given the entry's id, while GetColor and
    // the row tags use this reference.
    return id & 0xFF0000;
}

// Marks the item of the token's current value, kept inside the menu.
void markShapeValue(UIMenuField* field, uint32 reference)
{
    UIPopUp* menu = field->Menu();
    menu->UnmarkAll();
    const int32 count = menu->CountItems();
    if (count == 0)
        return;
    int32 value = int32(UIColorManager::Get()->GetColor(reference));
    // Only the mark is limited, and the stored value stays as it is. In a menu of 5 items a value
    // of 9 marks item 4; a value with its top bit set turns negative as int32 and marks item 0.
    value = value < 0 ? 0 : (value >= count ? count - 1 : value);
    menu->ItemAt(value)->SetMarked(true);
    field->UpdateLabel();
}

// Runs through the window's message queue, posted by the selection handler in addShapesSection. A
// message without token or value changes nothing, and a missing window only leaves out the redraw.
bool applyShapeChoice(PMessage* message, void*)
{
    int32 token = 0, value = 0;
    if (message->FindInt32("token", &token) != P_OK || message->FindInt32("value", &value) != P_OK)
        return true;
    UIColorManager::Get()->SetColor(uint32(token), uint32(value));
    void* window = nullptr;
    if (message->FindPointer("window", &window) == P_OK && window != nullptr)
        static_cast<UIWindowBase*>(window)->Update();
    return true;
}

void redrawEveryWindow(PlimoApp* app)
{
    app->ForEachWindow([](UIWindowBase* window) { window->Update(); });
}

// The colour rows are the settings window's, which need not be the front one: each window
// looks for them on its own thread.
void refreshColorRowsInEveryWindow(PlimoApp* app)
{
    app->ForEachWindow([app](UIWindowBase* each) {
        each->PostLambda([app, each] { app->RefreshColorRowsIn(each); });
    });
}

PString themesFolder()
{
    return PString::Format("%s/Plimo/Themes", DataRoot().String());
}

// Compares the length first, so the pointer never starts before the text. Upper and lower case
// count as different.
bool endsWith(const PString& text, const char* suffix)
{
    const int32 length = int32(std::strlen(suffix));
    return text.Length() >= length && std::strcmp(text.String() + text.Length() - length, suffix) == 0;
}

// What the section builders share. The one labelWidth keeps the labels of all sections in the same
// column.
struct InterfacePage {
    PlimoApp* app;
    UIList* list;
    float labelWidth;
};

void addThemeSection(InterfacePage& page)
{
    PlimoApp* app = page.app;
    UIListItem* section = AddSettingsSection(page.list, "Theme", &app->Preferences().uiListThemeState);
    auto* menu = new UIPopUp();
    // A menu's choice runs on the pointer's thread: the rows change on their window's own,
    // once every window has the preset.
    menu->AddItem(new UIMenuItem("Default", [app](UIMenuItem*) {
        app->ForEachWindow([](UIWindowBase* window) {
            window->ApplyColorPreset("Plimo.Default", true);
            window->Update();
        });
        refreshColorRowsInEveryWindow(app);
    }));
    menu->AddSeparator();
    menu->AddItem(new UIMenuItem("Import...", [app](UIMenuItem*) {
        // Created beforehand so that the panel has an existing folder to open in.
        CreateDirectoryPath(themesFolder().String());
        app->RunSettingsFilePanel(new UIFilePanel(0, themesFolder().String(), nullptr, "Load User Interface Theme",
            [app](UIFilePanel* panel) {
                // The path is copied into a string because the posted function runs later, apart
                // from this callback.
                const PString path(panel->Path());
                UIWindowBase* window = app->GetFrontWindow();
                if (window == nullptr)
                    return;
                // The colours are shared, so one window's thread loads the file for all. Loading
                // comes before the redraw and the refresh, since both show the colours it brings
                // in. Without a front window nothing is loaded.
                window->PostLambda([app, path]() {
                    UIColorManager::Get()->LoadThemeFile(path.String());
                    redrawEveryWindow(app);
                    refreshColorRowsInEveryWindow(app);
                });
            }));
    }));
    menu->AddItem(new UIMenuItem("Export...", [app](UIMenuItem*) {
        CreateDirectoryPath(themesFolder().String());
        app->RunSettingsFilePanel(new UIFilePanel(UIFilePanel::MODE_SAVE, themesFolder().String(), "New Theme",
            "Save User Interface Theme", [](UIFilePanel* panel) {
                UIColorManager::Get()->SaveThemeFile(ThemeExportPath(panel->Path()).String());
            }));
    }));
    auto* field = new UIMenuField("", "Select... ", 0, menu, 0, nullptr);
    field->SetHelpText("Select, import or export UI theme.");
    AddSettingsRow(page.list, section, new UILabelGroup("Import/Export:", page.labelWidth, field));
    ApplySectionState(page.list, section);
}

void addColorsSection(InterfacePage& page)
{
    UIColorManager* colors = UIColorManager::Get();
    UIListItem* section = AddSettingsSection(page.list, "Colors", &page.app->Preferences().uiListColorsState);
    const float height = FontManager::Get()->LineHeight(nullptr, nullptr);
    for (int32 i = 0; i < colors->CountTokens(); i++) {
        const ColorTokenEntry* entry = colors->ItemAt(i);
        // Colour tokens have zero in their low 16 bits. Shape entries such as 0x39FFFF do not, and
        // get their rows in addShapesSection.
        if ((entry->id & 0xFFFF) != 0)
            continue;
        // The length is bounded by the size of the name field, so a name that fills it without a
        // zero byte is not read past its end.
        const size_t nameLength = strnlen(entry->name, sizeof entry->name);
        // A trailing space in a token's name is the sign that the colour may be transparent, so
        // trimming the names would change the control.
        const bool namedTransparent = nameLength > 0 && entry->name[nameLength - 1] == ' ';
        const uint32 value = entry->Value();
        // The top byte is alpha only in a literal colour, so references to other tokens are left
        // out. 0x80FFFFFF counts as translucent because 0x80 is not 0xFF.
        const bool literalTranslucent = !IsColorTokenReference(value) && (value >> 24) != 0xFF;
        auto* control = new UIColorControl(colors, height, height, namedTransparent || literalTranslucent, true, true,
            "Color", page.labelWidth);
        control->SetColorToken(entry->id);
        UIListItem* row = AddSettingsRow(page.list, section, control);
        row->SetTag(kColorRow);
    }
    ApplySectionState(page.list, section);
}

void addShapesSection(InterfacePage& page)
{
    UIColorManager* colors = UIColorManager::Get();
    UIListItem* section = AddSettingsSection(page.list, "Shapes And Other Properties",
        &page.app->Preferences().uiListShapesState);
    const std::vector<ShapeRow> rows = shapeRows();
    // Walking the manager's tokens gives the rows its order and not that of shapeRows; a shape the
    // manager has no token for gets no row.
    for (int32 i = 0; i < colors->CountTokens(); i++) {
        const ColorTokenEntry* entry = colors->ItemAt(i);
        const ShapeRow* shape = findShapeRow(rows, entry->id);
        if (shape == nullptr)
            continue;
        auto* menu = new UIPopUp();
        for (size_t value = 0; value < shape->items.size(); value++) {
            PMessage message(kShapeChoice);
            message.AddInt32("token", int32(entry->id));
            // The menu position is sent as the value, which is why the order of a row's items
            // matters.
            message.AddInt32("value", int32(value));
            menu->AddItem(new UIMenuItem(shape->items[value].String(), &message));
        }
        auto* field = new UIMenuField(entry->name, "Select", page.labelWidth, menu,
            UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED, nullptr);
        field->SetSelectionHandler([](UIMenuField* chosen, UIMenuItem* item) {
            UIWindowBase* window = chosen->Window();
            if (item == nullptr || item->Message() == nullptr || window == nullptr)
                return;
            // The item's message is copied so that the window pointer is added to the copy only.
            // Posting it makes the colour change on the window's own thread.
            PMessage message(*item->Message());
            message.AddPointer("window", window);
            window->PostMessageWithFunction(message, applyShapeChoice, nullptr);
        });
        field->SetHelpText(shape->help);
        markShapeValue(field, shapeReference(entry->id));
        UIListItem* row = AddSettingsRow(page.list, section, field);
        // The tag lets RefreshColorRows look up the token's value again without knowing the row's
        // shape entry.
        row->SetTag(int32(shapeReference(entry->id)));
    }
    ApplySectionState(page.list, section);
}

// The delta is counted from 12 pt: "11 pt" is -1 and "36 pt" is 24. Label and delta are written
// separately, so a new entry must keep them in step.
struct FontSizeButton {
    const char* label;
    int32 delta;
};

const FontSizeButton kFontSizes[] = {{"11 pt", -1}, {"12 pt", 0}, {"13 pt", 1}, {"14 pt", 2}, {"15 pt", 3},
    {"16 pt", 4}, {"18 pt", 6}, {"20 pt", 8}, {"22 pt", 10}, {"24 pt", 12}, {"28 pt", 16}, {"32 pt", 20},
    {"36 pt", 24}};

// The size buttons, each in its own size, take two rows so that the page fits a window of
// 1,100 pixels.
void addFontSection(InterfacePage& page)
{
    constexpr size_t kButtonsPerRow = 7;
    PlimoApp* app = page.app;
    // This section has no stored state, so it passes null and does not call ApplySectionState as
    // the others do.
    UIListItem* section = AddSettingsSection(page.list, "Font", nullptr);
    auto* buttons = new UIElement(2, "font_sizes", 0, 0);
    UIElement* line = nullptr;
    const float current = app->Preferences().fontSizeDelta;
    for (size_t i = 0; i < std::size(kFontSizes); i++) {
        // Starts a new line at buttons 0 and 7, so the 13 sizes make rows of 7 and 6. The first
        // pass always creates the line that the button is added to.
        if (i % kButtonsPerRow == 0) {
            line = new UIElement(1, "font_size_row", 0, 0);
            buttons->AddChild(line);
        }
        const int32 delta = kFontSizes[i].delta;
        auto* button = new UIButton(kFontSizes[i].label, [app, delta, buttons](UIButton* pressed) {
            app->Preferences().fontSizeDelta = float(delta);
            // The buttons act as one group across both lines, so each of them is set again: the
            // pressed one to 1, the others to 0.
            for (int32 r = 0; r < buttons->CountChildren(); r++) {
                UIElement* row = buttons->ChildAt(r);
                for (int32 b = 0; b < row->CountChildren(); b++) {
                    if (auto* sibling = dynamic_cast<UIButton*>(row->ChildAt(b)))
                        sibling->SetValue(sibling == pressed ? 1 : 0);
                }
            }
            UIWindowBase::ShowInfoMessage(pressed->Window(), "Please restart the program for the changes to take effect");
        });
        button->SetFlags(1);
        // The format always writes the sign, giving names such as "system-1", "system+0" and
        // "system+4".
        PFont* font = FontManager::Get()->GetFont(PString::Format("system%+d", delta).String(), 0, 0, 0);
        button->SetFonts(font, nullptr);
        // Gives back the reference obtained from GetFont once the button has its font; a null font
        // has none to give back.
        if (font != nullptr)
            font->Release();
        // Comparing floats for equality works here because the deltas are small whole numbers,
        // which a float holds exactly. A stored delta that is not in the table leaves every button
        // unpressed.
        button->SetValue(current == float(delta) ? 1 : 0);
        line->AddChild(button);
    }
    AddSettingsRow(page.list, section, new UILabelGroup("UI Font Size", page.labelWidth, buttons));
}

} // namespace

// "Blue" becomes "Blue.PlTheme", and a path that already ends so is kept. The match is exact, so
// "Blue.pltheme" becomes "Blue.pltheme.PlTheme".
PString ThemeExportPath(const char* chosen)
{
    PString path(chosen);
    if (!endsWith(path, kThemeExtension))
        path.Append(kThemeExtension);
    return path;
}

UIElement* PlimoApp::PrepareUserInterfaceSettings()
{
    UIList* list = nullptr;
    UIColorBox* root = NewSectionListPage(0, 440, &list);
    InterfacePage page{this, list, FontManager::Get()->TextWidth("List Text On Inactive Selection00000")};
    addThemeSection(page);
    addColorsSection(page);
    addShapesSection(page);
    addFontSection(page);
    // Stored only after all sections are in, so a refresh from another window's thread can't find
    // a half-built list.
    fColorList.store(list);
    list->SetDetachHandler([this](UIElement* detached) {
        UIList* shown = static_cast<UIList*>(detached);
        // Clears the address only if it is still this list's. If a newer page has stored its own
        // list by then, that one stays.
        fColorList.compare_exchange_strong(shown, nullptr);
    });
    return root;
}

// Another window's thread may hold the list's address while the list goes: only the window
// that holds the list, under its lock, looks into it.
void PlimoApp::RefreshColorRowsIn(UIWindowBase* window)
{
    // The lock comes first and the address is read under it. HasElement then checks the address
    // before anything is read through it, so in windows without the list nothing happens.
    UIWindowLocker locker(window, false);
    UIList* list = fColorList.load();
    if (locker.IsLocked() && list != nullptr && window->HasElement(list))
        RefreshColorRows();
}

// Call it with the lock of the list's window held, as RefreshColorRowsIn does, because it reads
// and changes the rows directly.
void PlimoApp::RefreshColorRows()
{
    UIList* list = fColorList.load();
    if (list == nullptr)
        return;
    for (int32 i = 0; i < list->CountItems(); i++) {
        UIListItem* row = list->ItemAt(i);
        const int32 kind = row->Tag();
        if (kind == kColorRow) {
            // Setting the control to what it already holds keeps its choice and makes it take up
            // the colour anew.
            if (auto* control = dynamic_cast<UIColorControl*>(row->Element()))
                control->SetColorToken(control->CurrentColor());
        } else if (kind != 0) {
            // Here the tag is the token reference itself, so the mark moves to the value the new
            // theme gives that token.
            if (auto* field = dynamic_cast<UIMenuField*>(row->Element()))
                markShapeValue(field, uint32(kind));
        }
    }
}
