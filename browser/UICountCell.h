// UICountCell: the "Files" and "Folders" cells: a folder's count of files or sub-folders,
// dimmed while it is still being counted, with a bar against the folder's largest count.
#pragma once

#include "browser/UIFileListCell.h"
#include "files/FolderCache.h"

// Belongs to its row's window threads; the counts are read as UISizeCell reads sizes.
class UICountCell : public UIFileListCell {
public:
    using ValueField = uint64 FileInfo::*;
    using MaximumField = int64 FolderCache::*;

    UICountCell(ValueField value, MaximumField maximum);
    // The cell of a Files (file_count) or Folders (folder_count) column.
    static UICountCell* ForColumn(bool folders);

    void Draw(PBitmap& bitmap, PRect update) override;

    const PString& Text() const { return fText; }
    float BarRatio() const { return fBarRatio; }
    bool IsDimmed() const { return fDimmed; }

private:
    void refresh(const CellOptions& options);

    int64 fShownValue = -1;
    uint64 fShownMaximum = 0;
    PString fText;
    float fBarRatio = -1;
    uint8 fShownVisualization = 255;
    uint8 fShownCommas = 255;
    ValueField fValueField;
    MaximumField fMaximumField;
    bool fDimmed = false;
    bool fComputed = false;
};
