// The colour tokens of the file manager, defined in table order at start-up.
#include "app/PlimoApp.h"

#include "draw/UIColorManager.h"

namespace {

// One row holds the arguments of one DefineToken call. The names are string literals and stay
// valid for the whole run.
struct ColorTokenRow {
    uint32 id;
    // The top byte tells the two kinds apart: 0xFF089EFD is a colour of its own, while 0x200134,
    // the default of "MIDI grid", lies in the reference range and must not be read as a colour
    // with zero alpha.
    uint32 defaultValue; // 0x000100..0xFFFFFF refers to another token
    const char* name;
};

// Each id is unique, has its low 16 bits clear and follows in ascending order, with gaps between
// some groups. Keep new rows to that pattern; an id used twice would define the same token twice.
const ColorTokenRow kColorTokens[] = {
    {0x010000, 0xFF089EFD, "Size visualization (bottom bar for files)"},
    {0x020000, 0xFFFFF72B, "Size visualization (bottom bar for folders)"},
    {0x030000, 0xFF00FF00, "Date visualization (bottom bar)"},
    {0x040000, 0xFFFF0000, "Tag visualization (bottom bar)"},
    {0x060000, 0xFFA0A0A0, "Hidden files and folders"},
    {0x070000, 0xFFFF6060, "System files and folders"},
    {0x080000, 0xFF30C1FF, "Waveform Envelope"},
    {0x090000, 0xFFA8E6FF, "Waveform RMS Envelope"},
    {0x0A0000, 0xFF2CEA4F, "Waveforms"},
    {0x100000, 0xFF00E5FF, "MIDI Track 1 notes"},
    {0x110000, 0xFF32FF00, "MIDI Track 2 notes"},
    {0x120000, 0xFFFFF200, "MIDI Track 3 notes"},
    {0x130000, 0xFFFFBB00, "MIDI Track 4 notes"},
    {0x140000, 0xFFFF0000, "MIDI Track 5 notes"},
    {0x150000, 0xFFFF00FF, "MIDI Track 6 notes"},
    {0x160000, 0xFFBF00FF, "MIDI Track 7 notes"},
    {0x170000, 0xFF383BFF, "MIDI Track 8 notes"},
    {0x180000, 0xFF00FFAE, "MIDI Track 9 notes"},
    {0x190000, 0xFFAEFF00, "MIDI Track 10 notes"},
    {0x1A0000, 0xFFFF8300, "MIDI Track 11 notes"},
    {0x1B0000, 0xFFFF8C8C, "MIDI Track 12 notes"},
    {0x1C0000, 0xFFE88CFF, "MIDI Track 13 notes"},
    {0x1D0000, 0xFF8CAEFF, "MIDI Track 14 notes"},
    {0x1E0000, 0xFF8CFFAE, "MIDI Track 15 notes"},
    {0x1F0000, 0xFFFFE08C, "MIDI Track 16 notes"},
    {0x200000, 0xF00000, "MIDI background"},
    {0x210000, 0x200134, "MIDI grid"},
    {0x220000, 0x20014E, "MIDI grid beat"},
    {0x230000, 0x20011A, "MIDI shaded key"},
    {0x300000, 0xFF7FC5FF, "Tab sets button"},
    {0x310000, 0xFFFF9393, "Favourites button"},
    {0x320000, 0xFF7FFF8A, "Add tab button"},
    {0x330000, 0xFF7FC5FF, "Tab scroller button"},
    {0x340000, 0xFFFFBF49, "Refresh button"},
    {0x350000, 0xFFFF6060, "Hide path selector button"},
    {0x360000, 0xFF7FC5FF, "Columns presets button"},
    {0x370000, 0xFF7FC5FF, "Back button"},
    {0x380000, 0xFF7FC5FF, "Open parent folder button"},
    {0x390000, 0xFF9BFFFF, "Preview changes button"},
    {0x3A0000, 0xFF7FFF8A, "OK button"},
    {0x3E0000, 0xFF7FC5FF, "Info button"},
    {0x3F0000, 0xFFFFEFCC, "Folder tree button"},
    {0x400000, 0xFF7FC5FF, "Copy full path button"},
    {0x410000, 0xFFFFFFFF, "Settings button"},
};

} // namespace

// Registers each row with the shared colour manager. The loop covers the whole table, so a new
// token needs only a new row and no change here.
void PlimoApp::defineColorTokens()
{
    UIColorManager* colors = UIColorManager::Get();
    for (const ColorTokenRow& row : kColorTokens)
        colors->DefineToken(row.id, row.defaultValue, row.name);
}
