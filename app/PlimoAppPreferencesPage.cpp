// The "Preferences" page of the settings view: caching, the file lists' global defaults,
// the user interface and the optional helper tools, in sections of one list. Every row
// writes its preference the moment it changes; the ones the file lists read go through
// their published form.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "app/PlimoApp.h"
#include "app/SettingsPageParts.h"
#include "draw/FontManager.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/DisplayPreferences.h"
#include "ui/values/UISliderControl.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Builds a list of four sections whose rows edit the application's preferences. PreferencesPage
// holds the list, the open section and the label width while the section functions fill it in
// turn: beginSection opens a section, rows go under it and endSection applies its state. A change
// handler stores the new value at once, either in the preference itself or through its published
// form. The handlers run after the PreferencesPage object is gone, so they capture pointers to the
// application, its preferences or other controls, and not the page.
constexpr uint32 kEditableField = 195;
constexpr uint32 kNormalText = 0xf30000;
constexpr uint32 kChoicePresentation = UIChoiceController::CHOICE_POP_UP | UIChoiceController::CHOICE_BUTTONS;

// The help texts of defaults each list can change end alike.
#define OVERRIDABLE "\n\nYou can override this setting in the file lists."

// Pairs of the shown text and the stored value. Calls name T outright, as in addChoices<int8>,
// because a braced list gives the compiler nothing to deduce it from.
template <class T> using Choices = std::vector<std::pair<const char*, T>>;

const Choices<int8> kNoYes = {{"No", 0}, {"Yes", 1}};

// The page under construction: its list, the section being filled and the label column.
struct PreferencesPage {
    PlimoApp* app;
    UIList* list;
    // The header that new rows go under; null while no section is open.
    UIListItem* section = nullptr;
    float labelWidth;

    void beginSection(const char* title, int32* state)
    {
        // Closing the previous section here spares the section functions a closing call of their
        // own.
        endSection();
        section = AddSettingsSection(list, title, state);
    }
    void endSection()
    {
        // Applied when the section's rows have been added, so that the state covers them too.
        if (section != nullptr)
            ApplySectionState(list, section);
        section = nullptr;
    }
    void addRow(const char* label, UIElement* control, const char* help)
    {
        // A null help leaves alone what a control or its children already have, as in the content
        // font row.
        if (help != nullptr)
            control->SetHelpText(help);
        AddSettingsRow(list, section, new UILabelGroup(label, labelWidth, control));
    }

    // A choice row showing current; store takes every value the user picks.
    template <class T>
    UIUniversalControllerT<T>* addChoices(const char* label, const Choices<T>& choices, T current,
        std::function<void(T)> store, const char* help)
    {
        auto* controller = new UIUniversalControllerT<T>(UIChoiceController::MODE_ONE_VALUE, kChoicePresentation);
        for (const auto& [text, value] : choices)
            controller->AddChoice(text, value);
        // Set silently and ahead of the handler, so that building the page stores nothing.
        controller->SetValueSilently(current);
        // The handler takes over store and runs it on later changes, so whatever store points to
        // has to last as long as the control.
        controller->SetChangeHandler(
            [store = std::move(store)](UIUniversalControllerT<T>* changed, bool) { store(changed->Value()); });
        addRow(label, controller, help);
        return controller;
    }
    // A choice row over a preference only the application reads.
    template <class T>
    void addChoices(const char* label, const Choices<T>& choices, T* preference, const char* help)
    {
        // Both shorter forms end in the general one above. This one reads and writes the
        // preference through its address, which must stay valid while the page exists.
        addChoices<T>(label, choices, *preference, [preference](T value) { *preference = value; }, help);
    }
    // A choice row over a preference the file lists read through its published form.
    template <class T>
    void addChoices(const char* label, const Choices<T>& choices, PublishedPreference<T>* published, const char* help)
    {
        // Reading and writing through the published form keeps this row and the file lists on one
        // value.
        addChoices<T>(label, choices, published->load(), [published](T value) { published->store(value); }, help);
    }

