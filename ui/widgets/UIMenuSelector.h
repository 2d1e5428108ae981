// UIMenuSelector: a button whose label is its caption, a colon and a value, picked from a
// table of named entries (notes, scale degrees, named integers or floats) through a menu,
// step arrows, the mouse wheel or typing; or from a plain menu of its own.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "ui/widgets/UIButton.h"

class UIPopUp;
class UIMenuItem;
class UIMenuSelector;

using UIMenuSelectorCallback = void (*)(UIMenuSelector* selector, int32 value);
using UIMenuSelectorHandler = std::function<void(UIMenuSelector*)>;

// The element's threads, as every button: MouseDown and MouseUp arrive on the window's
// mouse job thread, which waits inside menus, the arrow repeat and typing; the value and
// label change under the window lock; handlers, callback and message run after it.
class UIMenuSelector : public UIButton {
public:
    enum : uint32 {
        SELECTOR_STEP_ARROWS = 0x2,
        SELECTOR_PRESS_DOES_NOTHING = 0x4,
        SELECTOR_PRESS_OPENS_ENTRIES = 0x8,
        SELECTOR_ONLY_LEFT_BUTTON = 0x10,
        SELECTOR_DOUBLE_CLICK_TYPES = 0x40,
        SELECTOR_FULL_WIDTH_FACE = 0x80,
        SELECTOR_ENTRIES_UPWARDS = 0x100,
        SELECTOR_VALUE_FORMAT = 0x200,
    };
    enum Kind : int32 {
        kPlainMenu = 0,
        kInteger = 1,
        kFloat = 2,
        kIntegerEntries = 3,
        kFloatEntries = 4,
    };
    static constexpr int32 kMaxEntries = 128;
    static constexpr int32 kMaxText = 127;
    // Note-name spellings.
    static constexpr int32 kSharpsAndFlats = 0;
    static constexpr int32 kSharps = 1;
    static constexpr int32 kFlats = 2;

    struct Entry {
        PString name;    // "-": separator; a leading "-": disabled, the rest shown
        PString display; // empty: the name
        int32 intValue = 0;
        float floatValue = 0;
    };

    // Captions are cut to 127 bytes (null: ""); a null menu makes an empty one.
    UIMenuSelector(const char* caption, const char* valueCaption, UIPopUp* menu, uint32 flags,
        UIMenuSelectorCallback callback);
    UIMenuSelector(const char* caption, const char* valueCaption, UIPopUp* menu, uint32 flags,
        UIMenuSelectorHandler changeHandler);
    ~UIMenuSelector() override;

    const char* Caption() const { return fCaption.String(); }
    // A null value caption is the caption. A value caption used as a number format (flag
    // 0x200) that holds anything but integer conversions falls back to a plain format.
    void SetCaption(const char* caption, const char* valueCaption);
    void SetText(const char* text);
    int32 Index() const { return fIndex; }
    void SetIndex(int32 index);

    // Kinds 1 and 2 and their limits (the value's own kind is set by these).
    void SetIntRange(int32 minimum, int32 maximum, int32 step, bool showSign);
    // format: one floating-point conversion, else "%.2f".
    void SetFloatRange(float minimum, float maximum, float step, const char* format,
        bool roundToInteger);
    int32 Kind() const { return fKind; }

    // Table fillers: false when the table is full (128 entries); names are cut to 127
    // bytes. The fillers of notes and numerals order the entries upwards.
    bool AddIntEntry(const char* name, int32 value);
    bool AddFloatEntry(const char* name, float value);
    bool AddFloatChoice(const char* name, float value);
    bool AddIntChoice(const char* name, int32 value, const char* display);
    void SetNoteRange(int32 from, int32 to, int32 ignored, int32 spelling);
    void AddPitchClasses(int32 spelling);
    void AddRomanNumerals();
    void AddRomanNumeralsByIndex();
    void AddRomanNumeralsWithFlats(int32 count);
    void ClearEntries();
    int32 CountEntries() const { return int32(fEntries.size()); }
    const Entry& EntryAt(int32 index) const { return fEntries[size_t(index)]; }
    int32 Current() const { return fCurrent; }
    static PString NoteName(int32 note, int32 spelling);

    // Values.
    int32 IntValue() const;
    float FloatValue() const;
    int32 CurrentEntryInt() const;
    float CurrentEntryFloat() const;
    void SetIntValue(int32 value);
    void SetFloatValue(float value);
    void SelectNearestInt(int32 value);
    void SelectNearestFloat(float value);
    int32 IndexOfInt(int32 value) const;
    int32 IndexOfFloat(float value) const;
    void Increment();
    void Decrement();

    void SetCallback(UIMenuSelectorCallback callback) { fCallback = callback; }
    UIMenuSelectorCallback Callback() const { return fCallback; }
    void SetChangeHandler(UIMenuSelectorHandler handler) { fChangeHandler = std::move(handler); }
    UIPopUp* Menu() const { return fMenu.get(); }
    uint32 SelectorFlags() const { return fSelectorFlags; }
    // The face rectangle in window coordinates.
    PRect FaceRect() const;

    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseUp(PPoint point) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;

private:
    void init(const char* caption, const char* valueCaption, UIPopUp* menu, uint32 flags);
    bool addEntry(const char* name, const char* display, int32 intValue, float floatValue);
    void fillerAdded();
    void setLabelText(const PString& text);
    PString entryText(int32 index) const;
    void labelFromEntry();
    PString withCaption(const PString& caption, const char* text) const;
    PString withoutCaption(const char* label) const;
    int32 nearestInt(int32 value) const;
    int32 nearestFloat(float value) const;
    void stepEntry(bool forward);
    void notify(int32 argument, int64 callbackDelay);
    void stepWithArrows(PPoint point, PRect face);
    void typeValue();
    void openEntryMenu(PRect face);
    void rebuildEntryMenu();
    void openPlainMenu(PRect face);
    PPoint menuPoint(PRect face, UIMenuItem* shown) const;

    int32 fIndex = 0;
    PString fCaption;
    PString fValueCaption;
    PString fPlainLabel; // the label as shown, without markup escapes
    bool fLabelsPrepared = false;
    int32 fKind = kPlainMenu;
    int32 fIntMin = 0, fIntMax = 1, fIntStep = 1, fIntValue = 0;
    bool fShowSign = false;
    float fFloatMin = 0, fFloatMax = 1, fFloatStep = 1, fFloatValue = 0;
    PString fFloatFormat;
    bool fRoundToInteger = false;
    std::vector<Entry> fEntries;
    int32 fCurrent = 0;
    std::unique_ptr<UIPopUp> fMenu;
    uint32 fSelectorFlags = 0;
    bool fMenuDirty = true;
    UIMenuSelectorCallback fCallback = nullptr;
    UIMenuSelectorHandler fChangeHandler;
};
