// ContentCache: choosing a file's icon, rendering icon representations and keeping what
// was rendered.
#include <cmath>

#include "core/PBuffer.h"
#include "core/PFile.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/PFont.h"
#include "draw/RichText.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileCache.h"
#include "files/FileIcons.h"

namespace {

// Picks the icon for a file, draws it and keeps the bitmap so that the next request is only a
// lookup. A request first settles on a representation: the file's own icon from its tag, then the
// icon of its type, then a default. Shell icons and drawn icons are then cached in separate
// stores, both guarded by fIconLock, and the methods ending in "Locked" expect the caller to hold
// it. Returned bitmaps stay owned by the cache, so callers must not delete them.
constexpr const char* kOwnIconTag = "_Ic";

// Colour 0 stands for "none chosen" and becomes the default token; other values pass through
// unchanged.
uint32 resolvedColour(uint32 colour)
{
    return colour != 0 ? colour : IconRepresentation::kDefaultColorToken;
}

// The name a desktop icon is looked up by: the first mask of a masks text, its wildcards
// made letters ("*.wav;*.aif" gives "X.wav").
PString shellLookupName(const PString& name)
{
    // Cuts at ';' before ',', so both separators work: "*.wav,*.aif;*.mp3" becomes "*.wav,*.aif",
    // then "*.wav", and finally "X.wav".
    PString first = name.BeforeChar(';').BeforeChar(',');
    return first.ReplaceChar('*', 'X').ReplaceChar('?', 'X');
}

// A full path, or the name in the data folder's sub-folder; empty for a relative name
// holding a ".." component, which would leave that folder.
PString dataFilePath(const PString& name, const char* folder)
{
    if (name.IsAbsolutePath())
        return name;
    for (const PString& part : name.SplitArray('/')) {
        // Only a whole component counts: "a..b.svg" passes, while "x/../y.svg" gives the empty
        // path that callers take as "no such file".
        if (part.Equals(".."))
            return PString();
    }
    PString path = DataRoot();
    path.Append("/Plimo/");
    path.Append(folder);
    path.Append("/");
    path.AppendString(name);
    return path;
}

std::unique_ptr<PBitmap> renderSVGFile(const PString& name, const char* folder, uint32 colour, int32 size)
{
    const PString path = dataFilePath(name, folder);
    if (path.IsEmpty() || !FileExists(path.String()))
        return nullptr;
    return RenderSVGFileToBitmap(path.String(), colour, size, size);
}

// The representation read from the blob of the file's "_Ic" tag, or null.
IconRepresentation* readOwnIcon(const FileCache& file)
{
    // The mutex is held until the record has been parsed, because both the tag and the blob bytes
    // being read belong to the file cache.
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = file.FindTag(kOwnIconTag);
    if (tag == nullptr || tag->ValueType() != kTagBlob || tag->BlobLength() == 0)
        return nullptr;
    PBuffer record;
    record.SetView(tag->BlobData(), tag->BlobLength());
    auto* icon = new IconRepresentation();
    // Read answers 0 for success. The new object then passes to the caller, who stores it in the
    // file cache; a record that cannot be read counts as no own icon.
    if (icon->Read(record) == 0)
        return icon;
    delete icon;
    return nullptr;
}

// The line breaks keep neighbouring numbers apart: without them, flags 1 with size 16 and flags 11
// with size 6 would both give "116" and share an icon.
std::string shellIconKey(const PString& iconFile, FileFlags flags, int32 size, uint32 colour)
{
    return std::string(iconFile.String()) + '\n' + std::to_string(flags) + '\n' + std::to_string(size) + '\n'
        + std::to_string(colour);
}

} // namespace

// Must be called with fIconLock held, since it fills the icon fields of the file cache. It returns
// a copy, so the caller can go on using the result after the lock is released. isDefault becomes
// true only when neither the file nor its type supplied an icon.
IconRepresentation ContentCache::chooseIconLocked(const char* name, FileFlags flags, FileCache* fileCache,
    bool& isDefault)
{
    isDefault = false;
    if (fileCache != nullptr) {
        // The flag also remembers that there is no own icon; a null pointer alone would cause the
        // tag to be searched for and parsed again at each request.
        if (!fileCache->ownIconLookedAt) {
            fileCache->iconRepresentation = readOwnIcon(*fileCache);
            fileCache->ownIconLookedAt = true;
        }
        if (fileCache->iconRepresentation != nullptr)
            return *fileCache->iconRepresentation;
        // Held until the type's icon has been copied, as cachedIcon points at an object of the
        // file types, not of this cache.
        std::lock_guard<std::recursive_mutex> types(fTypesLock);
        const uint32 generation = FileTypesGeneration();
        // A lookup holds for one generation of the file types. A null result is kept as well, so a
        // file without a matching type is not matched again until the types change.
        if (fileCache->cachedIconGeneration != generation) {
            fileCache->cachedIcon = FindIconRepresentation(name, flags);
            fileCache->cachedIconGeneration = generation;
        }
        if (fileCache->cachedIcon != nullptr) {
            // A copy: the type's own icon stays as the user made it.
            IconRepresentation icon = *static_cast<const IconRepresentation*>(fileCache->cachedIcon);
            // A type may ask for the shell icon without naming masks; the file's own name then
            // takes that place, so two files of the type can end up with different icons.
            if (icon.kind == IconRepresentation::kShellIcon && icon.name.IsEmpty())
                icon.name = name;
            return icon;
        }
    }
    isDefault = true;
    if ((flags & (kFileFolder | kFileDrive)) != 0)
        return IconRepresentation(IconRepresentation::kBuiltInIcon, DefaultIconCode(flags, false), nullptr, 0);
    // For shell icons the code field carries the file flags, which renderedShellIconLocked and
    // RenderIcon later hand to the shell lookup.
    return IconRepresentation(IconRepresentation::kShellIcon, flags, name, 0);
}

