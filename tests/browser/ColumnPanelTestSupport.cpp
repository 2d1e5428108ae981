// The column panel fixture and its searches.
#include "tests/browser/ColumnPanelTestSupport.h"

#include "ui/widgets/MenuFace.h"

// Puts a file list header in a test window and gives tests the means to add columns, lay out
// panels and find and operate the controls in them. The constructor builds window, root and header
// in that order, adds a head for each column already in the settings, and connects the callbacks
// that record into calls. The searches walk the element tree and return the first match or null.
ColumnPanelFixture::ColumnPanelFixture(FolderSettings* given) : settings(given != nullptr ? given : &ownSettings)
{
    LoadTestFonts();
    root = new UIElement(PRect(0, 0, 860, 600), "root", 0, 860, 860, 600, 600, 1, 0);
    window->SetRootElement(root, false, true, false);
    window->PlatformShow();
    header = new UIFileListHeader(settings);
    for (FileHeaders::FileHeader* column : settings->headers)
        header->AddHead(column->GetName().String(), column, -1);
    root->AddChild(header);
    header->SetFrame(PRect(0, 0, 860, 20));
    header->onColumnsChanged = [this](UIFileListHeader*) { calls.columnsChanged++; };
    header->onFilterChanged = [this](UIFileListHeader*) { calls.filterChanged++; };
    header->onSortChanged = [this](UIFileListHeader*, int32 index) { calls.sorted.push_back(index); };
    header->onVerticalZoom = [this](UIFileListHeader*, float zoom) { calls.zooms.push_back(zoom); };
}

// Members are destroyed after this body, so ownSettings and the column records in it still exist
// while the window is being deleted.
ColumnPanelFixture::~ColumnPanelFixture()
{
    delete window;
}

FileHeaders::FileHeader* ColumnPanelFixture::addColumn(uint8 kind, const char* tagName, uint16 tagType)
{
    // AddHeader may fill the record from the stored defaults. Overwriting it next gives each test
    // the same plain column, 120 wide, and keeps the pointer that the settings hold.
    FileHeaders::FileHeader* column = settings->headers.AddHeader(kind, tagName, tagType, false);
    *column = FileHeaders::FileHeader(kind, 0, 120, tagName, 0, 0, tagType);
    header->AddHead(column->GetName().String(), column, -1);
    return column;
}

UIFileListHeader::HeadInfo* ColumnPanelFixture::head(int32 index)
{
    // HeadAt gives a const reference, but PrepareHeadOptions is called with a mutable head. The
    // pointer refers to the header's own entry, not to a copy.
    return const_cast<UIFileListHeader::HeadInfo*>(&header->HeadAt(index));
}

UIElement* ColumnPanelFixture::place(UIElement* panel)
{
    root->AddChild(panel);
    // The header covers the top 20 pixels, so a panel from 30 to 590 stays clear of it and inside
    // the 600 pixel root.
    panel->MoveTo(PPoint(0, 30), false);
    panel->LayoutAtSize(860, 560);
    return panel;
}

std::vector<std::string> ColumnPanelFixture::headNames() const
{
    std::vector<std::string> names;
    for (int32 i = 0; i < header->CountHeads(); i++)
        names.push_back(header->HeadAt(i).name.String());
    return names;
}

UIButton* FindButton(UIElement* panel, const char* label)
{
    for (UIButton* button : AllOf<UIButton>(panel)) {
        if (std::string(button->Label()) == label)
            return button;
    }
    return nullptr;
}

UILabelGroup* FindRow(UIElement* panel, const char* label)
{
    for (UILabelGroup* row : AllOf<UILabelGroup>(panel)) {
        if (std::string(row->Label()) == label)
            return row;
    }
    return nullptr;
}

std::vector<std::string> RowLabels(UIElement* panel)
{
    std::vector<std::string> labels;
    for (UILabelGroup* row : AllOf<UILabelGroup>(panel))
        labels.push_back(row->Label());
    return labels;
}

std::vector<UITextControl*> TextFields(UIElement* panel)
{
    return AllOf<UITextControl>(panel);
}

std::vector<UIMenuField*> PopUps(UIElement* panel)
{
    std::vector<UIMenuField*> fields;
    // The pop-ups of choice controllers are theirs; these are the panel's own.
    for (UIMenuField* field : AllOf<UIMenuField>(panel)) {
        if (dynamic_cast<UIChoiceController*>(field->Parent()) == nullptr)
            fields.push_back(field);
    }
    return fields;
}

std::vector<std::pair<std::string, int>> ChoicesOf(UIUniversalControllerT<unsigned char>* controller)
{
    std::vector<std::pair<std::string, int>> choices;
    for (int32 i = 0; i < controller->CountChoices(); i++)
        choices.emplace_back(controller->ChoiceAt(i)->text.String(), controller->ChoiceAt(i)->value);
    return choices;
}

void TypeInto(UITextControl* field, const char* text)
{
    field->SetText(text);
    // Setting the text is not enough for the panel to see an edit; this sends the change that ends
    // it.
    field->NotifyChanged();
}

void Toggle(UIButton* box)
{
    // The value must flip before Invoke, so that the box's handler sees the new state.
    box->SetValue(box->Value() != 0 ? 0 : 1);
    box->Invoke();
}

void Choose(ChoosingWindow* window, UIMenuField* popUp, int32 index)
{
    // The answer has to be set before the press, because the press opens the menu and takes it. An
    // index of -1 picks nothing, which lets a test look at the items alone.
    window->ChooseIndex(index);
    const PRect face = MenuFaceRect(*popUp);
    popUp->MouseDown(PPoint((face.left + face.right) / 2, (face.top + face.bottom) / 2), 1, 1, 0);
}
