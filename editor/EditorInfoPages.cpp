// The information panel's pages after "General": their common parts (the list page frame,
// tag labels, the eye buttons and the column change behind them) and the Metadata page.
#include "editor/EditorInfoPages.h"

#include <algorithm>

#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "files/FileHeaders.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UITabView.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kInfoListOptions = 0x80002;
constexpr uint32 kWindowBackground = 0xf00000;
constexpr uint32 kEyeHoverColor = 0xa30000;
constexpr float kPageMargin = 16;

} // namespace

// The list handed back through the pointer already sits inside the returned page, so the caller
// only adds rows to it and passes on the page alone.
UIElement* NewInfoListPage(const char* scrollerName, UIList** list)
{
    auto* page = new UIElement(2, "infopage", 1, 1);
    page->SetMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    *list = new UIList(kInfoListOptions);
    (*list)->SetSpacing(-1, -1, 0);
    auto* scroller = new UIScrollGroup(2, scrollerName, 0, 2, *list);
    scroller->SetLayoutRule(UI_SET_MINW, 320);
    scroller->SetLayoutRule(UI_SET_MINH, 240);
    scroller->SetBackgroundColor(kWindowBackground);
    if (UIScrollbar* bar = scroller->ScrollBar(true)) {
        bar->SetMetrics(23, 0, 0);
        bar->SetOptions(0);
    }
    page->AddChild(scroller);
    return page;
}

void RedrawPageAndRows(UIElement* pageElement, const std::weak_ptr<EditorLiveness>& liveness, TabSet::TabInfo* tab)
{
    if (UIWindowBase* window = pageElement->Window())
        window->Update();
    // The rows belong to the editor's window, not the page's, so their redraw is posted. The tab
    // may be closed before it runs, hence HasTab before the pointer is followed.
    PostToEditor(liveness, [tab](PlimoEditor& editor) {
        UIWindowLocker locker(editor.Window(), false);
        if (editor.HasTab(tab) && tab->fileList != nullptr)
            tab->fileList->Invalidate();
    });
}

// Null when the panel has no cache and there is no entry, or the entry has none; callers must test
// for it.
FileCache* OneItemFileCache(const PlimoEditor::InfoPanelPages& source)
{
    if (source.fileCache != nullptr)
        return source.fileCache;
    return source.entry != nullptr ? source.entry->file_cache : nullptr;
}

// Measures the escaped text, the same form TagRowLabel shows, so that the column fits what is
// drawn.
float TagNameWidth(const char* name)
{
    return FontManager::Get()->TextWidth(RichText::Escape(name).String());
}

float TagLabelWidth(float widestName)
{
    // The row's label ends in ":" alone, so the two spaces measured here remain as a gap before
    // the value. A widest name of 80 with " : " taking 9 gives a column of 89.
    return widestName + FontManager::Get()->TextWidth(" : ");
}

PString TagRowLabel(const char* name)
{
    PString label = RichText::Escape(name);
    label.Append(":");
    return label;
}

// Asking for the state the header already has returns early, without a redraw or a call of the
// columns-changed handler, so a repeated press adds no second column.
void ShowTagColumn(TabSet::TabInfo* tab, const PString& name, uint16 type, bool show)
{
    UIFileListHeader* header = tab->columnHeader;
    if (header == nullptr || header->Settings() == nullptr)
        return;
    {
        UIWindowLocker locker(header->Window());
        FileHeaders& columns = header->Settings()->headers;
        if (show) {
            if (header->HasHead(name.String()))
                return;
            // The name alone picks the built-in column; the tag's type is then ignored.
            const bool content = name.Equals("Content");
            FileHeaders::FileHeader* column = content
                ? columns.AddHeader(FileHeaders::kContent, nullptr, 0, false)
                : columns.AddHeader(FileHeaders::kCustomTag, name.String(), type, false);
            header->AddHead(column->GetName().String(), column, -1);
        } else {
            FileHeaders::FileHeader* column = header->FindHeader(name.String());
            if (column == nullptr)
                return;
            // The head was added with a pointer to this column, so it is taken out of the header
            // before the column itself is removed from the settings.
            header->RemoveHeadByName(name.String());
            columns.RemoveHeader(column);
        }
        header->Invalidate();
        // Still under the lock: the tab and its header may be closed as soon as it goes.
        if (header->onColumnsChanged)
            header->onColumnsChanged(header);
    }
}