    UIValueSelector<int>* newSelector(int32 minimum, int32 maximum, const char* unit, int32 current)
    {
        auto* selector = new UIValueSelector<int>(0);
        selector->SetRange(minimum, maximum, 1, 1, "%d", unit);
        selector->SetValue(current);
        return selector;
    }
    UITextControl* addTextRow(const char* label, const PString& text, const char* help)
    {
        auto* field = new UITextControl(300, kEditableField);
        field->SetText(text.String());
        addRow(label, field, help);
        return field;
    }
};

// Shows the waits in milliseconds and stores them in microseconds.
UIValueSelector<int>* waitSelector(PreferencesPage& page, int64* wait, std::function<void(int64)> alsoTo)
{
    // The preference is in microseconds, so 500000 shows as 500 and a picked 750 is stored as
    // 750000.
    UIValueSelector<int>* selector = page.newSelector(100, 5000, "Milliseconds", int32(*wait / 1000));
    selector->SetChangeHandler([wait, alsoTo = std::move(alsoTo)](UIValueSelector<int>* changed) {
        *wait = int64(changed->Value()) * 1000;
        // alsoTo is empty when the caller passed nullptr, and calling an empty std::function would
        // throw.
        if (alsoTo)
            alsoTo(*wait);
    });
    return selector;
}

void addCachingSection(PreferencesPage& page)
{
    PlimoPreferences& p = page.app->Preferences();
    page.beginSection("Caching", &p.miscListCachingState);
    UITextControl* field = page.addTextRow("Cache location:", p.defaultCentralCacheFolder,
        "Central cache folder.\n\nChanging the path does not move existing cache files to the new folder!\n"
        "You must delete the old files manually or copy them into the new location.");
    // The handler captures app because page is a local of PreparePreferencesSettings and is gone
    // by the time the user types.
    PlimoApp* app = page.app;
    field->SetChangeHandler([app](UITextControl* changed) {
        PString text = changed->Text();
        // The preference is stored even without a content cache; an existing cache is told the new
        // folder at once.
        app->Preferences().defaultCentralCacheFolder = text;
        if (ContentCache* cache = app->GetContentCache())
            cache->SetCacheFolder(text.String());
    });
}

