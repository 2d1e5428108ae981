// FontManager: the singleton, FreeType's lifetime, the built-in faces, font files,
// registrations and the search for a face by family and style.
#include "draw/FontManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/PFile.h"
#include "draw/GlyphCache.h"
#include "draw/fonts/EmbeddedFonts.h"
#include "platform/FontFiles.h"

namespace {

FontManager* sManager = nullptr;
// Counts Create calls that no Destroy has matched yet. Get leaves it alone, so a manager first
// made by Get can be taken over by a later Create, and the matching Destroy then deletes it.
std::atomic<int32> sUseCount{0};

struct BuiltinFace {
    EmbeddedFace face;
    uint32 style;
};

// In the order they are opened; the first is the face of last resort.
const BuiltinFace kBuiltinFaces[] = {
    {EmbeddedFace::RobotoRegular, 0},
    {EmbeddedFace::RobotoItalic, P_FONT_ITALIC},
    {EmbeddedFace::RobotoBold, P_FONT_BOLD},
    {EmbeddedFace::RobotoBoldItalic, P_FONT_BOLD | P_FONT_ITALIC},
    {EmbeddedFace::RobotoMedium, P_FONT_MEDIUM},
    {EmbeddedFace::RobotoMediumItalic, P_FONT_MEDIUM | P_FONT_ITALIC},
    {EmbeddedFace::RobotoLight, P_FONT_LIGHT},
    {EmbeddedFace::RobotoLightItalic, P_FONT_LIGHT | P_FONT_ITALIC},
    {EmbeddedFace::XoloniumBold, P_FONT_BOLD},
};

// The name the display face is asked for; the face standing in for it reports its own
// family, which the registration points at.
const char* const kXoloniumName = "Xolonium";

// Clearing all of these bits turns any style into the regular weight, which has no bit of its own,
// and leaves italic as it was.
constexpr uint32 kWeightBits = P_FONT_BOLD | P_FONT_BLACK | P_FONT_MEDIUM | P_FONT_LIGHT | P_FONT_THIN;
// Underline, an unused bit, no anti-aliasing, condensed and half width never choose a face.
constexpr uint32 kNonFaceBits = 0x004 | 0x008 | 0x010 | 0x020 | 0x040;

// Returns a face the caller owns, or null when the library never started, the data is absent or
// FreeType rejects it. FreeType reads the bytes in place without copying them, so they must stay
// valid until FT_Done_Face.
FT_Face openMemoryFace(FT_Library library, EmbeddedFace which)
{
    const EmbeddedFontData data = EmbeddedFontFile(which);
    FT_Face face = nullptr;
    if (library == nullptr || data.bytes == nullptr
        || FT_New_Memory_Face(library, data.bytes, FT_Long(data.size), 0, &face) != 0)
        return nullptr;
    return face;
}

} // namespace

FontManager::FontManager(LibraryInit initLibrary)
{
    if (initLibrary == nullptr)
        initLibrary = FT_Init_FreeType;
    // A null fLibrary marks a failed start. The code that opens faces tests for it, so the manager
    // can still be built but stays without faces.
    if (initLibrary(&fLibrary) != 0)
        fLibrary = nullptr;
    fGlyphCache = std::make_unique<GlyphCache>();
}

FontManager::~FontManager()
{
    // The order matters. The cached fonts hold face pointers, so their references go first, then
    // the faces, and the library last: FT_Done_FreeType also destroys any face still open, and a
    // later FT_Done_Face would touch freed memory.
    releaseCachedFonts();
    for (FaceRecord* record : fFaces) {
        if (record->face != nullptr)
            FT_Done_Face(record->face);
    }
    fFaces.MakeEmpty();
    if (fSymbolFace != nullptr)
        FT_Done_Face(fSymbolFace);
    if (fDefaultFace != nullptr)
        FT_Done_Face(fDefaultFace);
    if (fScriptFallbackFace != nullptr)
        FT_Done_Face(fScriptFallbackFace);
    if (fLibrary != nullptr)
        FT_Done_FreeType(fLibrary);
    // The constructor does not set sManager, so a manager built directly must not clear the
    // pointer to the shared one when it goes.
    if (sManager == this)
        sManager = nullptr;
}

