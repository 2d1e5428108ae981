// FileTypesPage: the "File Types" page of the settings window: the user's file types as a
// tree (a type row with a row per verb), adding, duplicating and removing types and verbs,
// their editors in modal layers, verbs reordered by dragging, import and export as text.
// The page edits the content cache's types in place.
#pragma once

#include "app/SettingsFileDialog.h"
#include "ui/widgets/UIColorBox.h"

class ContentCache;
class FileActionsAndIcon;
class PlimoApp;
class UIButton;
class UIList;
class UIListItem;

// An element of the settings window, on its thread or under its lock. Its list is the
// application's open file-types list from construction, and whenever the page is in a
// window, until the page leaves its window.
class FileTypesPage : public UIColorBox {
public:
    explicit FileTypesPage(PlimoApp& app);
    ~FileTypesPage() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;

    UIList* List() const { return fList; }

    // The export file name proposed for a type's masks: the first mask without "*.", made
    // safe for a file name, in upper case, with ".txt" ("*.wav;*.aif" gives "WAV.txt").
    static PString ExportFileName(const char* masks);

private:
    void buildTopRow();
    void buildButtonRow();
    void fillRows(bool all);
    void updateButtons();
    void openRow(UIListItem* row, PRect anchor);
    void openEditor(UIElement* editor, PRect anchor, std::function<void()> closed);
    PRect rowAnchor(UIListItem* row) const;
    void sortRows();
    void selectAlone(UIListItem* row);
    void addFileType();
    void addVerb();
    void removeSelected();
    void showAll(bool all);
    void reorderVerbs(UIListItem* dragged);
    void importText();
    void exportText();
    void unregister();

    PlimoApp& fApp;
    ContentCache* fCache; // the application's
    UIList* fList = nullptr;
    UIButton* fAddVerbButton = nullptr;
    UIButton* fRemoveButton = nullptr;
    UIButton* fExportButton = nullptr;
    ElementAlive fAlive = NewElementAlive();
};
