// Icon representations: equality by kind, the 'Icon' record of versions 1 and 2 and the
// "Icon:" text line.
#include <gtest/gtest.h>

#include "core/PBuffer.h"
#include "files/IconRepresentation.h"

namespace {

// Compares icons with each other and sends them through both storage forms, the binary record and
// the text line. decorated() supplies the fullest icon, with a quoted file name, an overlay and a
// text, so that a field lost on the way shows up. Both readers move a position that the tests
// check: the PBuffer position, which has to be set back to 0 after writing, and the char pointer
// that FromText advances past the line. Version 1 records and the refused ones are put together by
// hand, field by field.
IconRepresentation decorated()
{
    IconRepresentation icon(IconRepresentation::kSVGFileIcon, 0, "my \"x\".svg", 0);
    icon.overlayKind = IconRepresentation::kOverlaySVGFile;
    icon.overlayName = "badge.svg";
    icon.overlayColour = 0xFFFF0000;
    icon.overlayX = 0.25f;
    icon.overlayY = -0.25f;
    icon.overlayScale = 0.4f;
    icon.text = "A[1]";
    icon.textY = 0.1f;
    return icon;
}

} // namespace

TEST(IconRepresentationTest, EqualityLooksAtWhatTheKindDraws)
{
    using Icon = IconRepresentation;
    Icon overlayMoved = decorated();
    overlayMoved.overlayX = 0;
    Icon textRecoloured = decorated();
    textRecoloured.textColour = 0xFF00FF00;
    Icon withoutText = decorated();
    withoutText.text = "";
    // Copied from withoutText, so the two differ only in the colour of a text that is not drawn;
    // the table expects them to be equal.
    Icon textlessRecoloured = withoutText;
    textlessRecoloured.textColour = 0xFF00FF00;
    // No overlay kind is set here, so the 0.5 in overlayX must not count against a plain icon of
    // kind 2.
    Icon unusedOverlayValues(Icon::kBuiltInIcon, 'file', nullptr, 0);
    unusedOverlayValues.overlayX = 0.5f;
    struct Case {
        Icon a;
        Icon b;
        bool equal;
    };
    // Arguments are kind, code, name and colour. Kind 0 compares the code but not the name, kind 1
    // the name without regard to case and the code, kind 2 the code and colour but not the name,
    // and kind 3 the name without regard to case but not the code.
    const Case cases[] = {
        {Icon(0, 0x1), Icon(0, 0x1, "ignored"), true},
        {Icon(0, 0x1), Icon(0, 0x2), false},
        {Icon(1, 0, "A.WAV"), Icon(1, 0, "a.wav"), true},
        {Icon(1, 0, "a.wav"), Icon(1, 0x1, "a.wav"), false},
        {Icon(1, 0, "a.wav"), Icon(2, 0, "a.wav"), false},
        {Icon(2, 'file', "x", 1), Icon(2, 'file', "y", 1), true},
        {Icon(2, 'file'), Icon(2, 'fold'), false},
        {Icon(2, 'file', nullptr, 1), Icon(2, 'file', nullptr, 2), false},
        {Icon(2, 'file'), unusedOverlayValues, true},
        {Icon(3, 0, "A.svg"), Icon(3, 1, "a.SVG"), true},
        {decorated(), decorated(), true},
        {decorated(), overlayMoved, false},
        {decorated(), textRecoloured, false},
        {withoutText, textlessRecoloured, true},
        {decorated(), withoutText, false},
    };
    // Both directions are asked, because Equals has to be symmetric.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].a.Equals(cases[i].b), cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].b.Equals(cases[i].a), cases[i].equal) << "case " << i;
    }
}

TEST(IconRepresentationTest, RecordOfVersionTwoRoundTrips)
{
    const IconRepresentation icon = decorated();
    PBuffer buffer;
    icon.Write(buffer);
    // The buffer started empty, so this position is the record's length; Read has to stop exactly
    // there for data after a record to stay readable.
    const int32 size = buffer.Position();
    buffer.SetPosition(0);
    IconRepresentation read;
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(buffer.Position(), size);
    EXPECT_TRUE(read.Equals(icon));
    // Equals ignores case in names of kind 3, so the exact spelling, quotes included, is checked
    // separately.
    EXPECT_EQ(read.name, "my \"x\".svg");
    // decorated() sets neither textColour nor overlayFourth; these are the defaults after a trip
    // through the record.
    EXPECT_EQ(read.textColour, 0xFF000000u);
    EXPECT_FLOAT_EQ(read.textY, 0.1f);
    EXPECT_FLOAT_EQ(read.overlayFourth, 1.0f);
}

TEST(IconRepresentationTest, RecordOfVersionOneHasTheDefaultText)
{
    PBuffer buffer;
    // Order of the fields: tag, version, one byte of kind, code, name, colour, then the overlay's
    // kind, name, colour, x, y, scale and fourth value. Version 1 ends there, without text fields.
    buffer.AddUInt32(0x6E6F6349).AddUInt32(1).AddUInt8(2).AddUInt32('fold').AddCString("").AddUInt32(0xFF0000FF);
    buffer.AddUInt32(1).AddCString("o.svg").AddUInt32(0).AddFloat(0).AddFloat(0).AddFloat(0.3f).AddFloat(1);
    buffer.AddUInt32(0xDEADBEEF); // what follows the record
    buffer.SetPosition(0);
    IconRepresentation read;
    // Stale values show that Read puts the text fields back to their defaults: textSize goes from
    // 2 to 0.5.
    read.text = "stale";
    read.textSize = 2;
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(read.kind, 2);
    EXPECT_EQ(read.code, uint32('fold'));
    EXPECT_EQ(read.overlayName, "o.svg");
    EXPECT_FLOAT_EQ(read.overlayScale, 0.3f);
    EXPECT_EQ(read.text, "");
    EXPECT_FLOAT_EQ(read.textSize, 0.5f);
    EXPECT_EQ(read.textColour, 0xFF000000u);
    // Reading the marker proves that Read took no text fields from behind a version 1 record.
    uint32 next = 0;
    buffer.ReadUInt32(next);
    EXPECT_EQ(next, 0xDEADBEEFu);
}