void addFileListSection(PreferencesPage& page)
{
    PlimoPreferences& p = page.app->Preferences();
    // Rows given an address in d write through the published form, rows given one in p write the
    // member directly. A preference that publishPreferences lends out belongs to the first kind.
    DisplayPreferences& d = GetDisplayPreferences();
    page.beginSection("File List Global Settings", &p.miscListFileListState);
    page.addChoices<int32>("Use SI for sizes:", {{"No, 1 KB=1024 B", 0}, {"Yes, 1 KB=1000 B, 1 KiB=1024 B", 1}},
        &d.useSIForSizes,
        "Display the file sizes using the standardized way:\nWhen SI is used, 1 Kilobytes is calculated as 1000 bytes.");
    page.addChoices<int8>("Read folder sizes:", kNoYes, &d.readFoldersSizes,
        "Calculate the folder sizes.\nThe calculation may take a few seconds for a large folder with "
                 "thousands of sub-folders." OVERRIDABLE);
    page.addChoices<int8>("Sort folders among files:",
        {{"Folders First", 0}, {"Folders Last", 1}, {"Folders Among Files", 2}}, &d.sortFoldersAmongFiles,
        "The default sorting order for folders." OVERRIDABLE);
    page.addChoices<int8>("Sort untagged files:",
        {{"Untagged First", 0}, {"Untagged Last", 1}, {"Untagged Among Tagged Files", 2}}, &d.sortNonTaggedAmongTagged,
        "When sorting by a tag (e.g. Rating) decide how the files not containing that tag are sorted.");
    page.addChoices<int8>("Case sensitive sort:", kNoYes, &d.sortCaseSensitive,
        "The default case sensitive setting for sorting by names." OVERRIDABLE);
    page.addChoices<int8>("Display icons:", kNoYes, &d.displayIcons,
        "The default setting for displaying icons." OVERRIDABLE);
    page.addChoices<int8>("Hidden files:", {{"Hide", 0}, {"Show", 1}, {"Show With 'Hidden Color'", 2}},
        &d.hiddenFilesOption, "The default way to display hidden files." OVERRIDABLE);
    page.addChoices<int8>("System files:", {{"Hide", 0}, {"Show", 1}, {"Show With 'System Color'", 2}},
        &d.systemFilesOption, "The default way to display system files." OVERRIDABLE);
    // The numbers, not the positions, are what the preference holds, which is why the list may
    // jump from 6 to 10. Renumbering a choice would change the meaning of values already stored.
    page.addChoices<int8>("Date format:",
        {{"YYYY-MM-DD", 1}, {"YYYY/MM/DD", 2}, {"MM-DD-YYYY", 3}, {"MM/DD/YYYY", 4}, {"DD-MM-YYYY", 5},
            {"DD/MM/YYYY", 6}, {"-N days", 10}, {"N days/hours/minutes ago", 11}},
        &d.dateFormat, "The default date format to use." OVERRIDABLE);
    // Size format 2 counts in powers of 1000 and 3 in powers of 1024, as the size texts do.
    page.addChoices<int8>("Size format:",
        {{"Auto", 1}, {"Auto SI", 2}, {"Auto non-SI", 3}, {"Bytes", 4}, {"KB", 5}, {"KiB", 6}, {"MB", 7},
            {"MiB", 8}, {"GB", 9}, {"GiB", 10}, {"TB", 11}, {"TiB", 12}},
        &d.sizeFormat, "The default size format to use." OVERRIDABLE);
    page.addChoices<int8>("Use commas for thousands:", kNoYes, &d.sizeUseCommas,
        "The default setting for using commas in file sizes for separating thousands." OVERRIDABLE);
    page.addChoices<int8>("Display 'B' for bytes:", kNoYes, &d.sizeUseBForBytes,
        "The default setting for displaying 'B' after the size in bytes." OVERRIDABLE);
    // publishPreferences does not lend this one out, so the row writes the member itself. The
    // default of 30 is among the choices.
    page.addChoices<int32>("Past closed tabs stored:",
        {{"10", 10}, {"20", 20}, {"30", 30}, {"40", 40}, {"50", 50}, {"100", 100}}, &p.numberOfLastClosedTabs,
        "The number of closed tab folders to store.");
}

// The content font row: the size and a preview drawn in it.
UIElement* contentFontRow(PreferencesPage& page)
{
    PlimoPreferences& p = page.app->Preferences();
    auto* row = new UIElement(1, "content_font", 0, 0);
    UIValueSelector<int>* selector = page.newSelector(8, 32, nullptr, p.contentFontSize);
    auto* preview = new UILabel("Smallest readable font (preview)", nullptr, kNormalText, false);
    auto showSize = [preview](int32 size) {
        PFont* font = FontManager::Get()->GetFont(nullptr, 0, float(size), 0);
        preview->SetFont(font);
        // Gives back the reference GetFont returned, once the label has been given the font; with
        // a null font there is nothing to release.
        if (font != nullptr)
            font->Release();
    };
    // Called once by hand because the handler runs only on a change; the preview thus starts at
    // the stored size.
    showSize(p.contentFontSize);
    int32* preference = &p.contentFontSize;
    selector->SetChangeHandler([preference, showSize](UIValueSelector<int>* changed) {
        *preference = changed->Value();
        showSize(*preference);
    });
    selector->SetHelpText(
        "Set the font size when displaying text content.\nThis is typically the smallest readable font size.\n"
        "Currently opened folders do not reflect the font size change,\nonly when they are opened next time.");
    row->AddChild(selector);
    row->AddChild(NewSettingsSpacer(8, 1));
    row->AddChild(preview);
    return row;
}

