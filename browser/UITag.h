// UITag: the value of one tag of the row's file in a custom tag column: a formatted text
// with an optional bar relative to the folder's range of that tag, or five stars for a
// rating and a check box for an on/off tag. A click, the wheel or the text editor changes
// the value of the row's file or, with Alt, of the selected files of the list; the value
// goes into the file cache and, where an extractor has a metadata writer, into the file.
#pragma once

#include <memory>

#include "browser/UIFileListCell.h"
#include "files/FileCache.h"

class PBitmap;
class UIWindowBase;

// Belongs to its window's threads like every cell: drawing and attaching under the window
// lock, presses on the mouse job thread, which take the lock around what they change. The
// text editor's end and the write it posts to the window's looper reach the cell only
// through a record that the cell clears under the window lock when it leaves its window.
class UITag : public UIFileListCell {
public:
    UITag();
    ~UITag() override;

    void UpdateText();
    void UpdateBar();
    // The value for the row's file and, with allSelected, for the selected files of the
    // list (every file when nothing is selected). The caller holds no window lock.
    void WriteIntegerValue(int64 value, bool allSelected);
    void WriteFloatValue(double value, bool allSelected);
    void WriteStringValue(const char* text, bool allSelected);

    bool IsStarKind() const { return fStarKind; }
    const PString& ShownText() const { return fText; }
    // The bar's length as a part of the longest, or kNoBar.
    float BarRatio() const { return fBarRatio; }
    static constexpr float kNoBar = -2;

    void AttachedToParent() override;
    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void HelpTextAt(PPoint point) override;

private:
    // Cleared under the window lock when the cell leaves its window or is deleted.
    struct AliveRecord {
        UITag* cell = nullptr; // not owned
    };
    // What a shown value was made from; a change of any part makes the text again.
    struct Shown {
        int64 integer = 0;
        double real = 0;
        int64 maxInteger = 0, minInteger = 0;
        double maxReal = 0, minReal = 0;
        uint8 sizeFormat = 0, dateFormat = 0, visualization = 0;
        int8 useCommas = 0, displayBytesUnit = 0;
        bool operator==(const Shown&) const = default;
    };

    FileCache::FileTagInfo* lookUpTag();
    FileCache::FileTagInfo* findOrAddTag();
    // Brings the text and the bar in line with the tag and the column; true when they
    // changed.
    bool refreshValue();
    Shown currentValue() const;
    void drawStars(PBitmap& bitmap);
    void drawValue(PBitmap& bitmap);
    int64 starValueAt(PPoint point, uint32 buttons) const;
    float starsLeft(float side) const;
    void editText(bool allSelected);
    // Reads the edited text as the tag's type reads values and writes it.
    void writeText(const PString& text, bool allSelected);
    // Writes through write(cache, tag, writerUsed) into the tag of the row's file and of
    // the other target rows; one error notification lists every failed file.
    template <class Write>
    void writeValue(Write write, bool allSelected, bool invalidateRows);
    void passToRow(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);

    FileCache::FileTagInfo* fTag = nullptr; // not owned: the tag of the entry's file cache
    bool fStarKind = false;
    int64 fShownStars = -1;
    Shown fShown;
    bool fPrepared = false;
    PString fText;
    float fBarRatio = kNoBar;
    float fLaidOutWidth = -1;
    int32 fTextWidth = 0;
    int32 fTextHeight = 0;
    float fIconSize = -1;
    PBitmap* fIcons[2] = {nullptr, nullptr}; // owned by the icon cache
    std::shared_ptr<AliveRecord> fAlive;
};
