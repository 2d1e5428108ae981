// The texts of sizes, counts, dates and attributes: every cell, panel, tag value and
// help bubble formats them here, so that the user's display preferences apply everywhere.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileFlags.h"
#include "files/PackedTime.h"

// Size formats: a column option, a tag option or the preference "size_format".
enum SizeFormat : uint8 {
    kSizeFormatPreference = 0,
    kSizeFormatAutoBySI = 1,      // "Auto (based on 'SI' setting)"
    kSizeFormatAutoDecimal = 2,   // "Auto (KB=1000 Bytes)"
    kSizeFormatAutoBinary = 3,    // "Auto (KiB=1024 Bytes)"
    kSizeFormatBytes = 4,
    kSizeFormatKB = 5,
    kSizeFormatKiB = 6,
    kSizeFormatMB = 7,
    kSizeFormatMiB = 8,
    kSizeFormatGB = 9,
    kSizeFormatGiB = 10,
    kSizeFormatTB = 11,
    kSizeFormatTiB = 12,
};

// Date formats: a column option or the preference "date_format".
enum DateFormat : uint8 {
    kDateFormatPreference = 0,
    kDateFormatYMDDashes = 1,  // "YYYY-MM-DD"
    kDateFormatYMDSlashes = 2, // "YYYY/MM/DD"
    kDateFormatMDYDashes = 3,  // "MM-DD-YYYY"
    kDateFormatMDYSlashes = 4, // "MM/DD/YYYY"
    kDateFormatDMYDashes = 5,  // "DD-MM-YYYY"
    kDateFormatDMYSlashes = 6, // "DD/MM/YYYY"
    kDateFormatDaysAgo = 10,   // "-N days"
    kDateFormatAgo = 11,       // "N days/hours/minutes ago"
};

// The size as text ("1.5 KB", "1,536 B"). A format of 0 takes "size_format"; commas and
// bytesSuffix below 0 (or 255) take "size_use_commas" and "size_use_b_for_bytes". Unknown
// and not-shown sizes give the empty text; a cached value shows without its top bit.
// shownInBytes tells whether the size came out in plain bytes.
PString FormatSize(uint64 size, int32 format, int32 commas, int32 bytesSuffix, bool* shownInBytes = nullptr);
// The decimal count, grouped with commas when asked; empty for all ones (unknown).
PString FormatCount(uint64 count, bool commas);
// The date by format (0 takes "date_format"). days and minutes are the entry's counts
// since the stamp; minutes are negative when unknown (0xFFFF stored unsigned).
PString FormatDate(PackedTime stamp, int16 days, int16 minutes, int32 format);
// The same with the days and minutes counted from now (PackedTimeNow).
PString FormatDateFromNow(PackedTime stamp, int32 format);
// "RHSDACE" letters of the set attribute bits.
PString FormatAttributeLetters(FileFlags flags);
// "not Archive & Folder": each bit of the mask named as set or not set in the values;
// "not Folder" only when asked.
PString FormatAttributeConditions(uint32 mask, uint32 values, bool showNotFolder);