void addUserInterfaceSection(PreferencesPage& page)
{
    PlimoApp* app = page.app;
    PlimoPreferences& p = app->Preferences();
    DisplayPreferences& d = GetDisplayPreferences();
    page.beginSection("User Interface", &p.miscListUiState);

    UIValueSelector<int>* tabWidth = page.newSelector(10, 2000, "Pixels", p.maxTabWidth);
    int32* maxTabWidth = &p.maxTabWidth;
    tabWidth->SetChangeHandler([maxTabWidth](UIValueSelector<int>* changed) { *maxTabWidth = changed->Value(); });
    page.addRow("Maximum tab width:", tabWidth, nullptr);
    page.addRow("Drag over folders wait time:", waitSelector(page, &p.dragOverFolderWait, nullptr),
        "Set the time to wait for before entering a folder during dragging files.");
    // The new wait also goes to SetMenuDragOverDelay, the call publishPreferences makes with the
    // stored one, so the menus are told at once.
    page.addRow("Drag over menus wait time:", waitSelector(page, &p.dragOverMenusWait, SetMenuDragOverDelay),
        "Set the time to wait for before entering a menu during dragging files.");

    page.addChoices<int8>("Display 'Add verb' menu item: ", kNoYes, &p.addVerbMenuItem,
        "It is possible to display or hide 'Add verb' in the file context menus.");
    page.addChoices<int8>("Display 'Copy path/filename to clipboard' menu items: ", kNoYes,
        &p.addCopyFilenameMenuItem,
        "It is possible to display or hide 'Copy path', 'Copy file name', etc in the file context menus.");
    page.addChoices<int8>("Display 'Open terminal here' menu items: ", kNoYes, &p.addOpenPowershellItem,
        "It is possible to display or hide 'Open terminal here', 'Open root terminal here'\nand, where pwsh is "
        "installed, 'Open PowerShell here' in the file context menus.");
    page.addChoices<int8>("Display 'Open desktop menu' menu item: ", kNoYes, &p.addOpenExplorerMenuItem,
        "It is possible to display or hide 'Open desktop menu' in the file context menus.");
    // kNoYes holds int8 values and does not fit an int32 preference, so the same two texts are
    // spelled out.
    page.addChoices<int32>("Vertical zoom all items equally:", {{"No", 0}, {"Yes", 1}}, &d.verticalZoomAllEqually,
        "When displaying file contents (images, waveform, etc)\nit is possible to make all items the same height "
        "when zooming.");
    page.addChoices<int8>("'Get info' window:",
        {{"Open for each file", 0}, {"Open single window with auto-update for selection", 1}},
        &p.autoUpdateGetInfo,
        "Decide if you want to open a 'Get info' window for each file,\nor use a single window that is updated "
        "when files are selected.");
    page.addChoices<int8>("'Get info' window always on top:", kNoYes, &p.alwaysOnTopGetInfo,
        "You can keep the 'Get info' window on top of all other windows.");
    page.addChoices<int32>("In folder tree: change tab folder:",
        {{"For single-click", 1}, {"For double-click", 2}, {"Never change", 0}}, &p.changeTabFolderForClicks,
        "Either a single or double-click changes the current tab folder.");
    page.addChoices<int32>("Use color icons (restart required): ", {{"No", 0}, {"Yes", 1}}, &d.useColorIcons,
        "Decide if you prefer to use color icons");
    page.addRow("Content font size:", contentFontRow(page), nullptr);

    // Folds two preferences into one choice: enabled with delay 1 gives 1, "After medium delay",
    // while disabled gives -1, "No", whatever the delay.
    const int32 shown = p.prefEnableHelp != 0 ? p.prefHelpDelay : -1;
    page.addChoices<int32>("Show popup help:",
        {{"No", -1}, {"After short delay", 0}, {"After medium delay", 1}, {"After long delay", 2}}, shown,
        [app](int32 value) {
            PlimoPreferences& preferences = app->Preferences();
            preferences.prefEnableHelp = value < 0 ? 0 : 1;
            // Picking "No" leaves the stored delay and the current one as they are; only 0, 1 or 2
            // replaces them.
            if (value >= 0) {
                preferences.prefHelpDelay = value;
                SetHelpDelay(value);
            }
            // The windows are switched at once, to mode 0 for "No" and to mode 2 for any delay, so
            // open ones follow the choice too.
            const int32 mode = value < 0 ? 0 : 2;
            app->ForEachWindow([mode](UIWindowBase* window) { window->SetHelpMode(mode, nullptr, nullptr); });
        },
        "Pop-up help options.\nYou can set the delay before the pop-up help appears.\nShort: 0.1 sec\n"
        "Medium: 0.5 sec\nLong: 1 sec\n");
}

