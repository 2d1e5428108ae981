// PURL: one URL as text, with its parts (scheme, user, password, host, port, path, path
// components and prefixes) answered on request.
// Not locked, and even the queries write the answer buffer: one thread at a time.
#pragma once

#include "core/Types.h"

class PURL {
public:
    explicit PURL(const char* text = nullptr);
    PURL(const PURL& other);
    ~PURL();
    PURL& operator=(const PURL& other) { return Assign(other); }

    PURL& Assign(const PURL& other);
    PURL& SetTo(const char* text);
    // "scheme://host/first/second"; a null part adds nothing.
    PURL& SetTo(const char* scheme, const char* host, const char* first, const char* second);
    // Adds "/" and the part without its leading slashes.
    PURL& AppendPath(const char* part);

    // Pointers into the URL itself.
    const char* String() const { return fText; }
    // The text after the (n + 1)-th '/' from the host on; null when there is none.
    const char* AfterSlash(int32 n) const;

    // Answers copied into a buffer that the next query or change reuses.
    const char* Scheme();
    const char* User();
    const char* Password();
    const char* Host();
    const char* Port();
    const char* Path();
    // The component after the (n + 1)-th '/' from the host on; null when there is none.
    const char* PathPart(int32 n);
    // The URL up to the (n + 1)-th '/' from the host on; null when there is none.
    const char* Prefix(int32 n);

    bool IsHttp();
    bool IsFtp();
    bool IsFile();
    // The port, or the scheme's own: 80 for http, 21 for ftp, 3888 for any other.
    int32 PortNumber();

private:
    void adopt(char* text);
    const char* copyOut(const char* start, size_t length);
    const char* hostStart() const { return fText + fHostOffset; }
    // The user information ends at its '@'; null when there is none.
    const char* userInfoEnd() const;
    const char* hostBegin() const;
    const char* hostEnd() const;
    const char* slash(int32 n) const;

    char* fText;            // owned, never null
    char* fScratch = nullptr; // owned answer buffer
    int32 fScratchCapacity = 0;
    int32 fHostOffset = 0;  // just after "://", or 0 when the text has none there
};
