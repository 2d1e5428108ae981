// UISizeCell: the "Size" and "Size On Disk" cells: the entry's size as text, "..." for a
// folder not measured yet, a dimmed partial sum while it is measured, and a bar that shows
// the size against the folder's largest.
#pragma once

#include "browser/UIFileListCell.h"
#include "files/FolderCache.h"

// Belongs to its row's window threads. The folder-size reader writes the value while the
// cell reads it: reads are relaxed atomic loads, compared with the shown copy at each
// drawing.
class UISizeCell : public UIFileListCell {
public:
    using ValueField = uint64 FileInfo::*;
    using MaximumField = int64 FolderCache::*;

    UISizeCell(ValueField value, MaximumField maximum, uint32 barColor);
    // The cell of a Size (value size) or Size On Disk (size_on_disk) column for the
    // entry: against the largest folder and in the folders' bar colour for folders and
    // drives, else against the largest file.
    static UISizeCell* ForEntry(const FileInfo& entry, bool onDisk);

    void Draw(PBitmap& bitmap, PRect update) override;

    // What the last drawing showed.
    const PString& Text() const { return fText; }
    float BarRatio() const { return fBarRatio; }
    bool IsDimmed() const { return fDimmed; }

private:
    void refresh(const CellOptions& options);
    void compute(uint64 value, uint64 maximum, const CellOptions& options);

    int64 fShownValue = -1;
    uint64 fShownMaximum = 0;
    PString fText;
    float fBarRatio = -1;
    uint8 fShownSizeFormat = 0;
    uint8 fShownVisualization = 255;
    uint8 fShownFolderSizes = 255;
    uint8 fShownCommas = 255;
    uint8 fShownBytesUnit = 255;
    ValueField fValueField;
    MaximumField fMaximumField;
    uint32 fBarColor;
    bool fDimmed = false;
    bool fComputed = false;
};
