// IconRepresentation: how a file, a file type or a folder is drawn (the default icon by
// its flags, the desktop's icon for its name, a built-in icon or an SVG file in a colour,
// the last two with an optional overlay SVG and a short text on top), with its 'Icon'
// record and its "Icon:" text line.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class PBuffer;

class IconRepresentation {
public:
    enum Kind : int32 {
        kDefaultIcon = 0, // by FileFlags
        kShellIcon = 1,   // the desktop's icon of the name
        kBuiltInIcon = 2, // a four-character code of the built-in icon set
        kSVGFileIcon = 3, // an SVG file, a full path or a name in "SVG" of the data folder
    };
    enum : uint32 {
        kNoOverlay = 0,
        kOverlaySVGFile = 1,
    };
    // The colour 0 stands for this colour token.
    static constexpr uint32 kDefaultColorToken = 0xf90000;

    IconRepresentation(int32 kind = kDefaultIcon, uint32 code = 0, const char* name = nullptr, uint32 colour = 0);

    void Assign(const IconRepresentation& other) { *this = other; }
    bool Equals(const IconRepresentation& other) const;

    // The 'Icon' record, version 2. Read fails (-1) at the end of the buffer, on another
    // tag or a version other than 1 and 2; version 1 ends before the text.
    void Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);

    // The "Icon:" line, ended by "\n".
    void ToText(PString& text) const;
    // Reads the line at text and moves text past it; -1 (text unmoved) when the line does
    // not begin with "Icon:".
    status_t FromText(const char*& text);

    bool HasOverlay() const { return overlayKind != kNoOverlay; }
    bool HasText() const { return !text.IsEmpty(); }

    int32 kind;
    uint32 code;        // kind 2: the icon code; kinds 0 and 1: the file's FileFlags
    PString name;       // kind 3: the SVG file; kind 1: a file name or a masks text
    uint32 colour;      // ARGB or colour token; 0 means kDefaultColorToken
    uint32 overlayKind = kNoOverlay;
    PString overlayName;
    uint32 overlayColour = 0;
    float overlayX = 0;
    float overlayY = 0;
    float overlayScale = 0.5f;
    float overlayFourth = 1.0f; // kept and stored, not drawn
    PString text;
    uint32 textColour = 0xFF000000;
    float textX = 0;
    float textY = 0;
    float textSize = 0.5f;
    float textFourth = 1.0f; // kept and stored, not drawn
};
