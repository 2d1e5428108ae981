// PlimoEditor: what a tab shows of its entries' extracted tags asks for their extraction.
// The rows ask as the list first shows them (with the rows around them), for what the
// columns show; a sort or filter by extracted tags asks for every entry, behind the rows
// on show. Nothing else is extracted, so a folder whose columns show no extracted tags
// costs its reader nothing.
#include "editor/PlimoEditor.h"

#include "browser/UIFileListItem.h"
#include "files/FileHeaders.h"
#include "files/FolderSizeReader.h"
#include "ui/widgets/UIList.h"

void PlimoEditor::requestTagsOfRows(TabSet::TabInfo* tab, const std::vector<UIFileListItem*>& rows)
{
    if (tab == nullptr || tab->folderSizeReader == nullptr)
        return;
    const FileHeaders::ExtractedTags needed = tab->folderSettings.headers.ShownExtractedTags();
    if (!needed.Any())
        return;
    for (UIFileListItem* row : rows) {
        if (FileInfo* entry = row->Entry())
            RequestEntryTags(*tab->folderSizeReader, *entry, needed.metadata, needed.content, false);
    }
}

namespace {

// The rows the list has shown, with those around them (rows still pending have shown
// nothing).
std::vector<UIFileListItem*> shownRows(UIList* list)
{
    std::vector<UIFileListItem*> shown;
    for (int32 i = 0; i < list->CountMadeItems(); i++) {
        auto* row = dynamic_cast<UIFileListItem*>(list->ItemAt(i));
        if (row != nullptr && row->TagsAsked())
            shown.push_back(row);
    }
    return shown;
}

} // namespace

void PlimoEditor::RequestShownTags(TabSet::TabInfo* tab)
{
    if (tab == nullptr || tab->fileList == nullptr
        || !tab->folderSettings.headers.ShownExtractedTags().Any())
        return;
    requestTagsOfRows(tab, shownRows(tab->fileList));
}

void PlimoEditor::RequestMetadataOfShownRows(TabSet::TabInfo* tab)
{
    if (tab == nullptr || tab->fileList == nullptr || tab->folderSizeReader == nullptr)
        return;
    for (UIFileListItem* row : shownRows(tab->fileList)) {
        if (FileInfo* entry = row->Entry())
            RequestEntryTags(*tab->folderSizeReader, *entry, true, false, false);
    }
}

void PlimoEditor::RequestOrderingTags(TabSet::TabInfo* tab)
{
    if (tab == nullptr || tab->folderSizeReader == nullptr)
        return;
    const FileHeaders::ExtractedTags needed = tab->folderSettings.headers.OrderingExtractedTags();
    if (!needed.Any())
        return;
    for (FileInfo& entry : tab->listing)
        RequestEntryTags(*tab->folderSizeReader, entry, needed.metadata, needed.content, true);
}