// Loads the typed soundfont in place of the one held on a job thread, with "Loading
// soundfont..." beside the field meanwhile, and tells what went wrong.
constexpr const char* kLoadingSoundfont = "Loading soundfont...";

// The status beside the soundfont field; its place keeps its width, so that the field keeps
// its own whether the line is shown or not.
void showSoundfontStatus(UILabel* status, const char* text)
{
    status->SetText(text, false);
    status->Invalidate();
}

// Serves both typing in the field and choosing in the file panel. The path is stored first and
// kept whatever the load returns; the load then runs in the background and reports through the
// callback.
void soundfontTyped(PlimoApp* app, UITextControl* field, UILabel* status)
{
    const PString text = field->Text();
    PlimoPreferences& p = app->Preferences();
    // An unchanged path starts no new load, so a second call with the same text does nothing.
    if (text == p.gmSoundfont)
        return;
    p.gmSoundfont = text;
    // Taken now, while the field is at hand, because the callback needs the window later to post
    // back and to show an error.
    UIWindowBase* window = field->Window();
    showSoundfontStatus(status, kLoadingSoundfont);
    app->ReplaceGMSoundfontInBackground(text, [app, window, status](status_t result) {
        // The label is not changed from the loader's callback itself: the work is posted to the
        // window that holds it, and the posted function locks that window first.
        app->PostToElementWindow(window, status, [window, status, result] {
            UIWindowLocker locker(window);
            showSoundfontStatus(status, "");
            // The status line has been cleared by now, so it disappears after success and failure
            // alike. A result of 0 is success and needs no message.
            if (result == 0)
                return;
            // Two results have a text of their own and any other non-zero one gets the general
            // message. The casts give both sides of each comparison the type status_t.
            const char* error = result == status_t(0x8000000E) ? "Soundfont loaded, but no presets in it?"
                : result == status_t(0x80000010)               ? "Soundfont loaded, but check fails!"
                                                               : "Soundfont could not be loaded!";
            UIWindowBase::ShowErrorMessage(window, error);
        });
    });
}

