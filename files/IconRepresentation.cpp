// IconRepresentation: equality, the 'Icon' record and the "Icon:" text line.
#include "files/IconRepresentation.h"

#include "core/PBuffer.h"
#include "files/QuotedText.h"

namespace {

// Compares icon descriptions and converts them to and from a binary record and a text line. Most
// values carry no label in either form, so Write and Read must keep the same field order, and so
// must ToText and FromText. The record holds every field whatever the kind. The text line holds a
// part that depends on the kind, with its floats rounded.
constexpr uint32 kIconTag = 0x6E6F6349; // "Icon" in reading order
constexpr uint32 kIconVersion = 2;

bool sameFourValues(float a0, float a1, float a2, float a3, float b0, float b1, float b2, float b3)
{
    return a0 == b0 && a1 == b1 && a2 == b2 && a3 == b3;
}

// Two decimals are kept, so 0.333 goes out as 0.33 and a line read back need not equal its source.
// The trailing space parts the last value from what follows.
void appendValues(PString& line, float a, float b, float c, float d)
{
    line.AppendString(PString::Format("%.2f %.2f %.2f %.2f ", double(a), double(b), double(c), double(d)));
}

} // namespace

IconRepresentation::IconRepresentation(int32 kind, uint32 code, const char* name, uint32 colour)
    : kind(kind), code(code), name(name), colour(colour)
{
}

// Compares only what counts for the kind, so a leftover overlay colour without an overlay makes no
// difference. Colours are compared as stored: 0 and kDefaultColorToken differ here.
bool IconRepresentation::Equals(const IconRepresentation& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
        case kDefaultIcon:
            return code == other.code;
        case kShellIcon:
            return code == other.code && name.EqualsIgnoreCase(other.name);
        case kBuiltInIcon:
        case kSVGFileIcon:
            break;
        default:
            return true;
    }
    if (overlayKind != other.overlayKind)
        return false;
    // The overlay kinds are equal by now, so asking this object answers for both. HasText below
    // rests on the equal texts in the same way.
    if (HasOverlay()
        && (overlayColour != other.overlayColour
            || !sameFourValues(overlayX, overlayY, overlayScale, overlayFourth, other.overlayX, other.overlayY,
                other.overlayScale, other.overlayFourth)
            || !overlayName.EqualsIgnoreCase(other.overlayName)))
        return false;
    if (colour != other.colour || !text.EqualsString(other.text))
        return false;
    if (HasText()
        && (textColour != other.textColour
            || !sameFourValues(textX, textY, textSize, textFourth, other.textX, other.textY, other.textSize,
                other.textFourth)))
        return false;
    return kind == kBuiltInIcon ? code == other.code : name.EqualsIgnoreCase(other.name);
}

void IconRepresentation::Write(PBuffer& buffer) const
{
    // Fields the kind leaves unused go out too, so the layout depends on the version alone.
    buffer.AddUInt32(kIconTag).AddUInt32(kIconVersion).AddUInt8(uint8(kind)).AddUInt32(code);
    buffer.AddString(name).AddUInt32(colour).AddUInt32(overlayKind).AddString(overlayName).AddUInt32(overlayColour);
    buffer.AddFloat(overlayX).AddFloat(overlayY).AddFloat(overlayScale).AddFloat(overlayFourth);
    buffer.AddString(text).AddUInt32(textColour);
    buffer.AddFloat(textX).AddFloat(textY).AddFloat(textSize).AddFloat(textFourth);
}

status_t IconRepresentation::Read(PBuffer& buffer)
{
    // The eight bytes are the tag and the version. Both are read into locals, so a refused record
    // leaves the object as it was.
    if (buffer.Remaining() < 8)
        return -1;
    uint32 tag = 0;
    uint32 version = 0;
    buffer.ReadUInt32(tag).ReadUInt32(version);
    if (tag != kIconTag || (version != 1 && version != 2))
        return -1;
    uint8 kindByte = 0;
    buffer.ReadUInt8(kindByte).ReadUInt32(code);
    kind = kindByte;
    buffer.ReadString(name).ReadUInt32(colour).ReadUInt32(overlayKind).ReadString(overlayName).ReadUInt32(overlayColour);
    buffer.ReadFloat(overlayX).ReadFloat(overlayY).ReadFloat(overlayScale).ReadFloat(overlayFourth);
    // The text fields are set to their defaults here, or an object used before would keep its old
    // text.
    if (version == 1) {
        const IconRepresentation defaults;
        text = defaults.text;
        textColour = defaults.textColour;
        textX = defaults.textX;
        textY = defaults.textY;
        textSize = defaults.textSize;
        textFourth = defaults.textFourth;
        return 0;
    }
    buffer.ReadString(text).ReadUInt32(textColour);
    buffer.ReadFloat(textX).ReadFloat(textY).ReadFloat(textSize).ReadFloat(textFourth);
    return 0;
}

