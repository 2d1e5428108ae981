// The icon editor's SVG selector: a grid of the SVG files of the data folder's "SVG" (or
// "SVGOverlay") folder, with an import button for any SVG file.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/IconEditor.h"
#include "app/PlimoApp.h"
#include "core/FileFunctions.h"
#include "core/PFile.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/SVGRaster.h"
#include "files/DataRoot.h"
#include "platform/DirectoryReader.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/widgets/UIFlowGroup.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILinkLabel.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Reads the SVG files of the icon or overlay folder, draws a thumbnail of each and offers them as
// buttons in a scrolling grid, behind an import button that opens a file dialog. Both ways of
// choosing go through chooseFile(), which writes into the representation, and then close the top
// transient layer. The order matters, because the layer callback set in openSelector() reads what
// chooseFile() left behind. A file that cannot be read or drawn is left out of the grid.
constexpr int32 kCellButtonKind = 20;
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kHoverToken = 0xa30000;
constexpr uint32 kImportIconToken = 0xb20000;
constexpr uint32 kSelectorBackgroundToken = 0xf00000;
constexpr uint32 kCellFace = 0xffaaaaaa;
constexpr uint32 kLinkToken = 0xf30000;
constexpr uint32 kLinkHover = 0xff9bc0ff;

struct SVGFile {
    std::string path;
    std::string text;
};

