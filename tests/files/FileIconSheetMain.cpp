// files_icon_sheet: the icons the file list shows, at 16, 24 and 48 pixels on a dark and a
// light strip, labelled: files by their type (the desktop theme's icons), a folder, every
// drive kind, and built-in and SVG-file icons with an overlay and a text. For a person to
// look at. Usage: files_icon_sheet out.png

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "tests/support/BitmapPNG.h"

namespace {

// The numbers depend on each other. Each strip is half a cell, 100 pixels, and the icons start at
// 4, 24 and 52, so the 48-pixel one ends exactly at 100. Below the 14-pixel label it reaches down
// to 62 of 64. A further or larger size needs bigger cells.
constexpr int32 kCellWidth = 200;
constexpr int32 kCellHeight = 64;
constexpr int32 kColumns = 4;
constexpr int32 kSizes[] = {16, 24, 48};
constexpr uint32 kDark = 0xFF26282E;
constexpr uint32 kLight = 0xFFF2F2F2;

// With a negative kind the name and flags select the icon; otherwise the representation and flags
// do, and the name is not used.
struct Row {
    std::string label;
    std::string name;
    FileFlags flags;
    IconRepresentation representation; // kind -1: the icon the content cache chooses
};

void drawCell(PBitmap& sheet, ContentCache& cache, PFont* font, int32 index, const Row& row)
{
    const float left = float(index % kColumns * kCellWidth);
    const float top = float(index / kColumns * kCellHeight);
    PBitmap::FillRect(sheet, PRect(left, top, left + kCellWidth / 2, top + kCellHeight), 0, kDark);
    PBitmap::FillRect(sheet, PRect(left + kCellWidth / 2, top, left + kCellWidth, top + kCellHeight), 0, kLight);
    FontManager::Get()->DrawText(row.label.c_str(), int32(row.label.size()), font, kCellWidth, 14, 0xFF909090,
        &sheet, left + 3, top + 1);
    float x = left + 4;
    for (int32 size : kSizes) {
        // A rendered icon belongs to this function and must live until both blits are done, while
        // one from GetFileIcon is only borrowed and not freed here. The plain pointer lets the
        // drawing treat both alike.
        std::unique_ptr<PBitmap> owned;
        PBitmap* icon = nullptr;
        if (row.representation.kind < 0) {
            icon = cache.GetFileIcon(row.name.c_str(), row.flags, size, nullptr);
        } else {
            owned = cache.RenderIcon(row.representation, size, row.flags);
            icon = owned.get();
        }
        // A missing icon leaves a gap and does not end the row.
        if (icon != nullptr) {
            PBitmap::BlitAlpha(sheet, *icon, PRect(x, top + 14, x + float(icon->width), top + 14 + float(icon->height)), 1);
            PBitmap::BlitAlpha(sheet, *icon,
                PRect(x + kCellWidth / 2, top + 14, x + kCellWidth / 2 + float(icon->width), top + 14 + float(icon->height)), 1);
        }
        // Moves by the requested size and not by the icon's width, so the columns line up even
        // when an icon is missing or has another size.
        x += float(size) + 4;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    // Has to be a writable array, because mkdtemp puts the final name in place of the X
    // characters.
    char folder[] = "/tmp/plimo-icon-sheet-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string root(folder);
    SetDataRoot(root.c_str());
    FontManager::Get()->LoadBuiltinFont();
    FontManager::Get()->RegisterFont("system", "Roboto");
    // The parent comes first, since mkdir creates one level only.
    for (const char* sub : {"/Plimo", "/Plimo/SVG", "/Plimo/SVGOverlay"})
        mkdir((root + sub).c_str(), 0755);
    // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
    // file before any icon is rendered from it.
    std::ofstream(root + "/Plimo/SVG/wave.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"><path d=\"M2 12 Q6 2 12 12 T22 12\" "
           "stroke=\"#000\" stroke-width=\"2\" fill=\"none\"/></svg>";
    std::ofstream(root + "/Plimo/SVGOverlay/badge.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><circle cx=\"5\" cy=\"5\" r=\"5\" "
           "fill=\"#000\"/></svg>";
    {
        // The cache's folder lies inside the temporary one. This block ends the cache's life
        // before that folder is deleted.
        ContentCache cache((root + "/cache").c_str(), true);
        IconRepresentation builtIn(IconRepresentation::kBuiltInIcon, 'note', nullptr, 0xFF3080FF);
        builtIn.overlayKind = IconRepresentation::kOverlaySVGFile;
        builtIn.overlayName = "badge.svg";
        builtIn.overlayColour = 0xFFFF4040;
        builtIn.overlayX = builtIn.overlayY = 0.3f;
        builtIn.overlayScale = 0.35f;
        IconRepresentation svg(IconRepresentation::kSVGFileIcon, 0, "wave.svg", 0xFF40C040);
        svg.overlayKind = IconRepresentation::kOverlaySVGFile;
        svg.overlayName = "badge.svg";
        svg.overlayColour = 0xFFFFC000;
        svg.overlayX = -0.3f;
        svg.overlayY = -0.3f;
        svg.overlayScale = 0.3f;
        svg.text = "SFX";
        svg.textColour = 0xFFFF00FF;
        svg.textY = 0.25f;
        svg.textSize = 0.35f;
        IconRepresentation textOnly(IconRepresentation::kBuiltInIcon, 'file', nullptr, 0);
        textOnly.text = "[B]MID";
        textOnly.textColour = 0xFFD02020;
        textOnly.textSize = 0.3f;
        // The negative kind makes drawCell ask the cache for the icon that fits the name and
        // flags.
        const IconRepresentation chosen(-1);
        const std::vector<Row> rows = {
            {"kick.wav", "kick.wav", 0, chosen},
            {"song.mid", "song.mid", 0, chosen},
            {"loop.flac", "loop.flac", 0, chosen},
            {"notes.txt", "notes.txt", 0, chosen},
            {"cover.png", "cover.png", 0, chosen},
            {"x.unknownext", "x.unknownext", 0, chosen},
            {"folder", "Drums", kFileFolder, chosen},
            {"#trash/take.wav", "#trash/take.wav", kFileRecycleBinItem, chosen},
            {"solid-state drive", "SSD", kFileDrive | kFileSSD, chosen},
            {"removable drive", "USB", kFileDrive | kFileRemovableDrive, chosen},
            {"fixed drive", "HD", kFileDrive | kFileFixedDrive, chosen},
            {"network drive", "NET", kFileDrive | kFileNetwork, chosen},
            {"CD-ROM", "CD", kFileDrive | kFileCDROM, chosen},
            {"RAM disk", "RAM", kFileDrive | kFileRAMDisk, chosen},
            {"kind 2 + overlay", "", 0, builtIn},
            {"kind 3 + overlay + text", "", 0, svg},
            {"kind 2 + marked-up text", "", 0, textOnly},
            {"kind 1 *.wav;*.aif", "", 0, IconRepresentation(IconRepresentation::kShellIcon, 0, "*.wav;*.aif", 0)},
            {"kind 0 of a folder", "", kFileFolder, IconRepresentation(IconRepresentation::kDefaultIcon)},
            {"kind 0 of a file", "", 0, IconRepresentation(IconRepresentation::kDefaultIcon)},
        };
        // Rounds up so that a partly filled last line gets its space: 20 rows give 23 / 4 = 5
        // lines, and 21 would give 6.
        const int32 lines = (int32(rows.size()) + kColumns - 1) / kColumns;
        PBitmap sheet(PRect(0, 0, float(kColumns * kCellWidth), float(lines * kCellHeight)), 4);
        PFont* font = FontManager::Get()->GetFont(nullptr, 0, 11, 0);
        for (size_t i = 0; i < rows.size(); ++i)
            drawCell(sheet, cache, font, int32(i), rows[i]);
        // Released only after the last cell, as every label is drawn with this one font.
        font->Release();
        if (!WriteBitmapPNG(sheet, argv[1])) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    }
    std::error_code ignored;
    // With an error code passed, a failed deletion does not throw, and the program still returns 0
    // because the sheet has been written.
    std::filesystem::remove_all(root, ignored);
    return 0;
}
