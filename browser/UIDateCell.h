// UIDateCell: the "Created", "Modified" and "Accessed" cells and the cells of date tag
// columns: the date in the column's format, optionally faded and underlined by its age
// within the folder (the oldest date of the folder faintest).
#pragma once

#include "browser/UIFileListCell.h"
#include "files/PackedTime.h"

// Belongs to its row's window threads. A tag date is looked up anew at each drawing under
// the tag lock, so the cell keeps no pointer into a folder cache its tab may let go.
class UIDateCell : public UIFileListCell {
public:
    enum Source : int32 { kCreated = 0, kModified = 1, kAccessed = 2, kTag = 3 };

    // Created, modified or accessed; kTag reads the date tag named by the column's tagName.
    explicit UIDateCell(Source source);

    void Draw(PBitmap& bitmap, PRect update) override;

    const PString& Text() const { return fText; }
    float AgeRatio() const { return fAgeRatio; }

private:
    // The date shown and its day and minute counts (from the entry, or from now for a tag).
    PackedTime readDate(int16& days, int16& minutes) const;
    void refresh(const CellOptions& options);

    PackedTime fShownDate = kNoPackedTime;
    PString fText;
    float fAgeRatio = -1;
    uint8 fShownDateFormat = 0;
    uint8 fShownVisualization = 255;
    Source fSource;
    bool fComputed = false;
};