// Reads the tag on first use, just as chooseIconLocked does. Copying happens under the lock
// because SetCustomIcon and RemoveCustomIcon change or delete the same object; a null copy merely
// asks whether there is an own icon.
bool ContentCache::GetCustomIcon(FileCache* fileCache, IconRepresentation* copy)
{
    std::lock_guard<std::mutex> locker(fIconLock);
    if (!fileCache->ownIconLookedAt) {
        fileCache->iconRepresentation = readOwnIcon(*fileCache);
        fileCache->ownIconLookedAt = true;
    }
    if (fileCache->iconRepresentation == nullptr)
        return false;
    if (copy != nullptr)
        copy->Assign(*fileCache->iconRepresentation);
    return true;
}

void ContentCache::SetCustomIcon(FileCache* fileCache, const IconRepresentation& icon)
{
    {
        std::lock_guard<std::mutex> locker(fIconLock);
        // An existing object is overwritten in place, so the file cache keeps owning exactly one
        // representation.
        if (fileCache->iconRepresentation == nullptr)
            fileCache->iconRepresentation = new IconRepresentation(icon);
        else
            fileCache->iconRepresentation->Assign(icon);
        fileCache->ownIconLookedAt = true;
    }
    PBuffer record;
    icon.Write(record);
    // A tag of that name holding something else than a record gives way.
    if (fileCache->SetBlobTag(kOwnIconTag, kTagHidden, record.Data(), int32(record.Position())) == nullptr) {
        fileCache->RemoveTag(kOwnIconTag);
        fileCache->SetBlobTag(kOwnIconTag, kTagHidden, record.Data(), int32(record.Position()));
    }
}

// Frees the representation held in memory and drops the tag. The argument "removed" is written
// only when an icon is in memory at that moment; otherwise it keeps what the caller put there.
void ContentCache::RemoveCustomIcon(FileCache* fileCache, IconRepresentation* removed)
{
    {
        std::lock_guard<std::mutex> locker(fIconLock);
        if (fileCache->iconRepresentation != nullptr && removed != nullptr)
            removed->Assign(*fileCache->iconRepresentation);
        delete fileCache->iconRepresentation;
        fileCache->iconRepresentation = nullptr;
        fileCache->ownIconLookedAt = false;
    }
    fileCache->RemoveTag(kOwnIconTag);
}

void ContentCache::GetFileIconRepresentation(const char* name, FileFlags flags, int32, FileCache* fileCache,
    IconRepresentation& used)
{
    std::lock_guard<std::mutex> locker(fIconLock);
    bool isDefault = false;
    used = chooseIconLocked(name, flags, fileCache, isDefault);
}

// Needs fIconLock. Two maps work together: fShellIcons owns the bitmaps by icon file, and
// fShellIconsByMasks is a shortcut from a type's masks to one of them.
PBitmap* ContentCache::renderedShellIconLocked(const IconRepresentation& representation, int32 size)
{
    // A type's masks stand for every file of the type: they are looked up once.
    const bool masks = representation.name.HasChar('*') || representation.name.HasChar('?');
    std::string masksKey;
    if (masks) {
        masksKey = shellIconKey(representation.name, representation.code, size, representation.colour);
        auto known = fShellIconsByMasks.find(masksKey);
        if (known != fShellIconsByMasks.end())
            return known->second;
    }
    const PString iconFile = ShellIconFile(shellLookupName(representation.name).String(), representation.code, size);
    // With an icon file the key holds colour 0, so types of different colours that lead to the
    // same file share one bitmap. Without one, the 'file' shape is drawn in the type's colour,
    // which therefore has to be part of the key.
    std::unique_ptr<PBitmap>& bitmap = fShellIcons[shellIconKey(iconFile, representation.code, size,
        iconFile.IsEmpty() ? representation.colour : 0)];
    if (!bitmap)
        bitmap = ShellIconBitmapFromFile(iconFile.String(), size);
    if (!bitmap)
        bitmap = RenderIconBitmap('file', resolvedColour(representation.colour), size, size);
    // Stores a plain pointer into fShellIcons: an entry taken out of that map must leave this one
    // too, or the pointer dangles.
    if (masks)
        fShellIconsByMasks.emplace(std::move(masksKey), bitmap.get());
    return bitmap.get();
}