TEST(IconRepresentationTest, ForeignOrShortRecordsAreRefused)
{
    IconRepresentation read;
    PBuffer empty;
    EXPECT_EQ(read.Read(empty), -1);
    // The versions just below and just above the accepted 1 and 2. Shortness is not what refuses
    // them, since headOnly below is shorter and is read.
    for (uint32 version : {0u, 3u}) {
        PBuffer buffer;
        buffer.AddUInt32(0x6E6F6349).AddUInt32(version).AddUInt8(2);
        buffer.SetPosition(0);
        EXPECT_EQ(read.Read(buffer), -1) << version;
    }
    PBuffer otherTag;
    otherTag.AddUInt32(0x49634146).AddUInt32(2);
    otherTag.SetPosition(0);
    EXPECT_EQ(read.Read(otherTag), -1);
    // A record that ends after its version reads as kind 0.
    PBuffer headOnly;
    headOnly.AddUInt32(0x6E6F6349).AddUInt32(2);
    headOnly.SetPosition(0);
    // Set to a nonzero kind first, so that the 0 afterwards must come from Read.
    read.kind = 3;
    EXPECT_EQ(read.Read(headOnly), 0);
    EXPECT_EQ(read.kind, 0);
}

TEST(IconRepresentationTest, TextLinesRoundTrip)
{
    IconRepresentation overlayCode(IconRepresentation::kBuiltInIcon, 'play', nullptr, 0xFF112233);
    overlayCode.overlayKind = 7;
    IconRepresentation textOnly(IconRepresentation::kBuiltInIcon, 'file', nullptr, 0);
    textOnly.text = "Hi \"you\"";
    textOnly.textColour = 0xFFFFFFFF;
    textOnly.textSize = 0.75f;
    // Without its file name the overlay still keeps its place, and the text after it.
    IconRepresentation unnamedOverlay = textOnly;
    // Without an overlayName the line carries the overlay kind in hex, "0x1", where the name would
    // stand.
    unnamedOverlay.overlayKind = IconRepresentation::kOverlaySVGFile;
    struct Case {
        IconRepresentation icon;
        const char* line;
    };
    // Kinds 0 and 1 write only their number. Kind 2 writes its code as quoted hex, so 'play'
    // becomes 0x706C6179, then the colour and the overlay, which is "" when there is none.
    const Case cases[] = {
        {IconRepresentation(0, 0x1), "Icon: 0 \n"},
        {IconRepresentation(1, 0, "*.wav"), "Icon: 1 \n"},
        {IconRepresentation(2, 'play', nullptr, 0xFF112233), "Icon: 2 \"0x706C6179\" 0xFF112233 \"\" \n"},
        {overlayCode, "Icon: 2 \"0x706C6179\" 0xFF112233 \"0x7\" 0x0 0.00 0.00 0.50 1.00 \n"},
        {textOnly, "Icon: 2 \"0x66696C65\" 0x0 \"\" TXT \"Hi \\\"you\\\"\" 0xFFFFFFFF 0.00 0.00 0.75 1.00 \n"},
        {unnamedOverlay, "Icon: 2 \"0x66696C65\" 0x0 \"0x1\" 0x0 0.00 0.00 0.50 1.00 TXT \"Hi \\\"you\\\"\" 0xFFFFFFFF "
                         "0.00 0.00 0.75 1.00 \n"},
        {decorated(), "Icon: 3 \"my \\\"x\\\".svg\" 0x0 \"badge.svg\" 0xFFFF0000 0.25 -0.25 0.40 1.00 "
                      "TXT \"A[1]\" 0xFF000000 0.00 0.10 0.50 1.00 \n"},
    };
    for (const Case& c : cases) {
        PString line;
        c.icon.ToText(line);
        EXPECT_EQ(line, c.line);
        // Starts with values that no row uses, so a field FromText fails to set cannot match by
        // chance.
        IconRepresentation read(5, 99, "old", 1);
        const char* cursor = line.String();
        ASSERT_EQ(read.FromText(cursor), 0) << c.line;
        EXPECT_EQ(*cursor, 0);
        EXPECT_EQ(read.kind, c.icon.kind);
        // The lines of kinds 0 and 1 drop the code and the name, so a full comparison makes sense
        // only for the later kinds.
        if (c.icon.kind > IconRepresentation::kShellIcon) {
            EXPECT_TRUE(read.Equals(c.icon)) << c.line;
            EXPECT_EQ(read.overlayKind, c.icon.overlayKind) << c.line;
            EXPECT_EQ(read.text, c.icon.text) << c.line;
        }
    }
}

TEST(IconRepresentationTest, OnlyIconLinesAreRead)
{
    const char* text = "Action: \"x\"\n";
    IconRepresentation read;
    EXPECT_EQ(read.FromText(text), -1);
    // A refused line leaves the pointer where it was, so the caller can still read the line as
    // something else.
    EXPECT_STREQ(text, "Action: \"x\"\n");
    // For kind 1 the rest of the line is skipped, newline included, and the pointer ends on the
    // next line.
    const char* shell = "Icon: 1 \"ignored\" 0x5\nNext";
    ASSERT_EQ(read.FromText(shell), 0);
    EXPECT_EQ(read.kind, 1);
    EXPECT_STREQ(shell, "Next");
}