FontManager* FontManager::Get()
{
    if (sManager == nullptr)
        sManager = new FontManager();
    return sManager;
}

FontManager* FontManager::Create()
{
    if (sUseCount.fetch_add(1) == 0 && sManager == nullptr)
        sManager = new FontManager();
    return sManager;
}

void FontManager::Destroy()
{
    // fetch_sub returns the count before the subtraction. After two Create calls the first Destroy
    // sees 2 and deletes nothing; the second sees 1 and deletes the manager.
    if (sUseCount.fetch_sub(1) == 1) {
        delete sManager;
        sManager = nullptr;
    }
}

FontManager* FontManager::Exists()
{
    return sManager;
}

bool FontManager::LockFaces()
{
    return fFaceLock.Lock();
}

void FontManager::UnlockFaces()
{
    fFaceLock.Unlock();
}

// Takes ownership of an open face and appends its record to fFaces. The position counts, since
// searches return the first match and so prefer the face opened earliest. The caller holds the
// face lock.
FaceRecord* FontManager::openFace(FT_Face face, uint32 style, const char* path)
{
    auto* record = new FaceRecord;
    record->family = face->family_name != nullptr ? face->family_name : "";
    record->styleName = face->style_name != nullptr ? face->style_name : "";
    record->style = style;
    record->face = face;
    record->path = path;
    fFaces.Add(record);
    return record;
}

void FontManager::LoadBuiltinFont()
{
    PMutexLocker locker(&fFaceLock);
    if (fBuiltinLoaded)
        return;
    for (const BuiltinFace& builtin : kBuiltinFaces) {
        FT_Face face = openMemoryFace(fLibrary, builtin.face);
        if (face == nullptr)
            continue;
        FaceRecord* record = openFace(face, builtin.style, "");
        // The configured default face is opened together with the regular one. It stays out of
        // fFaces, so no family search finds it; it only supplies missing glyphs in
        // glyphIndexWithFallback.
        if (builtin.face == EmbeddedFace::RobotoRegular && !fDefaultFacePath.IsEmpty()
            && fLibrary != nullptr) {
            if (FT_New_Face(fLibrary, fDefaultFacePath.String(), 0, &fDefaultFace) != 0)
                fDefaultFace = nullptr;
        }
        if (builtin.face == EmbeddedFace::XoloniumBold)
            registration(kXoloniumName)->family = record->family;
    }
    fBuiltinLoaded = true;
}

// LoadBuiltinFont reads the path once, on its first run, so the path has to be set before that
// call to take effect.
void FontManager::SetDefaultFaceFile(const char* path)
{
    PMutexLocker locker(&fFaceLock);
    fDefaultFacePath = path != nullptr ? path : "";
}

FT_Face FontManager::SymbolFace()
{
    PMutexLocker locker(&fFaceLock);
    if (fSymbolFace == nullptr)
        fSymbolFace = openMemoryFace(fLibrary, EmbeddedFace::Symbol);
    return fSymbolFace;
}

FT_Face FontManager::ScriptFallbackFace()
{
    PMutexLocker locker(&fFaceLock);
    if (!fScriptFallbackLooked && fLibrary != nullptr) {
        // Set before the search, so the file lookup runs once even when it finds nothing.
        // Otherwise glyphIndexWithFallback would repeat it for characters that no face has.
        fScriptFallbackLooked = true;
        const std::string path = platform::FindFallbackFontFile();
        if (!path.empty() && FT_New_Face(fLibrary, path.c_str(), 0, &fScriptFallbackFace) != 0)
            fScriptFallbackFace = nullptr;
    }
    return fScriptFallbackFace;
}

// Finds the entry by its exact, case-sensitive name or adds a blank one, so registering a name
// again overwrites its entry. The caller holds the face lock.
FontRegistration* FontManager::registration(const char* name)
{
    for (FontRegistration* entry : fRegistrations) {
        if (std::strcmp(entry->name.String(), name) == 0)
            return entry;
    }
    auto* entry = new FontRegistration;
    entry->name = name;
    fRegistrations.Add(entry);
    return entry;
}

