// UIValueInfo: one choice of a universal controller, and the rules by which a controller's
// choices act on its value in each mode: one value among them (1), an on/off flag per
// choice (2), or bits of a mask (3).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"

template <class T> struct UIValueInfo {
    bool flag = false; // the on/off state in mode 2 and of a single-choice check box
    PString text;
    T value{};
};

// What a value type allows. Enumerations and doubles take no part in masks, and only
// integer types are assigned to a listened data item.
template <class T> struct ChoiceTraits {
    static constexpr bool kMask = std::is_integral_v<T>;
    static constexpr bool kAssignsListened = std::is_integral_v<T>;
};

// Mask bits of a value: long long takes part with its low 32 bits, widened with their sign.
template <class T> int64 ChoiceMaskBits(T value)
{
    if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, long>)
        return int64(int32(uint32(uint64(value))));
    else
        return int64(value);
}

template <class T> bool ChoiceValuesEqual(T a, T b)
{
    if constexpr (std::is_floating_point_v<T>)
        return !(a < b) && !(a > b);
    else
        return a == b;
}

// The choices of a controller, owned; each record keeps its address while it is held,
// since buttons and menu items point to it.
template <class T> class ChoiceList {
public:
    int32 Count() const { return int32(fChoices.size()); }
    UIValueInfo<T>* At(int32 index) const
    {
        return index >= 0 && index < Count() ? fChoices[size_t(index)].get() : nullptr;
    }
    // -1 for a record that is no longer among the choices.
    int32 IndexOf(const void* record) const
    {
        for (int32 i = 0; i < Count(); i++) {
            if (fChoices[size_t(i)].get() == record)
                return i;
        }
        return -1;
    }
    void Add(const char* text, T value)
    {
        auto choice = std::make_unique<UIValueInfo<T>>();
        choice->text.SetTo(text != nullptr ? text : "");
        choice->value = value;
        fChoices.push_back(std::move(choice));
    }
    void Clear() { fChoices.clear(); }

    // Whether choice index shows as on for the value in the mode.
    bool IsOn(int32 mode, T value, int32 index) const
    {
        const UIValueInfo<T>* choice = At(index);
        if (choice == nullptr)
            return false;
        if (mode == 2)
            return choice->flag;
        if (mode == 3) {
            if constexpr (ChoiceTraits<T>::kMask)
                return (ChoiceMaskBits(value) & ChoiceMaskBits(choice->value)) != 0;
            else
                return false;
        }
        return ChoiceValuesEqual(value, choice->value);
    }

    // One choice: on when the value equals its flag taken as 0 or 1; two: when the value
    // differs from the first choice's.
    bool CheckBoxOn(T value) const
    {
        if (Count() == 1)
            return ChoiceValuesEqual(value, T(fChoices[0]->flag ? 1 : 0));
        if (Count() == 2)
            return !ChoiceValuesEqual(value, fChoices[0]->value);
        return false;
    }

    // The value with choice index's bits set (1), cleared (0) or toggled (-1); unchanged
    // for types that take no part in masks.
    T WithBits(T value, int32 index, int32 operation) const
    {
        if constexpr (ChoiceTraits<T>::kMask) {
            const int64 bits = ChoiceMaskBits(At(index)->value);
            int64 current = ChoiceMaskBits(value);
            current = operation > 0 ? (current | bits) : operation == 0 ? (current & ~bits) : (current ^ bits);
            return T(current);
        } else {
            (void)index;
            (void)operation;
            return value;
        }
    }

private:
    std::vector<std::unique_ptr<UIValueInfo<T>>> fChoices;
};