PBitmap* ContentCache::GetFileIcon(const char* name, FileFlags flags, int32 size, FileCache* fileCache,
    IconRepresentation* used)
{
    std::lock_guard<std::mutex> locker(fIconLock);
    bool isDefault = false;
    const IconRepresentation icon = chooseIconLocked(name != nullptr ? name : "", flags, fileCache, isDefault);
    // Reports the representation that was chosen, even if it cannot be drawn and the default icon
    // is shown in its place.
    if (used != nullptr)
        *used = icon;
    if (icon.kind == IconRepresentation::kShellIcon)
        return renderedShellIconLocked(icon, size);
    for (const RenderedIcon& rendered : fRenderedIcons) {
        if (rendered.size == size && rendered.representation.Equals(icon))
            return rendered.bitmap.get();
    }
    // This one icon is drawn two pixels smaller but remembered under the size asked for: a request
    // for 32 draws 30 and is found again as 32.
    const bool solidState = icon.kind == IconRepresentation::kBuiltInIcon && icon.code == 'ssdd';
    std::unique_ptr<PBitmap> bitmap = RenderIcon(icon, solidState ? size - 2 : size, flags);
    // What cannot be drawn (an unknown kind, a file that is gone) shows the default icon.
    if (!bitmap)
        bitmap = RenderIcon(IconRepresentation(IconRepresentation::kDefaultIcon), size, flags);
    // Stored under the chosen representation even when the default was drawn, so an undrawable
    // icon is not tried again each time. Growth of the vector moves the owning pointers, not the
    // bitmaps, so pointers handed out earlier stay valid.
    fRenderedIcons.push_back({icon, size, std::move(bitmap)});
    return fRenderedIcons.back().bitmap.get();
}

int32 ContentCache::CountRenderedIcons() const
{
    std::lock_guard<std::mutex> locker(fIconLock);
    // The masks map is left out because its bitmaps are already counted in fShellIcons.
    return int32(fRenderedIcons.size() + fShellIcons.size());
}

// Draws without touching the stores, so the caller owns the result. Shell and default icons return
// straight from the switch; only built-in and SVG icons go on to receive an overlay and text.
std::unique_ptr<PBitmap> ContentCache::RenderIcon(const IconRepresentation& representation, int32 size,
    FileFlags flags)
{
    const uint32 colour = resolvedColour(representation.colour);
    std::unique_ptr<PBitmap> bitmap;
    switch (representation.kind) {
        case IconRepresentation::kShellIcon:
            bitmap = ShellIconBitmap(shellLookupName(representation.name).String(), representation.code, size);
            return bitmap ? std::move(bitmap) : RenderIconBitmap('file', colour, size, size);
        case IconRepresentation::kBuiltInIcon:
            bitmap = RenderIconBitmap(representation.code, colour, size, size);
            break;
        case IconRepresentation::kSVGFileIcon:
            bitmap = renderSVGFile(representation.name, "SVG", colour, size);
            break;
        case IconRepresentation::kDefaultIcon:
            return RenderIconBitmap(DefaultIconCode(flags, true), colour, size, size);
        default:
            return nullptr;
    }
    if (bitmap && representation.overlayKind == IconRepresentation::kOverlaySVGFile) {
        if (dataFilePath(representation.overlayName, "SVGOverlay").IsEmpty())
            return nullptr;
        // The overlay's size is a share of the icon's, and a scale of 0 or less means half: size
        // 32 gives a 16 pixel overlay.
        const float scale = representation.overlayScale > 0 ? representation.overlayScale : 0.5f;
        const std::unique_ptr<PBitmap> overlay = renderSVGFile(representation.overlayName, "SVGOverlay",
            resolvedColour(representation.overlayColour), int32(float(size) * scale));
        if (overlay) {
            // Offsets are shares of the icon size measured from the centred position. For a 32
            // pixel icon, a 16 pixel overlay and overlayX 0.25, x is 8 + 8 = 16, the right half; 0
            // would centre it at 8.
            const float x = std::floor(float(size) * representation.overlayX + float(bitmap->width - overlay->width) / 2);
            const float y = std::floor(float(size) * representation.overlayY + float(bitmap->height - overlay->height) / 2);
            PBitmap::BlitWithOpacity(*bitmap, *overlay, PRect(x, y, x + float(overlay->width), y + float(overlay->height)),
                1, 255);
        }
    }
    if (bitmap && representation.HasText()) {
        PFont* font = FontManager::Get()->GetFont(nullptr, 0, float(size) * representation.textSize, 0);
        // Without a font the icon is still returned, only without its text.
        if (font == nullptr)
            return bitmap;
        RichText text(representation.text, font, representation.textColour);
        font->Release();
        int32 width = 0;
        int32 height = 0;
        text.MeasureWrapped(&width, &height);
        const float x = std::floor(float(size) * representation.textX + float(bitmap->width - width) / 2);
        const float y = std::floor(float(size) * representation.textY + float(bitmap->height - height) / 2);
        text.Draw(bitmap.get(), PPoint(x, y));
    }
    return bitmap;
}