int32 FontManager::CountFaces()
{
    PMutexLocker locker(&fFaceLock);
    return fFaces.Count();
}

const FontRegistration* FontManager::FindRegistration(const char* name)
{
    if (name == nullptr)
        return nullptr;
    PMutexLocker locker(&fFaceLock);
    for (const FontRegistration* entry : fRegistrations) {
        if (std::strcmp(entry->name.String(), name) == 0)
            return entry;
    }
    return nullptr;
}

void FontManager::RegisterFont(const char* name, const char* spec)
{
    if (name == nullptr || spec == nullptr)
        return;
    PMutexLocker locker(&fFaceLock);
    FontRegistration* entry = registration(name);
    const PString path(spec);
    // "Roboto" is taken as a family, while "fonts/Foo*.ttf" is split further down into the folder
    // "fonts" and the pattern "Foo*.ttf".
    const bool namesFiles = path.ContainsChar('/', true) || path.ContainsChar('*', true)
        || path.EndsWith(".ttf") || path.EndsWith(".TTF") || path.EndsWith(".otf")
        || path.EndsWith(".OTF");
    if (!namesFiles) {
        // findFace compares this with the faces' own family names and does not look it up as a
        // registration again, so it must be a real family, not another registered name.
        entry->family = spec;
        entry->path = "";
        return;
    }
    entry->family = "";
    entry->path = spec;
    const PString leaf = path.LeafName();
    // A file that is already open is reused. Only leaf names are compared, so a file of the same
    // name from another folder also counts as a match.
    for (const FaceRecord* record : fFaces) {
        if (!record->path.IsEmpty() && record->path.LeafName() == leaf) {
            entry->family = record->family;
            return;
        }
    }
    const PString folder = path.ContainsChar('/', true) ? path.ParentPath() : PString(".");
    if (const FaceRecord* first = LoadFontFiles(folder.String(), leaf.String())) {
        entry->family = first->family;
        return;
    }
    // Nothing could be loaded, so the name takes the family that "system" has at this moment.
    // Registering "system" anew later does not change it.
    if (const FontRegistration* system = FindRegistration("system"))
        entry->family = system->family;
}

// Opens the first face in the file and derives its style bits from the face itself. A path loaded
// twice gives two records, of which searches meet the older first. Returns null when FreeType is
// absent or cannot open the file.
FaceRecord* FontManager::LoadFontFile(const char* path)
{
    if (path == nullptr || fLibrary == nullptr)
        return nullptr;
    PMutexLocker locker(&fFaceLock);
    FT_Face face = nullptr;
    if (FT_New_Face(fLibrary, path, 0, &face) != 0)
        return nullptr;
    uint32 style = 0;
    if (face->style_flags & FT_STYLE_FLAG_BOLD)
        style |= P_FONT_BOLD;
    if (face->style_flags & FT_STYLE_FLAG_ITALIC)
        style |= P_FONT_ITALIC;
    struct StyleWord {
        const char* upper;
        const char* lower;
        uint32 flag;
    };
    static const StyleWord kWords[] = {
        {"Black", "black", P_FONT_BLACK},
        {"Bold", "bold", P_FONT_BOLD},
        {"Medium", "medium", P_FONT_MEDIUM},
        {"Light", "light", P_FONT_LIGHT},
        {"Thin", "thin", P_FONT_THIN},
        {"Italic", "italic", P_FONT_ITALIC},
        {"Obliq", "obliq", P_FONT_ITALIC},
    };
    const char* styleName = face->style_name != nullptr ? face->style_name : "";
    // The words add to the bits from the flags and match anywhere in the name: "SemiBold Italic"
    // gives bold and italic, and "Oblique" counts as italic.
    for (const StyleWord& word : kWords) {
        if (std::strstr(styleName, word.upper) != nullptr || std::strstr(styleName, word.lower) != nullptr)
            style |= word.flag;
    }
    return openFace(face, style, path);
}

