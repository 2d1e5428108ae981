// The texts of the build, from the definitions the build system gives this file.
#include "app/BuildInfo.h"

#include <array>

namespace {

// Each character of the download page is kept with this added.
constexpr char kScrambleOffset = 7;

template <size_t N> constexpr std::array<char, N> scrambled(const char (&text)[N])
{
    std::array<char, N> out{};
    for (size_t i = 0; i + 1 < N; i++)
        out[i] = char(text[i] + kScrambleOffset);
    return out;
}

constexpr auto kDownloadPage = scrambled(PLIMO_DOWNLOAD_PAGE);

} // namespace

const char* PlimoVersionText()
{
    return PLIMO_VERSION " (" PLIMO_ARCHITECTURE ")";
}

const char* PlimoBuildDate()
{
    return PLIMO_BUILD_DATE;
}

const char* PlimoWindowTitle()
{
    return "Plimo v" PLIMO_VERSION " (" PLIMO_ARCHITECTURE ")";
}

const char* PlimoVersionNumber()
{
    return PLIMO_VERSION;
}

const char* PlimoUserGuideAddress()
{
    return PLIMO_USER_GUIDE;
}

const char* PlimoSupportMailbox()
{
    return PLIMO_SUPPORT_MAIL;
}

void UnscrambleDownloadPage(char* buffer, int32 size)
{
    if (size <= 0)
        return;
    int32 i = 0;
    for (; i + 1 < size && i + 1 < int32(kDownloadPage.size()); i++)
        buffer[i] = char(kDownloadPage[size_t(i)] - kScrambleOffset);
    buffer[i] = 0;
}