// With kind 2, code 0x41, colour 0xFF, no overlay and no text, the line is: Icon: 2 "0x41" 0xFF ""
// and the newline. Kinds 0 and 1 write their number alone; their code and name are not in the
// line, and FromText leaves both fields unchanged.
void IconRepresentation::ToText(PString& line) const
{
    line.AppendString(PString::Format("Icon: %d ", int(kind)));
    if (kind == kBuiltInIcon)
        line.AppendString(PString::Format("\"0x%X\" ", unsigned(code)));
    else if (kind == kSVGFileIcon)
        AppendQuoted(line, name);
    if (kind > kShellIcon) {
        line.AppendString(PString::Format("0x%X ", unsigned(colour)));
        // Empty quotes read as no overlay: a file overlay without a name goes by its code.
        if (overlayKind == kNoOverlay)
            line.Append("\"\" ");
        else if (overlayKind == kOverlaySVGFile && !overlayName.IsEmpty())
            AppendQuoted(line, overlayName);
        else
            line.AppendString(PString::Format("\"0x%X\" ", unsigned(overlayKind)));
        if (HasOverlay()) {
            line.AppendString(PString::Format("0x%X ", unsigned(overlayColour)));
            appendValues(line, overlayX, overlayY, overlayScale, overlayFourth);
        }
        if (HasText()) {
            line.Append("TXT ");
            AppendQuoted(line, text);
            line.AppendString(PString::Format("0x%X ", unsigned(textColour)));
            appendValues(line, textX, textY, textSize, textFourth);
        }
    }
    line.Append("\n");
}

status_t IconRepresentation::FromText(const char*& source)
{
    const char* next = source;
    TextFormLine line(TextFormLine::TakeLine(next));
    if (!line.TakeKeyword("Icon:"))
        return -1;
    // The caller's position moves only now, past the whole line, so after a -1 the same line can
    // be tried as something else.
    source = next;
    kind = line.TakeInteger();
    if (kind == kDefaultIcon || kind == kShellIcon)
        return 0;
    if (kind == kBuiltInIcon)
        code = uint32(line.TakeWord().ToInt64());
    else if (kind == kSVGFileIcon)
        name = line.TakeQuoted();
    colour = uint32(line.TakeInteger());
    overlayKind = kNoOverlay;
    overlayName = "";
    text = "";
    PString token = line.TakeWord();
    // TXT at once means no overlay, and an empty word is the "" that ToText writes for none. Any
    // other word is an overlay: one like 0x1 gives the overlay kind as a number and leaves the
    // name empty, else the word is the SVG file's name. After each branch token holds the word
    // that may be TXT.
    if (!token.Equals("TXT") && !token.IsEmpty()) {
        if (token.StartsWith("0x")) {
            overlayKind = uint32(token.ToInt64());
        } else {
            overlayKind = kOverlaySVGFile;
            overlayName = token;
        }
        overlayColour = uint32(line.TakeInteger());
        overlayX = line.TakeFloat();
        overlayY = line.TakeFloat();
        overlayScale = line.TakeFloat();
        overlayFourth = line.TakeFloat();
        token = line.TakeWord();
    } else if (token.IsEmpty()) {
        token = line.TakeWord();
    }
    if (token.Equals("TXT")) {
        text = line.TakeQuoted();
        textColour = uint32(line.TakeInteger());
        textX = line.TakeFloat();
        textY = line.TakeFloat();
        textSize = line.TakeFloat();
        textFourth = line.TakeFloat();
    }
    return 0;
}
