// User SVG files as icons (the file-type pictures of the file list): drawn at the asked
// width, optionally in one colour, and cached by path, size and colour.
#include <algorithm>
#include <string>

#include "core/PBuffer.h"
#include "draw/IconCache.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/SVGRaster.h"
#include "draw/UIColorManager.h"

namespace {

// A drawing scaled to the asked width is cut at the bitmap's bottom anyway; beyond this
// height it is scaled down instead, so a needle-thin file cannot ask for gigabytes.
constexpr int32 kTallestRendering = 2048;

SVGFileCache& svgFileCache()
{
    static SVGFileCache cache;
    return cache;
}

std::unique_ptr<PBitmap> renderFile(const char* path, uint32 color, int height, int width)
{
    const int32 fullWidth = std::max(width == 0 ? height : width, 0);
    const int32 fullHeight = std::max(height, 0);
    auto bitmap = std::make_unique<PBitmap>();
    bitmap->Allocate(PRect(0, 0, float(fullWidth), float(fullHeight)), 4);
    PBuffer file;
    if (path == nullptr || file.ReadFromFile(path, true) != P_OK || fullWidth == 0)
        return bitmap;
    const SVGRasterResult result =
        RasterizeSVGInto(*bitmap, reinterpret_cast<const char*>(file.Data()),
                         size_t(file.Size()), fullWidth, std::max(fullHeight, kTallestRendering));
    if (result == kSVGRasterOK && color > 1)
        RecolorSVGPixels(*bitmap, color);
    return bitmap;
}

} // namespace

std::unique_ptr<PBitmap> RenderSVGFileToBitmap(const char* path, uint32 colour, int height,
                                               int width)
{
    return renderFile(path, UIColorManager::Get()->GetColor(colour), height, width);
}

PBitmap* GetSVGFileIcon(const char* path, uint32 colour, int height, int width)
{
    if (path == nullptr)
        return nullptr;
    const uint32 color = UIColorManager::Get()->GetColor(colour);
    const SVGFileKey key{std::string(path), width == 0 ? height : width, height, color};
    return svgFileCache().FindOrAdd(key, [&key, path]() {
        return renderFile(path, key.color, key.height, key.width);
    });
}
