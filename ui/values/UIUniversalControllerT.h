// UIUniversalControllerT<T>: the choice controller of settings pages and option panels for
// a value of type T (integers, double, or a one-byte enumeration): a label and buttons, a
// pop-up or a check box showing the choices, in one of three modes. The value lives in up
// to four places: a data item written first, a listened data item, an outside variable,
// and the own copy.
#pragma once

#include <functional>
#include <type_traits>

#include "core/DataItem.h"
#include "ui/values/ChoiceItemValues.h"
#include "ui/values/UIChoiceController.h"
#include "ui/values/UIValueInfo.h"
#include "ui/window/UIWindowBase.h"

// Belongs to its window's threads like every element: owners call it where element code
// runs, holding the window lock as needed.
template <class T> class UIUniversalControllerT : public UIChoiceController {
public:
    using ChangeHandler = std::function<void(UIUniversalControllerT*, bool)>;

    UIUniversalControllerT(int32 mode, uint32 flags) : UIChoiceController(mode, flags, true) {}
    ~UIUniversalControllerT() override
    {
        if (fListenedItem != nullptr)
            fListenedItem->RemoveListener(listenedChanged, uint64(uintptr_t(this)));
    }

    // Appends a choice (its flag off); calls chain. The elements follow at the next setup.
    UIUniversalControllerT* AddChoice(const char* text, T value)
    {
        fChoices.Add(text, value);
        choicesChanged();
        return this;
    }
    UIUniversalControllerT* AddChoice(const PString& text, T value) { return AddChoice(text.String(), value); }
    int32 CountChoices() const override { return fChoices.Count(); }
    UIValueInfo<T>* ChoiceAt(int32 index) const { return fChoices.At(index); }

    // Copies the variable's value into the own copy and updates the elements.
    void BindValue(T* variable)
    {
        fValuePointer = variable;
        if (variable != nullptr)
            fValue = *variable;
        UpdateChoiceButtons();
    }
    // Written first and read first. Not owned.
    void SetDataItem(DataItem* item) { fDataItem = item; }
    // Listened to: a change of the item updates the elements. Not owned; it must outlive
    // the controller or be unbound with null.
    void BindDataItem(DataItem* item)
    {
        if (fListenedItem != nullptr)
            fListenedItem->RemoveListener(listenedChanged, uint64(uintptr_t(this)));
        fListenedItem = item;
        if (item != nullptr)
            item->AddListener(listenedChanged, uint64(uintptr_t(this)));
    }
    void SetChangeHandler(ChangeHandler handler) { fChangeHandler = std::move(handler); }

    T Value() const
    {
        if (fDataItem != nullptr)
            return readItem(*fDataItem, false);
        if (fListenedItem != nullptr)
            return readItem(*fListenedItem, true);
        if (fValuePointer != nullptr)
            return *fValuePointer;
        return fValue;
    }

    // The owner's setter: tells no change handler.
    void SetValueSilently(T value)
    {
        if (fDataItem != nullptr)
            writeItem(*fDataItem, value);
        if (fListenedItem != nullptr && ChoiceTraits<T>::kAssignsListened) {
            writeItem(*fListenedItem, value);
            return;
        }
        if (fValuePointer != nullptr)
            *fValuePointer = value;
        fValue = value;
        UpdateChoiceButtons();
    }

    // The setter of the user's pick: tells the change handler once, then updates the
    // elements unless the handler took the controller out of its window.
    void SetValue(T value)
    {
        if (fDataItem != nullptr)
            writeItem(*fDataItem, value);
        if (fListenedItem != nullptr && ChoiceTraits<T>::kAssignsListened)
            writeItem(*fListenedItem, value);
        if (fValuePointer != nullptr)
            *fValuePointer = value;
        fValue = value;
        UIWindowBase* window = Window();
        if (fChangeHandler) {
            fChangeHandler(this, false);
            if (window != nullptr && !window->HasElement(this))
                return;
        }
        UpdateChoiceButtons();
    }

protected:
    const PString& choiceText(int32 index) const override { return fChoices.At(index)->text; }
    const void* choiceRecord(int32 index) const override { return fChoices.At(index); }
    int32 indexOfRecord(const void* record) const override { return fChoices.IndexOf(record); }
    bool isChoiceOn(int32 index) const override { return fChoices.IsOn(fMode, Value(), index); }
    bool isCheckBoxOn() const override { return fChoices.CheckBoxOn(Value()); }

    void pickButton(int32 index, bool on) override
    {
        UIValueInfo<T>* choice = fChoices.At(index);
        if (fMode == MODE_FLAGS)
            choice->flag = on;
        else if (fMode == MODE_MASK)
            maskPick(fChoices.WithBits(Value(), index, on ? 1 : 0));
        else
            SetValue(!on && fChoices.Count() == 1 ? T(0) : choice->value);
    }
    void pickCheckBox(bool on) override
    {
        if (fChoices.Count() == 1)
            fChoices.At(0)->flag = on;
        else
            SetValue(fChoices.At(on ? 1 : 0)->value);
    }
    void pickMenuItem(int32 index, bool marked) override
    {
        if (fMode == MODE_FLAGS)
            fChoices.At(index)->flag = marked;
        else if (fMode == MODE_MASK)
            maskPick(fChoices.WithBits(Value(), index, -1));
        else
            SetValue(fChoices.At(index)->value);
    }

private:
    // Types that take no part in masks mark nothing and change nothing in mode 3: the
    // button the user toggled goes back.
    void maskPick(T value)
    {
        if constexpr (ChoiceTraits<T>::kMask) {
            SetValue(value);
        } else {
            (void)value;
            UpdateChoiceButtons();
        }
    }

    // A listened item holds an integer whatever T is.
    static T readItem(const DataItem& item, bool listened)
    {
        if constexpr (std::is_floating_point_v<T>)
            return listened ? T(ReadItemInteger<int>(item, 4)) : T(item.DoubleValue());
        else if constexpr (std::is_enum_v<T>)
            return T(ReadItemInteger<std::underlying_type_t<T>>(item, int32(sizeof(T))));
        else
            return T(ReadItemInteger<T>(item, int32(sizeof(T))));
    }
    // Up to 32 bits through the 32-bit setter, long long through the 64-bit one, double
    // through the double one; an item narrower than that at its own width.
    static void writeItem(DataItem& item, T value)
    {
        if constexpr (std::is_floating_point_v<T>)
            item.SetDouble(double(value));
        else
            WriteItemInteger(item, int64(value), sizeof(T) > 4 ? 8 : 4);
    }
    static void listenedChanged(DataItem*, uint64 self)
    {
        reinterpret_cast<UIUniversalControllerT*>(uintptr_t(self))->UpdateChoiceButtons();
    }

    ChoiceList<T> fChoices;
    T fValue{};
    T* fValuePointer = nullptr;       // not owned
    DataItem* fListenedItem = nullptr; // not owned
    DataItem* fDataItem = nullptr;     // not owned
    ChangeHandler fChangeHandler;
};

// A controller for int with the check box carrying the label: "No" (0) and "Yes" (1).
UIUniversalControllerT<int>* CreateYesNoController(const char* label, const char* helpText);

extern template class UIUniversalControllerT<int>;
// The tag types of the add-tag layer: type words of 16 bits.
extern template class UIUniversalControllerT<unsigned short>;