// Loads all the files that match but returns only the first that opened. Files that fail are
// passed over, and null means none opened.
FaceRecord* FontManager::LoadFontFiles(const char* folder, const char* pattern)
{
    if (folder == nullptr)
        return nullptr;
    PMutexLocker locker(&fFaceLock);
    const std::unique_ptr<TObjectList<PString*>> files(PFile(folder).ListFiles(pattern, true));
    FaceRecord* first = nullptr;
    for (const PString* path : *files) {
        FaceRecord* record = LoadFontFile(path->String());
        if (first == nullptr)
            first = record;
    }
    return first;
}

FaceRecord* FontManager::FindFaceRecord(FT_Face face)
{
    PMutexLocker locker(&fFaceLock);
    for (FaceRecord* record : fFaces) {
        if (record->face == face)
            return record;
    }
    return nullptr;
}

// The result points into the registration's own string, so it must not be kept across a
// RegisterFont call that changes that name.
const char* FontManager::ChordFontFamily()
{
    PMutexLocker locker(&fFaceLock);
    for (const char* name : {"chord", "system"}) {
        if (const FontRegistration* entry = FindRegistration(name))
            return entry->family.String();
    }
    return nullptr;
}

FaceRecord* FontManager::findInFamily(const PString& family, uint32 style)
{
    for (FaceRecord* record : fFaces) {
        if (record->style == style && record->family == family)
            return record;
    }
    return nullptr;
}

FaceRecord* FontManager::FindFace(const char* name, uint32 style)
{
    PMutexLocker locker(&fFaceLock);
    return findFace(name != nullptr ? name : "system", style, true);
}

// The first face of the family in the wanted style, or in the nearest style by a fixed
// ladder of fallbacks: black to bold, thin to light, any weight to regular, then upright,
// then any style of the family.
FaceRecord* FontManager::findFace(const char* name, uint32 style, bool mayFallBack)
{
    const FontRegistration* entry = FindRegistration(name);
    const PString family = entry != nullptr ? entry->family : PString(name);

    uint32 s = style;
    if (FaceRecord* record = findInFamily(family, s))
        return record;
    s &= ~kNonFaceBits;
    if (FaceRecord* record = findInFamily(family, s))
        return record;
    // s itself becomes bold here, so the bold step below runs as well: black italic tries bold
    // italic, then regular italic, then regular upright.
    if (s & P_FONT_BLACK) {
        s = (s & ~kWeightBits) | P_FONT_BOLD;
        if (FaceRecord* record = findInFamily(family, s))
            return record;
    }
    if (s & P_FONT_BOLD) {
        if (FaceRecord* record = findInFamily(family, s & ~kWeightBits))
            return record;
    }
    if (s & P_FONT_THIN) {
        const uint32 light = (s & ~(P_FONT_BOLD | P_FONT_BLACK | P_FONT_MEDIUM | P_FONT_THIN)) | P_FONT_LIGHT;
        if (FaceRecord* record = findInFamily(family, light))
            return record;
    }
    if (s & (P_FONT_LIGHT | P_FONT_MEDIUM)) {
        if (FaceRecord* record = findInFamily(family, s & ~kWeightBits))
            return record;
    }
    // Drops italic but keeps a weight other than bold, so medium italic tries regular italic first
    // and reaches medium upright here.
    if (FaceRecord* record = findInFamily(family, s & ~(P_FONT_BOLD | P_FONT_ITALIC)))
        return record;
    if (FaceRecord* record = findInFamily(family, 0))
        return record;
    for (FaceRecord* record : fFaces) {
        if (record->family == family)
            return record;
    }

    const FontRegistration* system = FindRegistration("system");
    // The nested search passes false for mayFallBack, which limits the recursion to one level.
    if (mayFallBack && system != nullptr && !(system->family == family)) {
        if (FaceRecord* record = findFace("system", style, false))
            return record;
        return findFace("system", 0, false);
    }
    // Null comes back only when no face is open at all.
    return fFaces.IsEmpty() ? nullptr : fFaces.ItemAt(0);
}
