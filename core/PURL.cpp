// PURL: parts of a URL found by scanning from the host start; answers are copied into one
// reusable buffer.
#include "core/PURL.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/PString.h"
#include "core/Saturate.h"

namespace {

// Keeps a URL as one owned string and finds its parts anew on each query. Every change of the text
// goes through adopt, which also sets fHostOffset; the scans for user information, host and
// slashes start there, so the slashes of "://" are not counted. Answers made by copyOut share
// fScratch, so a caller must use or copy one before asking for the next.
char* duplicate(const char* text)
{
    const size_t length = std::strlen(text != nullptr ? text : "");
    char* copy = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(copy, text != nullptr ? text : "", length + 1);
    return copy;
}

} // namespace

PURL::PURL(const char* text) : fText(nullptr)
{
    adopt(duplicate(text));
}

PURL::PURL(const PURL& other) : fText(nullptr)
{
    adopt(duplicate(other.fText));
}

PURL::~PURL()
{
    std::free(fText);
    std::free(fScratch);
}

void PURL::adopt(char* text)
{
    std::free(fText);
    fText = text;
    const char* colon = std::strchr(fText, ':');
    fHostOffset = (colon != nullptr && colon[1] == '/' && colon[2] == '/') ? int32(colon + 3 - fText) : 0;
}

PURL& PURL::Assign(const PURL& other)
{
    if (&other != this)
        adopt(duplicate(other.fText));
    return *this;
}

PURL& PURL::SetTo(const char* text)
{
    // The text may be our own (a pointer from String or AfterSlash): copy it first.
    adopt(duplicate(text));
    return *this;
}

PURL& PURL::SetTo(const char* scheme, const char* host, const char* first, const char* second)
{
    // The whole text is built before the old one is replaced, so the arguments may point into this
    // URL. An empty part, unlike a null one, still adds its slash.
    std::string text(scheme != nullptr ? scheme : "");
    text += "://";
    text += host != nullptr ? host : "";
    for (const char* part : {first, second}) {
        if (part != nullptr) {
            text += '/';
            text += part;
        }
    }
    return SetTo(text.c_str());
}

PURL& PURL::AppendPath(const char* part)
{
    if (part == nullptr || part[0] == 0)
        return *this;
    while (*part == '/')
        ++part;
    std::string text(fText);
    text += '/';
    text += part;
    return SetTo(text.c_str());
}

// --- parts ------------------------------------------------------------------------------

// User information stops at the first '/' after the host start, so an '@' in the path
// ("http://host/a@b") is not taken for one.
const char* PURL::userInfoEnd() const
{
    const char* start = hostStart();
    const size_t span = std::strcspn(start, "@/");
    return start[span] == '@' ? start + span : nullptr;
}

const char* PURL::hostBegin() const
{
    const char* at = userInfoEnd();
    return at != nullptr ? at + 1 : hostStart();
}

const char* PURL::hostEnd() const
{
    const char* host = hostBegin();
    return host + std::strcspn(host, ":/");
}

// The (n + 1)-th '/' from the host start, or null.
const char* PURL::slash(int32 n) const
{
    if (n < 0)
        return nullptr;
    const char* found = std::strchr(hostStart(), '/');
    for (int32 i = 0; i < n && found != nullptr; ++i)
        found = std::strchr(found + 1, '/');
    return found;
}

// start must not point into fScratch, which may be freed before the copy. The buffer grows when
// needed and never shrinks.
const char* PURL::copyOut(const char* start, size_t length)
{
    if (fScratch == nullptr || size_t(fScratchCapacity) < length + 1) {
        std::free(fScratch);
        fScratch = static_cast<char*>(std::malloc(length + 1));
        fScratchCapacity = int32(length + 1);
    }
    std::memcpy(fScratch, start, length);
    fScratch[length] = 0;
    return fScratch;
}

const char* PURL::AfterSlash(int32 n) const
{
    const char* found = slash(n);
    return found != nullptr ? found + 1 : nullptr;
}

const char* PURL::Scheme()
{
    return copyOut(fText, fHostOffset > 0 ? size_t(fHostOffset - 3) : 0);
}

const char* PURL::User()
{
    const char* at = userInfoEnd();
    if (at == nullptr)
        return copyOut("", 0);
    const char* start = hostStart();
    const size_t span = std::strcspn(start, ":@");
    return copyOut(start, span);
}

const char* PURL::Password()
{
    const char* at = userInfoEnd();
    const char* colon = at != nullptr ? std::strchr(hostStart(), ':') : nullptr;
    if (colon == nullptr || colon > at)
        return copyOut("", 0);
    return copyOut(colon + 1, size_t(at - colon - 1));
}

const char* PURL::Host()
{
    const char* host = hostBegin();
    return copyOut(host, size_t(hostEnd() - host));
}

const char* PURL::Port()
{
    const char* end = hostEnd();
    if (*end != ':')
        return copyOut("", 0);
    return copyOut(end + 1, std::strcspn(end + 1, "/"));
}

const char* PURL::Path()
{
    const char* found = slash(0);
    return found != nullptr ? copyOut(found, std::strlen(found)) : copyOut("/", 1);
}

const char* PURL::PathPart(int32 n)
{
    const char* found = slash(n);
    if (found == nullptr)
        return nullptr;
    return copyOut(found + 1, std::strcspn(found + 1, "/"));
}

const char* PURL::Prefix(int32 n)
{
    const char* found = slash(n);
    return found != nullptr ? copyOut(fText, size_t(found - fText)) : nullptr;
}

bool PURL::IsHttp()
{
    return StrNCaseCmp(Scheme(), "http", 4) == 0;
}

bool PURL::IsFtp()
{
    return StrNCaseCmp(Scheme(), "ftp", 3) == 0;
}

bool PURL::IsFile()
{
    return StrNCaseCmp(Scheme(), "file", 4) == 0;
}

int32 PURL::PortNumber()
{
    const char* port = Port();
    if (port[0] != 0) {
        return SaturateToInt32(std::strtoll(port, nullptr, 10));
    }
    if (IsHttp())
        return 80;
    if (IsFtp())
        return 21;
    return 3888;
}
