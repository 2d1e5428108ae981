// Finding the system's CJK font through fontconfig, with the files of Debian's CJK font
// packages as the fallback.
#include "platform/FontFiles.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Characters of each script the file must have: Han, hiragana and katakana (not every CJK
// font has hangul: Droid Sans Fallback has none).
constexpr FcChar32 kSampleCharacters[] = {0x65E5, 0x3042, 0x30AB};

// FindFallbackFontFile tries these from first to last and takes the first that exists, without
// checking its characters.
constexpr const char* kDebianFiles[] = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",       // fonts-droid-fallback
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",                  // fonts-wqy-microhei
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",                    // fonts-wqy-zenhei
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",          // fonts-noto-cjk
    "/usr/share/fonts/truetype/unifont/unifont.ttf",                   // fonts-unifont
};

// stat follows symbolic links, so a link to a regular file counts, while a dangling link or a
// folder does not.
bool isFile(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// FcFontMatch returns the nearest font even when it lacks some requested characters, so the match
// itself is tested here. A font without a character set fails. The set still belongs to the
// pattern and must not be destroyed here.
bool coversSamples(FcPattern* font)
{
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch)
        return false;
    for (const FcChar32 character : kSampleCharacters) {
        if (!FcCharSetHasChar(characters, character))
            return false;
    }
    return true;
}

std::string askFontconfig()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr)
        return {};
    std::string file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcCharSet* wanted = FcCharSetCreate();
    if (pattern != nullptr && wanted != nullptr) {
        for (const FcChar32 character : kSampleCharacters)
            FcCharSetAddChar(wanted, character);
        // The pattern takes its own reference to the set, so the one created here still has to be
        // released below.
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        // Both substitutions must come before FcFontMatch, which expects a pattern already
        // completed by the configuration and the defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            // The path points into the match, so it is copied into the string before the match is
            // destroyed.
            if (coversSamples(match) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
    }
    if (wanted != nullptr)
        FcCharSetDestroy(wanted);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

} // namespace

std::string FindFallbackFontFile()
{
    std::string file = askFontconfig();
    // An empty answer, or a path that is not a regular file at this moment, leads on to the fixed
    // list.
    if (!file.empty() && isFile(file.c_str()))
        return file;
    for (const char* path : kDebianFiles) {
        if (isFile(path))
            return path;
    }
    return {};
}

} // namespace platform
