// UIUniversalController: the choice controller for 32-bit integer values, a sibling of
// UIUniversalControllerT<int> with lookups between choice texts and values, a choice list
// read from one string, a way to empty the choices, a pop-up label setter, a listened data
// item, a constructor from a described data item and an after-setup handler.
#pragma once

#include <functional>
#include <vector>

#include "core/DataItem.h"
#include "ui/values/UIChoiceController.h"
#include "ui/values/UIValueInfo.h"

// A data item described for settings pages: its help text and (value, text) entries.
struct DescribedDataItem {
    struct Entry {
        int32 value = 0;
        PString text;
    };
    DescribedDataItem() = default;
    explicit DescribedDataItem(const DataItem& value) : item(value) {}

    DataItem item;
    PString helpText;
    std::vector<Entry> entries;
};

// Belongs to its window's threads like every element.
class UIUniversalController : public UIChoiceController {
public:
    using ChangeHandler = std::function<void(UIUniversalController*, bool)>;
    using SetupHandler = std::function<void(UIUniversalController*)>;

    UIUniversalController(int32 mode, uint32 flags);
    // Mode 1 over the item's entries; "No" and "Yes" as its only entries make a check box
    // beside the label unless the flags ask for the check box carrying the label. The
    // described item is not owned and must outlive the controller.
    UIUniversalController(DescribedDataItem& described, uint32 flags);
    ~UIUniversalController() override;

    UIUniversalController* AddChoice(const char* text, int32 value);
    // "text|value|text|value...": values with base prefixes ("0x", a leading 0); a text
    // without a following "|" ends the reading.
    UIUniversalController* AddChoices(const char* list);
    // The elements follow at the next setup; picks of choices that are gone do nothing.
    UIUniversalController* RemoveAllChoices();
    int32 CountChoices() const override { return fChoices.Count(); }
    UIValueInfo<int32>* ChoiceAt(int32 index) const { return fChoices.At(index); }
    // Null when no choice has the value.
    const char* CurrentChoiceText() const;
    const char* ChoiceText(int32 value) const;
    // -1 when no choice has the text.
    int32 ChoiceValue(const char* text) const;
    int32 ChoiceValue(const PString& text) const { return ChoiceValue(text.String()); }

    // Copies the variable's value into the own copy and updates the elements.
    void BindInt32(int32* variable);
    // Listens to the item (not owned; it must outlive the controller): a change of it
    // updates the elements.
    void BindDataItem(DataItem* item);
    void SetChangeHandler(ChangeHandler handler) { fChangeHandler = std::move(handler); }
    void SetAfterSetupHandler(SetupHandler handler) { fAfterSetupHandler = std::move(handler); }
    // With the pop-up on show at once; before the first setup at the first update.
    void SetPopUpLabel(const char* text);

    int32 Value() const;
    // The owner's setter: tells no change handler.
    void SetValue(int32 value);
    // The setter of the user's pick: tells the change handler, then updates the elements
    // unless the handler took the controller out of its window.
    void SetValueAndNotify(int32 value);

    void FontSizeChanged() override;

protected:
    const PString& choiceText(int32 index) const override { return fChoices.At(index)->text; }
    const void* choiceRecord(int32 index) const override { return fChoices.At(index); }
    int32 indexOfRecord(const void* record) const override { return fChoices.IndexOf(record); }
    bool isChoiceOn(int32 index) const override { return fChoices.IsOn(fMode, Value(), index); }
    bool isCheckBoxOn() const override { return fChoices.CheckBoxOn(Value()); }
    void pickButton(int32 index, bool on) override;
    void pickCheckBox(bool on) override;
    void pickMenuItem(int32 index, bool marked) override;
    void afterSetup() override;

private:
    static void listenedChanged(DataItem* item, uint64 self);

    ChoiceList<int32> fChoices;
    int32 fValue = 0;
    int32* fValuePointer = nullptr;    // not owned
    DataItem* fListenedItem = nullptr; // not owned
    DataItem* fDataItem = nullptr;     // not owned
    ChangeHandler fChangeHandler;
    SetupHandler fAfterSetupHandler;
};