// The files of "*.svg" in the folder (no sub-folders, no names beginning with '.'); the
// black folder and file icons first, each before those already there.
std::vector<SVGFile> readSVGFiles(const PString& folder)
{
    std::vector<SVGFile> files;
    platform::DirectoryReader reader;
    // A folder that cannot be opened gives an empty list, so the selector then offers the import
    // button alone.
    if (reader.Open(folder.String()) != 0)
        return files;
    std::vector<SVGFile> front;
    platform::DirEntry entry;
    while (reader.Next(entry, false) > 0) {
        const std::string name(entry.name);
        // The length is tested before compare(), since size() - 4 would wrap around for a shorter
        // name. The comparison is case-sensitive: "star.svg" is taken and "star.SVG" is skipped.
        if (entry.stat.kind != platform::EntryKind::File || name.empty() || name[0] == '.' || name.size() < 4
            || name.compare(name.size() - 4, 4, ".svg") != 0)
            continue;
        SVGFile file{std::string(folder.String()) + "/" + name, {}};
        uint8* bytes = nullptr;
        const int64 length = ReadWholeFile(file.path.c_str(), &bytes);
        // A negative length means the file could not be read; it is skipped and the others are
        // still listed.
        if (length < 0)
            continue;
        file.text.assign(reinterpret_cast<const char*>(bytes), size_t(length));
        // The text now holds its own copy, so the buffer that ReadWholeFile allocated is released
        // here.
        std::free(bytes);
        // The slash ties the match to the start of a name: "folder_black_1.svg" goes to the front,
        // "my_folder_black_1.svg" stays with the rest.
        if (file.path.find("/folder_black_") != std::string::npos || file.path.find("/file_black_") != std::string::npos)
            front.insert(front.begin(), std::move(file));
        else
            files.push_back(std::move(file));
    }
    files.insert(files.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
    return files;
}

// The thumbnail of the file at the icon size, or null when it cannot be drawn.
PBitmap* thumbnail(const SVGFile& file, int32 size)
{
    auto* bitmap = new PBitmap(PRect(0, 0, float(size), float(size)), 4);
    // The bitmap has to exist before the drawing can be tried, so a failure must delete it here;
    // otherwise it would leak.
    if (RasterizeSVGInto(*bitmap, file.text.data(), file.text.size(), size, size) != kSVGRasterOK) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

UIElement* linkLabel(const char* text, const char* name, const char* url)
{
    auto* link = new UILinkLabel(text, url, nullptr, kLinkToken, kLinkHover, false);
    link->SetHelpText(PString::Format("[b]%s[/b]\n%s\n\nCopy the SVG files to Documents\\Plimo\\SVG or SVGOverlay",
        name, url));
    return link;
}

} // namespace

PString UIIconEditor::svgFolder(bool overlay) const
{
    return DataRoot().Plus(overlay ? "/Plimo/SVGOverlay" : "/Plimo/SVG");
}

UIElement* UIIconEditor::PrepareSVGSelector(bool overlay)
{
    const float iconSize = UIScale(1) * 3;
    const float gridWidth = UIScale(1) * 15 + 32;
    auto* grid = new UIFlowGroup(gridWidth, 0);
    grid->SetSizeLimits(gridWidth, gridWidth, 200, 64000, 0, 0);
    // The grid is laid out whole and moved under the view; one bar, at the right.
    auto* scroller = new UIScrollGroup(SCROLLGROUP_MOVE_CONTENT | SCROLLGROUP_BORDER_LEFT_TOP_BOTTOM, "svgscroller", 0, 2, grid);
    if (UIScrollbar* bar = scroller->ScrollBar(true)) {
        bar->SetMetrics(23, 0, 0);
        bar->SetOptions(0);
    }
    scroller->SetBackgroundColor(kSelectorBackgroundToken);
    scroller->SetSizeLimits(gridWidth, 64000, 240, std::max(240.0f, gridWidth), 1, 1);
    // Given to the import button and to every cell, so that turning the wheel over them scrolls
    // the grid they cover.
    auto wheel = [scroller](UIElement*, float delta, uint32 modifiers) { scroller->MouseWheel(PPoint(), delta, modifiers); };

    auto* import = new UIButton("Open Scalable Vector Graphics file (SVG)", [this, overlay](UIButton* button) {
        PlimoApp* app = PlimoApp::Current();
        PString start = svgFolder(false);
        if (app != nullptr) {
            // An empty preference is filled in with the SVG folder and then used like a stored
            // one. Without an application object the dialog simply starts in that folder.
            if (app->Preferences().lastSvgFolder.IsEmpty())
                app->Preferences().lastSvgFolder = start;
            start = app->Preferences().lastSvgFolder;
        }
        SettingsFileDialog dialog;
        dialog.folder = start;
        dialog.title = "Import SVG icon";
        dialog.fileTypes = "SVG Files (*.svg):*.svg:All Files:*.*";
        UIWindowBase* window = button->Window();
        OpenSettingsFileDialog(dialog, window, fAlive, [this, overlay, window](const PString& path) {
            // The path is stored whole, even for a file inside the SVG folder, because relative is
            // false here. The choice is made before the layer closes, so the layer's callback
            // finds fChosen set.
            chooseFile(path, overlay, false);
            window->CloseTopTransientLayer();
        });
    });
    import->SetKind(kCellButtonKind);
    import->SetIconButton('impo', 'impo', true,
        "Open Scalable Vector Graphics (SVG) file...\nYou can use any SVG for the icons, or you may copy\nan SVG file to "
        "the Documents\\Plimo\\SVG folder.",
        int32(iconSize), 1.0f, kImportIconToken, 0);
    import->SetSizeLimits(iconSize, iconSize, iconSize, iconSize, 0, 0);
    import->SetMouseWheelHandler(wheel);
    grid->AddChild(import);

    const PString folder = svgFolder(overlay);
    // Makes the folder on first use, so the user has a place to copy icons to. The result is not
    // checked, since readSVGFiles() copes with a folder it cannot open.
    CreateDirectoryPath(folder.String());
    for (const SVGFile& file : readSVGFiles(folder)) {
        PBitmap* bitmap = thumbnail(file, int32(iconSize));
        // A file that is not drawable as SVG gets no cell, so it cannot be chosen from the grid.
        if (bitmap == nullptr)
            continue;
        // A copy for the click handler: the list of files is a temporary that is gone after the
        // loop, long before a cell is clicked.
        const PString path(file.path.c_str());
        auto* cell = new UIButton("", [this, overlay, path](UIButton* button) {
            // With relative true the folder part is cut off, so the stored name does not depend on
            // where the data folder lies.
            chooseFile(path, overlay, true);
            if (UIWindowBase* window = button->Window())
                window->CloseTopTransientLayer();
        });
        cell->SetKind(kCellButtonKind);
        cell->SetBitmaps(bitmap, true, nullptr, false, nullptr, false);
        cell->SetRoundHighlight(kHoverToken, 0, false);
        cell->SetFaceColor(kCellFace);
        cell->SetHelpText(path.LeafName());
        cell->SetSizeLimits(iconSize, iconSize, iconSize, iconSize, 0, 0);
        cell->SetMouseWheelHandler(wheel);
        grid->AddChild(cell);
    }

    auto* selector = new UIElement(2, "svg_selector", 0, 0);
    selector->AddChild(scroller);
    auto* links = new UIElement(1, "links", 0, 0);
    links->SetSpacing(UIScale(0.25f));
    links->AddChild(new UILabel("['info'] Download more icons from", nullptr, kLabelToken, false));
    links->AddChild(linkLabel("here", "Google Material Icons", "https://fonts.google.com/icons"));
    links->AddChild(new UILabel("or", nullptr, kLabelToken, false));
    links->AddChild(linkLabel("here.", "Material Design Icons", "https://pictogrammers.com/library/mdi/"));
    selector->AddChild(links);
    return selector;
}