UIElement* soundfontRow(PreferencesPage& page)
{
    PlimoApp* app = page.app;
    auto* row = new UIElement(1, "soundfont", 0, 0);
    const int32 size = int32(FontManager::Get()->LineHeight(nullptr, nullptr));
    auto* field = new UITextControl(300, kEditableField);
    field->SetText(app->Preferences().gmSoundfont.String());
    field->SetHelpText("GM soundfont that is used for MIDI playback.");
    auto* status = new UILabel("", false);
    float statusWidth = 0, statusHeight = 0;
    // The label is still empty, so its width is measured from the text it will show. Rounding up,
    // say from 118.3 to 119, keeps the fraction of a pixel from being cut off.
    FontManager::Get()->TextWidth(kLoadingSoundfont, &statusWidth, &statusHeight, nullptr);
    status->SetFixedSize(std::ceil(statusWidth), 0);
    status->ResetPreferredSize();
    field->SetChangeHandler([app, status](UITextControl* changed) { soundfontTyped(app, changed, status); });
    auto* open = new UIButton("Open...", [app, field, status](UIButton* button) {
        // Read from the button at the click, because the row is not in a window yet while it is
        // being built.
        UIWindowBase* window = button->Window();
        app->RunSettingsFilePanel(new UIFilePanel(0, PString::Format("%s/Plimo", DataRoot().String()).String(),
            nullptr, "Select GM soundfont file", [app, window, field, status](UIFilePanel* panel) {
                // The path is copied out of the panel because the posted function can run after
                // this callback has returned.
                const PString path(panel->Path());
                app->PostToElementWindow(window, field, [app, field, status, path]() {
                    field->SetText(path.String());
                    // Called directly, so that a chosen file is loaded even if SetText does not
                    // run the change handler. If it does, the comparison in soundfontTyped ends
                    // this second call early.
                    soundfontTyped(app, field, status);
                });
            }));
    });
    open->SetIconButton('fold', 'fold', true, "Select GM soundfont file", size, 1.0f, 0, 0);
    open->SetRoundHighlight(0xa30000, size / 2, false);
    open->FixSizeToPreferred();
    row->AddChild(open);
    row->AddChild(field);
    row->AddChild(status);
    return row;
}

// Shows the synth's gain factor as a percentage: a gain of 1.0 stands at 100, and moving the
// slider to 150 sets 1.5. Unlike the other rows it goes through SynthGain and SetSynthGain instead
// of a member of the preferences.
UIElement* soundfontGainSlider(PlimoApp* app)
{
    auto* slider = new UISliderControl(25 * UIScale(1), "Soundfont gain", "%.0f %%", 0, 200, "0%", "200%", nullptr, 0);
    slider->SetLabelColor(0xFFFFFF);
    slider->SetValue(app->SynthGain() * 100, 3);
    slider->SetHelpText("Common soundfont gain used for all soundfonts.");
    slider->SetChangeHandler([app](UISliderControl* changed, uint8) { app->SetSynthGain(changed->Value() * 0.01f); });
    return slider;
}

void addHelpersSection(PreferencesPage& page)
{
    PlimoApp* app = page.app;
    PlimoPreferences& p = app->Preferences();
    page.beginSection("Helpers (optional)", &p.miscListHelpState);
    page.addRow("GM soundfont for MIDI playback:", soundfontRow(page), nullptr);
    page.addRow("Soundfont gain:", soundfontGainSlider(app), nullptr);
    UITextControl* ffmpeg = page.addTextRow("FFmpeg location:", p.ffmpegLocation,
        "Location of ffmpeg and ffprobe used for extracting video metadata and images.\n"
        "By default they are looked for in the bin folder beside the program,\n"
        "but any other builds can be used.");
    ffmpeg->SetChangeHandler([app](UITextControl* changed) {
        // Stored first because ApplyFfmpegLocation takes no argument and so cannot be handed the
        // new text.
        app->Preferences().ffmpegLocation = changed->Text();
        app->ApplyFfmpegLocation();
    });
}

} // namespace

UIElement* PlimoApp::PreparePreferencesSettings()
{
    UIList* list = nullptr;
    UIColorBox* root = NewSectionListPage(0, 200, &list);
    // The label column is a sample text's width plus 10, shared by the rows so that their controls
    // line up. No section is open until the first beginSection.
    PreferencesPage page{this, list, nullptr, FontManager::Get()->TextWidth("GM Soundfont for MIDI Playback::") + 10};
    addCachingSection(page);
    addFileListSection(page);
    addUserInterfaceSection(page);
    addHelpersSection(page);
    // No beginSection follows to close the last section, so without this call its state would not
    // be applied.
    page.endSection();
    return root;
}