bool HeaderShows(const TabSet::TabInfo* tab, const char* name)
{
    return tab->columnHeader != nullptr && tab->columnHeader->HasHead(name);
}

UIButton* NewHeaderEyeButton(const std::weak_ptr<EditorLiveness>& liveness, TabSet::TabInfo* tab,
    const FileCache::FileTagInfo* tag, const char* help, bool shown)
{
    // Name and type are copied because the button can be pressed long after this call; the handler
    // keeps no pointer to the tag.
    const PString name(tag->name);
    const uint16 type = tag->type;
    auto pressed = [liveness, tab, name, type](UIButton* eye) {
        // Read at the press and passed on by value, so the posted call does not need the button,
        // which may be gone by then.
        const bool show = eye->Value() != 0;
        PostToEditor(liveness, [tab, name, type, show](PlimoEditor& owner) {
            UIWindowLocker locker(owner.Window(), false);
            if (owner.HasTab(tab))
                ShowTagColumn(tab, name, type, show);
        });
    };
    auto* eye = new UIButton("Display in header", pressed);
    // The icon follows the font: the line height is cut to a whole number, then reduced by one, so
    // 18.6 gives 17.
    const int32 size = int32(FontManager::Get()->LineHeight(nullptr, nullptr)) - 1;
    eye->SetIconButton('eye_', 'eye_', false, help, size, 1.0f, 0, 0);
    eye->SetRoundHighlight(kEyeHoverColor, -1, false);
    eye->SetValue(shown ? 1 : 0);
    return eye;
}

UIElement* PrepareMetadataPage(PlimoEditor& editor, const PlimoEditor::InfoPanelPages& source)
{
    // Null means no Metadata tab at all, for several items, a network share or a special entry.
    // One item without a file cache still gets the page, with an empty list.
    const bool oneItem = source.selection != nullptr && source.selection->Count() == 1;
    if (!oneItem || source.networkShare || source.specialEntry)
        return nullptr;
    UIList* list = nullptr;
    UIElement* page = NewInfoListPage("metascroller", &list);
    FileCache* file = OneItemFileCache(source);
    if (file == nullptr)
        return page;

    TList<FileCache::FileTagInfo*> tags;
    float widest = 0;
    {
        // A separate pass before any row is built, because all rows share one label width and the
        // widest name is known only at the end. The mutex covers the walk over the extracted tags.
        PMutexLocker locker(FileCache::TagMutex());
        for (int32 i = 0; i < file->CountExtractedTags(); i++) {
            FileCache::FileTagInfo* tag = file->ExtractedTagAt(i);
            tags.Add(tag);
            widest = std::max(widest, TagNameWidth(tag->name));
        }
    }
    const float labelWidth = TagLabelWidth(widest);
    // A tab without a column header falls back to format 0 for dates and sizes.
    const uint8 dateFormat = source.tab->columnHeader != nullptr ? source.tab->columnHeader->DateFormat() : 0;
    const uint8 sizeFormat = source.tab->columnHeader != nullptr ? source.tab->columnHeader->SizeFormat() : 0;
    for (FileCache::FileTagInfo* tag : tags) {
        UIElement* value = PlimoEditor::PrepareTagEditor(tag, false, dateFormat, sizeFormat, false, nullptr);
        auto* row = new UIElement(1, "metarow", 0, 0);
        // The eye's first state is read from the header here, while the page is built; later
        // presses go through the posted column change.
        row->AddChild(NewHeaderEyeButton(editor.Liveness(), source.tab, tag,
            "Press to show/hide metadata in the header.\n", HeaderShows(source.tab, tag->name)));
        row->AddChild(new UILabelGroup(TagRowLabel(tag->name).String(), labelWidth, value, 0, nullptr,
            UILabelGroup::kLabelColor));
        list->AddElementItem(row);
    }
    return page;
}

void AddInfoPages(PlimoEditor* editor, const PlimoEditor::InfoPanelPages& pages)
{
    // The order of these calls is the order of the tabs, and a page that comes back null leaves no
    // empty tab behind.
    if (UIElement* metadata = PrepareMetadataPage(*editor, pages))
        pages.tabView->AddTab("Metadata", metadata);
    if (UIElement* tags = PrepareTagsPage(*editor, pages))
        pages.tabView->AddTab("Tags", tags);
    if (UIElement* icon = PrepareIconPage(*editor, pages))
        pages.tabView->AddTab("Icon", icon);
}
