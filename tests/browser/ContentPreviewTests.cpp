// The text and image previews and the content overlay, in file list rows and on their own
// on the memory-bitmap test window: scaling of thumbnails, JPEG and raw records of one
// picture, the help picture, the overlay's nine places and colours, the text's wheel,
// drag-free double click and escaping, and records too short for their headers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browser/ContentPreviews.h"
#include "browser/UIAudioContents.h"
#include "ui/widgets/UIButton.h"
#include "browser/UIContentView.h"
#include "browser/UIImageContents.h"
#include "browser/UITextContents.h"
#include "draw/RichText.h"
#include "draw/RichTextObjects.h"
#include "draw/UIColorManager.h"
#include "files/FileCache.h"
#include "tests/browser/ContentRecordSupport.h"
#include "tests/browser/FileListRowFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// A 'RGB ' or 'ARGB' record of a picture whose pixel (x, y) has the colour the function
// gives (R, G, B, A bytes).
template <class Color>
std::vector<uint8> pictureRecord(uint32 kind, int32 width, int32 height, Color color)
{
    // Each colour comes as 0xRRGGBBAA and its bytes go out from the top down. With 3 bytes the
    // loop stops before the alpha, so 0x3060C0FF gives 30 60 C0, and an 'ARGB' record gets FF as a
    // fourth byte.
    const int32 bytes = kind == kContentARGB ? 4 : 3;
    std::vector<uint8> pixels;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            const uint32 rgba = color(x, y);
            for (int32 k = 0; k < bytes; k++)
                pixels.push_back(uint8(rgba >> (24 - 8 * k)));
        }
    }
    // Width and height are stored in 16 bits each, so a picture of 65536 pixels or more on a side
    // would wrap here. Rows follow one another without padding, which makes the pixel data width *
    // height * bytes long.
    return ContentTagValue(kind, uint16(width), uint16(height), pixels.data(), pixels.size());
}

// One colour for every pixel, given as 0xRRGGBB. The shift binds tighter than the OR, so 0x3060C0
// becomes 0x3060C0FF. A width or height of 0 gives a record with a header and no pixels.
std::vector<uint8> solidRecord(int32 width, int32 height, uint32 rgb)
{
    return pictureRecord(kContentRGB, width, height, [rgb](int32, int32) { return rgb << 8 | 0xFF; });
}

// A view standing alone in the window at the frame.
template <class View> View* place(TestWindow* window, View* view, PRect frame)
{
    // The tree is changed and laid out under the window's lock. The frame is set after the view
    // has its parent, and nothing is drawn until the test calls DrawPass.
    UIWindowLocker locker(window, false);
    window->RootElement()->AddChildQuietly(view);
    view->SetFrame(frame);
    return view;
}

// A shown test window of 400 x 300 whose root element fills it, so a frame given to place() is
// also the view's place on the surface. Fonts are loaded before the root is set and the window
// shown. The tests add views with new and leave them to the window, which the destructor deletes.
struct LoneViewWindow {
    LoneViewWindow() : window(new TestWindow(PRect(0, 0, 400, 300)))
    {
        LoadTestFonts();
        window->SetRootElement(new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0), false, true,
            false);
        window->PlatformShow();
    }
    ~LoneViewWindow() { delete window; }
    TestWindow* window;
};

// The picture is 200 x 100, so a thumbnail of height 50 is 200 * 50 / 100 = 100 wide and one of
// height 33 is 66 wide. At 100 and above there is nothing to shrink: the view must show the full
// bitmap itself, not a copy, which the pointer comparison checks.
TEST(ContentPreviewTests, ThumbnailsScaleDownToTheViewHeightOnly)
{
    LoneViewWindow w;
    const std::vector<uint8> record = solidRecord(200, 100, 0x3060C0);
    auto* view = place(w.window, new UIImageContents(record.data()), PRect(10, 10, 310, 60));
    struct Case {
        int32 height;
        int32 width, shownHeight;
        bool full;
    };
    for (const Case& c : {Case{50, 100, 50, false}, Case{150, 200, 100, true}, Case{100, 200, 100, true},
             Case{33, 66, 33, false}}) {
        view->RenderThumbnail(c.height);
        ASSERT_NE(view->ShownBitmap(), nullptr) << c.height;
        EXPECT_EQ(view->ShownBitmap()->Width(), c.width) << c.height;
        EXPECT_EQ(view->ShownBitmap()->Height(), c.shownHeight) << c.height;
        EXPECT_EQ(view->ShownBitmap() == view->FullBitmap(), c.full) << c.height;
    }
    // Drawn 50 pixels high: the picture covers 100 x 50 from the view's corner, opaque.
    w.window->DrawPass();
    PBitmap* surface = w.window->Surface();
    EXPECT_EQ(surface->PixelAt(PPoint(10, 10)), 0xFF3060C0u);
    EXPECT_EQ(surface->PixelAt(PPoint(109, 59)), 0xFF3060C0u);
    // The thumbnail ends at x = 10 + 100, so column 109 is its last and 110 the first outside it,
    // although the view's frame runs on to 310.
    EXPECT_NE(surface->PixelAt(PPoint(110, 30)), 0xFF3060C0u);
    // The loop above left a thumbnail 66 pixels wide. A width of 100 here shows that drawing made
    // a new one for the view's own height of 50.
    EXPECT_EQ(view->ShownBitmap()->Width(), 100);
}

// One picture goes through both paths: as raw bytes and as a JPEG stream, each in a record of 64 x
// 32. The views are drawn one above the other on the same surface and compared pixel by pixel, so
// a swapped channel or a shifted row in one path would show as a large difference.
TEST(ContentPreviewTests, JPEGAndRawRecordsOfOnePictureShowTheSameColours)
{
    testing_support::TempFolder folder;
    const std::string png = folder / "picture.png";
    const std::string raw = folder / "picture.rgb";
    const std::string jpeg = folder / "picture.jpg";
    int status = 0;
    testing_support::RunCommand({"convert", "-size", "64x32", "gradient:red-blue", "(", "-size", "64x32",
                                    "gradient:yellow-green", "-rotate", "90", "-resize", "64x32!", ")",
                                    "-compose", "blend", "-composite", png},
        &status);
    // Each command is checked before the next one runs, because the raw file and the JPEG are both
    // made from this PNG.
    ASSERT_EQ(status, 0);
    testing_support::RunCommand({"convert", png, "-depth", "8", "rgb:" + raw}, &status);
    ASSERT_EQ(status, 0);
    testing_support::RunCommand({"convert", png, "-quality", "95", jpeg}, &status);
    ASSERT_EQ(status, 0);
    const std::string pixels = testing_support::ReadFile(raw);
    const std::string stream = testing_support::ReadFile(jpeg);
    // 64 * 32 * 3 = 6144 bytes. Any other size would mean that the raw file does not hold the
    // three 8-bit channels that the record announces.
    ASSERT_EQ(pixels.size(), 64u * 32 * 3);

    LoneViewWindow w;
    const std::vector<uint8> rgbRecord = ContentTagValue(kContentRGB, 64, 32, pixels.data(), pixels.size());
    const std::vector<uint8> jpegRecord = ContentTagValue(kContentJPEG, 64, 32, stream.data(), stream.size());
    // Both views are exactly as high as the picture, so neither is scaled and the comparison sees
    // the decoded pixels. The second view starts at y = 40, hence the y + 40 in the loop.
    auto* rgbView = place(w.window, new UIImageContents(rgbRecord.data()), PRect(0, 0, 100, 32));
    auto* jpegView = place(w.window, new UIImageContents(jpegRecord.data()), PRect(0, 40, 100, 72));
    w.window->DrawPass();
    ASSERT_NE(jpegView->ShownBitmap(), nullptr);
    ASSERT_NE(rgbView->ShownBitmap(), nullptr);
    PBitmap* surface = w.window->Surface();
    int64 difference = 0;
    for (int32 y = 0; y < 32; y++) {
        for (int32 x = 0; x < 64; x++) {
            const uint32 a = surface->GetPixel(x, y);
            const uint32 b = surface->GetPixel(x, y + 40);
            ASSERT_EQ(b >> 24, 0xFFu);
            // The channels are taken as int32 before they are subtracted. As unsigned values, 10 -
            // 12 would wrap to a huge number instead of giving a distance of 2.
            for (int32 shift : {0, 8, 16})
                difference += std::abs(int32((a >> shift) & 0xFF) - int32((b >> shift) & 0xFF));
        }
    }
    // The mean difference per channel stays within what quality 95 loses.
    EXPECT_LT(double(difference) / (64 * 32 * 3), 4.0);
    // A red corner stays red, a blue one blue.
    EXPECT_GT((surface->GetPixel(1, 41) >> 16) & 0xFF, 128u);
}

// Each record is wrong in one way, and the view must end up without a bitmap instead of reading
// past the data or showing part of a picture.
TEST(ContentPreviewTests, RecordsThatDoNotHoldTheirHeadersShowNothing)
{
    LoneViewWindow w;
    const std::vector<uint8> good = solidRecord(20, 10, 0xFF0000);
    std::vector<uint8> shortPixels = good;
    shortPixels.resize(good.size() - 1);
    // The first four bytes of a record hold the length of what follows them. The length is lowered
    // along with the data, so the record agrees with itself and only the pixels fall short: 599
    // bytes where 20 * 10 * 3 = 600 are needed.
    const uint32 shortLength = uint32(shortPixels.size() - 4);
    std::memcpy(shortPixels.data(), &shortLength, 4);
    // The text starts with the bytes that open a JPEG stream, so a look at the beginning alone
    // would accept it. Only decoding finds out that no picture follows.
    std::string garbage = "\xFF\xD8\xFF not a JPEG stream at all";
    // In order: one pixel byte missing, a width of zero, a stream that cannot be decoded, a size
    // without any pixels, and a kind that is no picture at all.
    const std::vector<uint8> cases[] = {
        shortPixels,
        solidRecord(0, 10, 0xFF0000),
        ContentTagValue(kContentJPEG, 20, 10, garbage.data(), garbage.size()),
        ContentTagValue(kContentRGB, 20, 10, nullptr, 0),
        ContentTagValue('XYZW', 1, 1, "abc", 3),
    };
    // The views are 10 high and 12 apart, so they do not overlap. The value also names the case in
    // a failure message: 24 is the third record.
    int32 top = 0;
    for (const std::vector<uint8>& record : cases) {
        auto* view = place(w.window, new UIImageContents(record.data()), PRect(0, float(top), 50, float(top + 10)));
        view->RenderThumbnail(10);
        EXPECT_EQ(view->ShownBitmap(), nullptr) << top;
        top += 12;
    }
    // Nothing is checked after this pass. It makes the views draw while they have no bitmap, which
    // must not crash.
    w.window->DrawPass();
}

// The size in the record and the size in the stream must agree exactly. The stream is 16 x 8
// throughout: a record that claims 17 x 8 would need pixels the stream lacks, and one that claims
// 16 x 4 is refused too, although the stream has more than enough.
TEST(ContentPreviewTests, AJPEGOfAnotherSizeThanItsRecordShowsNothing)
{
    testing_support::TempFolder folder;
    int status = 0;
    testing_support::RunCommand({"convert", "-size", "16x8", "xc:orange", folder / "small.jpg"}, &status);
    ASSERT_EQ(status, 0);
    const std::string stream = testing_support::ReadFile(folder / "small.jpg");
    LoneViewWindow w;
    for (const auto& [width, height] : {std::pair{16, 8}, std::pair{17, 8}, std::pair{16, 4}}) {
        const std::vector<uint8> record = ContentTagValue(kContentJPEG, uint16(width), uint16(height), stream.data(),
            stream.size());
        auto* view = place(w.window, new UIImageContents(record.data()), PRect(0, 0, 50, 8));
        view->RenderThumbnail(8);
        EXPECT_EQ(view->ShownBitmap() != nullptr, width == 16 && height == 8) << width << "x" << height;
    }
}

// Positions run down the columns: 0 to 2 are the left column from top to bottom, 3 to 5 the middle
// one and 6 to 8 the right one.
TEST(ContentPreviewTests, OverlayBoxPlacesByPosition)
{
    // View 100 x 50, text 20 x 10, margin 2.
    const PPoint expected[9] = {{2, 2}, {2, 19}, {2, 34}, {39, 2}, {39, 19}, {39, 34}, {74, 2}, {74, 19}, {74, 34}};
    // The expected values follow from the sizes. The near edge is the margin, 2; the middle is
    // (100 - 20 - 2) / 2 = 39 across and (50 - 10 - 2) / 2 = 19 down; the far edge is 100 - 20 - 3
    // * 2 = 74 across and 50 - 10 - 3 * 2 = 34 down.
    for (int32 position = 0; position < 9; position++) {
        const PPoint at = ContentOverlayOffset(position, 100, 50, 20, 10, 2);
        EXPECT_EQ(at.x, expected[position].x) << position;
        EXPECT_EQ(at.y, expected[position].y) << position;
    }
    // A text larger than the view keeps the box at the view's edge.
    EXPECT_EQ(ContentOverlayOffset(8, 10, 5, 20, 10, 2).x, 0);
    // The far-edge sums would be 10 - 20 - 6 = -16 across and 5 - 10 - 6 = -11 down. Both end at
    // 0, not at the margin.
    EXPECT_EQ(ContentOverlayOffset(8, 10, 5, 20, 10, 2).y, 0);
}

// A file list with a single Content column, 300 wide, set up to print the file's Format over the
// preview. With realValue1 at 0 the tests look for the overlay box in the view's top left corner.
struct ContentRowFixture : FileListFixture {
    ContentRowFixture() : FileListFixture({{FileHeaders::kContent, 300}}, PRect(0, 0, 400, 300))
    {
        column = settings.headers.HeaderAt(0);
        column->infoTemplate = "{Format}";
        column->visualization = 1;
        column->realValue1 = 0;
    }
    // A row for a file with the tags, its Content cell holding the view.
    UIFileListItem* rowWith(UIElement* view, const char* name, float height)
    {
        FileInfo& entry = addEntry(name);
        entry.file_cache = folder->AddFileCache(name);
        // The tags are in the cache before the row exists, so the overlay and the help find them
        // from the first draw on. A test that wants other values sets them again before it draws.
        entry.file_cache->SetStringTag("Format", 0, "PNG");
        entry.file_cache->SetStringTag("Resolution", 0, "200x100");
        UIWindowLocker locker(window, false);
        UIFileListItem* row = addRow(entry);
        row->SetCellElement(0, view);
        row->SetVerticalZoom(height);
        return row;
    }
    // Points into settings.headers and is not owned. Tests change the column through it before
    // they add a row.
    FileHeaders::FileHeader* column;
};

// A colour whose top byte is zero draws nothing, for the box as for the text. The picture is
// white, the box magenta and the text black, so the pixels of each can be counted apart.
TEST(ContentPreviewTests, OverlayDrawsOnlyLiteralColours)
{
    struct Case {
        uint64 background, text;
        bool box, ink;
    };
    const Case cases[] = {
        {0xFFFF00FF, 0xFF000000, true, true},
        {0x00F30000, 0xFF000000, false, true}, // a token is not drawn
        {0xFFFF00FF, 0x00FFFFFF, true, false},
        {0, 0, false, false},
    };
    for (const Case& c : cases) {
        // Every case gets its own list, so no box or text of an earlier case can be left on the
        // surface.
        ContentRowFixture f;
        f.column->intValue1 = c.background;
        f.column->intValue2 = c.text;
        const std::vector<uint8> record = solidRecord(200, 100, 0xFFFFFF);
        auto* view = new UIImageContents(record.data());
        f.rowWith(view, "picture.png", 100);
        f.draw();
        const PRect frame = view->Frame();
        // The area searched below reaches 20 pixels down from the view's top, so a lower view
        // would let it run into something else.
        ASSERT_GT(frame.Height(), 20);
        const PRect box(frame.left + 2, frame.top + 2, frame.left + 60, frame.top + 20);
        EXPECT_EQ(f.countPixels(box, 0xFFFF00FF) > 20, c.box) << c.background;
        // Compared as one number, white and magenta both lie far above 0x404040, so only the black
        // text counts as dark. The limits of 20 and 5 pixels leave room for the font's shapes and
        // soft edges.
        int32 dark = 0;
        for (float y = box.top; y < box.bottom; y++) {
            for (float x = box.left; x < box.right; x++)
                dark += (f.pixel(x, y) & 0xFFFFFF) < 0x404040 ? 1 : 0;
        }
        EXPECT_EQ(dark > 5, c.ink) << c.text;
        // Outside the box the picture is untouched.
        EXPECT_EQ(f.pixel(frame.left + 150, frame.top + 60), 0xFFFFFFFFu);
    }
}

// The row is only 40 high and shows a thumbnail, but the help must name the full bitmap of 200 x
// 100. The help text refers to it by address, and RichTextObjects turns that address back into a
// bitmap.
TEST(ContentPreviewTests, ImageHelpShowsTheFormatLineAndThePictureAtItsSize)
{
    ContentRowFixture f;
    const std::vector<uint8> record = solidRecord(200, 100, 0x20A040);
    auto* view = new UIImageContents(record.data());
    f.rowWith(view, "picture.png", 40);
    f.draw();
    view->HelpTextAt(PPoint(5, 5));
    const std::string help = view->HelpText();
    ASSERT_EQ(help.rfind("PNG 200x100\n[0x", 0), 0u) << help;
    // "PNG 200x100" is 11 characters, and the line feed, the bracket and "0x" make 15, so the
    // hexadecimal digits start there. The conversion stops by itself at the first character that
    // is no digit.
    const PBitmap* picture = RichTextObjects::FindBitmap(uintptr_t(std::strtoull(help.c_str() + 15, nullptr, 16)));
    ASSERT_EQ(picture, view->FullBitmap());
    EXPECT_EQ(picture->Width(), 200);
    EXPECT_EQ(picture->Height(), 100);
    // Laying out the help text proves that the reference is drawn as a picture: one line of text
    // and a bare address would be far lower than 100 pixels.
    RichText text(help.c_str());
    EXPECT_GE(text.Height(), 100);
    // Freed with the view, the picture is no longer reachable from any text.
    const auto address = uintptr_t(picture);
    {
        UIWindowLocker locker(f.window, false);
        f.list->RemoveItem(f.list->ItemAt(0), true);
    }
    // The address was kept as a number because the bitmap is gone by now. It is only looked up and
    // never read through.
    EXPECT_EQ(RichTextObjects::FindBitmap(address), nullptr);
}

// Here the column creates the view itself, from the kind of record in the file's Content tag; no
// test code puts an element in the cell.
TEST(ContentPreviewTests, TheContentColumnMakesThePreviewOfItsKindFromItsOwnCopy)
{
    RegisterContentPreviews();
    // The second call is deliberate: registering again must leave the choice of previews as it
    // was.
    RegisterContentPreviews();
    ContentRowFixture f;
    // Switches off what the fixture set for the overlay, so the pixel read near the view's corner
    // belongs to the picture.
    f.column->visualization = 0;
    const std::vector<uint8> red = solidRecord(40, 20, 0xFF0000);
    const std::vector<uint8> blue = solidRecord(40, 20, 0x0000FF);
    const std::vector<uint8> text = TextTagValue(kContentASCII, "some text");
    struct Case {
        const char* name;
        const std::vector<uint8>& record;
        bool image;
    };
    for (const Case& c : {Case{"red.png", red, true}, Case{"notes.txt", text, false}}) {
        FileInfo& entry = f.addEntry(c.name);
        entry.file_cache = f.folder->AddFileCache(c.name);
        // SetBlobTag takes the length as an argument, so the record's own four length bytes are
        // skipped. The tag has to be there before addRow, as the view is looked up in the row
        // right after it.
        entry.file_cache->SetBlobTag("Content", 0, c.record.data() + 4, int32(c.record.size() - 4));
        UIWindowLocker locker(f.window, false);
        UIFileListItem* row = f.addRow(entry);
        row->SetVerticalZoom(40);
        UIElement* view = row->CellAt(0).element;
        EXPECT_EQ(dynamic_cast<UIImageContents*>(view) != nullptr, c.image) << c.name;
        EXPECT_EQ(dynamic_cast<UITextContents*>(view) != nullptr, !c.image) << c.name;
    }
    f.draw();
    // The first row is red.png, and the loop has already checked its type, so a static cast will
    // do.
    auto* picture = static_cast<UIImageContents*>(f.list->ItemAt(0)->ChildAt(0));
    const PRect frame = picture->Frame();
    EXPECT_EQ(f.pixel(frame.left + 5, frame.top + 5), 0xFFFF0000u);
    // A new extraction replaces the tag's value while the row lives: the view keeps
    // showing its own copy and never reads the replaced one.
    f.entries[0].file_cache->SetBlobTag("Content", 0, blue.data() + 4, int32(blue.size() - 4));
    // Without this the second draw could leave the old red pixels standing, and the check would
    // pass without the view having drawn again.
    picture->Invalidate();
    f.draw();
    EXPECT_EQ(f.pixel(frame.left + 5, frame.top + 5), 0xFFFF0000u);
}

// The same kind of help as for images, with a waveform rendered for the purpose. The 64 value
// pairs rise in one channel and fall in the other, up to 63 * 400 = 25200, which fits in 16 bits.
TEST(ContentPreviewTests, AudioHelpShowsTheFormatLineAndAWaveformOf600By100)
{
    ContentRowFixture f;
    std::vector<int16> values;
    for (int32 i = 0; i < 64; i++)
        values.insert(values.end(), {int16(i * 400), int16(-i * 400)});
    const std::vector<uint8> record = WaveformTagValue(kContentSampleData, 64, 2, values);
    auto* view = new UIAudioContents(record.data());
    UIFileListItem* row = f.rowWith(view, "stereo.wav", 40);
    // rowWith has stored "PNG" as the Format. It is replaced here, before the first draw.
    row->Entry()->file_cache->SetStringTag("Format", 0, "WAV");
    row->Entry()->file_cache->SetStringTag("Channels", 0, "2");
    row->Entry()->file_cache->SetStringTag("Sampling Rate", 0, "48000 Hz");
    f.draw();
    // The waveform in the row is made for the width the view got from its cell, unlike the one in
    // the help, whose size is fixed.
    EXPECT_EQ(view->Waveform()->Width(), int32(view->Frame().Width()));
    EXPECT_EQ(view->HelpBitmap(), nullptr) << "rendered only when help is asked for";
    view->HelpTextAt(PPoint(5, 5));
    const std::string help = view->HelpText();
    ASSERT_EQ(help.rfind("WAV 2-ch 48000 Hz\n[0x", 0), 0u) << help;
    // "WAV 2-ch 48000 Hz" is 17 characters; with the line feed, the bracket and "0x" the digits
    // start at 21.
    const PBitmap* picture = RichTextObjects::FindBitmap(uintptr_t(std::strtoull(help.c_str() + 21, nullptr, 16)));
    ASSERT_EQ(picture, view->HelpBitmap());
    EXPECT_EQ(picture->Width(), 600);
    EXPECT_EQ(picture->Height(), 100);
    // Both channels are drawn, one band each.
    const PRect top = InkBounds(*picture, [](uint32 pixel) { return (pixel >> 24) != 0; });
    // Ink in the first 10 rows and beyond row 90 means that the two bands together fill the
    // height. A waveform in one half only would fail one of the two checks.
    EXPECT_LT(top.top, 10);
    EXPECT_GT(top.bottom, 90);
    // The button's frame is in the same coordinates as the view's, one pixel in from its corner.
    EXPECT_EQ(view->PlayButton()->Frame().LeftTop(), view->Frame().LeftTop() + PPoint(1, 1));
}

// Text views: a parent that records the wheel events passed to it.
struct TextWindow : LoneViewWindow {
    explicit TextWindow(const std::string& text, float height)
        : record(TextTagValue(kContentUTF8, text))
    {
        // Opaque black, so that the search for dark pixels in the bracket test finds the text.
        UIColorManager::Get()->SetColor(0xf30000, 0xFF000000); // "Normal text"
        parent = new UIElement(PRect(0, 0, 300, 300), "parent", 0, 0, 64000, 0, 64000, 1, 0);
        // The handler counts what the view does not use itself. It holds this object's address, so
        // a TextWindow must stay where it was built.
        parent->SetMouseWheelHandler([this](UIElement*, float, uint32) { passed++; });
        view = new UITextContents(record.data());
        UIWindowLocker locker(window, false);
        window->RootElement()->AddChildQuietly(parent);
        parent->AddChildQuietly(view);
        view->SetFrame(PRect(0, 0, 200, height));
    }
    // Calls the view directly at a point inside it, so the test does not depend on how the window
    // finds the element under the pointer. Negative values scroll towards the end of the text.
    void wheel(float delta)
    {
        UIWindowLocker locker(window, false);
        view->MouseWheel(PPoint(10, 10), delta, 0);
    }
    // A member and not a local of the constructor, because the view is built from a pointer into
    // it.
    std::vector<uint8> record;
    UIElement* parent;
    UITextContents* view;
    int32 passed = 0;
};

std::string lines(int32 count)
{
    std::string text;
    for (int32 i = 0; i < count; i++)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// The offset runs from 0 to the text's height less the view's 60 pixels, in steps of 10 for each
// wheel event.
TEST(ContentPreviewTests, TallTextScrollsByTheWheelWithinItsEnds)
{
    TextWindow w(lines(30), 60);
    const float range = w.view->TextHeight() - 60;
    // The steps below go 20 pixels down, so a text with less room to scroll would stop early and
    // make the numbers meaningless.
    ASSERT_GT(range, 40);
    w.wheel(-1);
    EXPECT_EQ(w.view->ScrollOffset(), 10);
    // The offset goes from 10 to 20 and not to 40: only the direction of the wheel counts, not how
    // far it turned.
    w.wheel(-3);
    EXPECT_EQ(w.view->ScrollOffset(), 20);
    for (int32 i = 0; i < 200; i++)
        w.wheel(-1);
    // 200 events would add up to 2000 pixels, so the offset must have stopped at the end. The step
    // back then starts from exactly there, even when the range is no multiple of 10.
    EXPECT_EQ(w.view->ScrollOffset(), range);
    w.wheel(1);
    EXPECT_EQ(w.view->ScrollOffset(), range - 10);
    for (int32 i = 0; i < 200; i++)
        w.wheel(1);
    EXPECT_EQ(w.view->ScrollOffset(), 0);
    // At either end the view still keeps the wheel for itself. Only a text that fits hands it to
    // the parent.
    EXPECT_EQ(w.passed, 0);

    // A double click on the scrolled text goes back to its top.
    w.wheel(-1);
    w.wheel(-1);
    ASSERT_EQ(w.view->ScrollOffset(), 20);
    // The second argument is the button and the third the number of clicks. Further down, a single
    // click with button 2 has the same effect.
    w.view->MouseDown(PPoint(10, 10), 1, 2, 0);
    EXPECT_EQ(w.view->ScrollOffset(), 0);
    w.wheel(-1);
    w.view->MouseDown(PPoint(10, 10), 2, 1, 0);
    EXPECT_EQ(w.view->ScrollOffset(), 0);

    // Dragged up by 20 pixels, the text follows the pointer.
    w.window->ScriptMouse({{PPoint(10, 50), 1}, {PPoint(10, 30), 1}, {PPoint(10, 30), 0}});
    // The pointer's way is scripted beforehand because MouseDown follows the drag itself and
    // returns after the release, the last entry with no button. From 50 to 30 gives an offset of
    // 20.
    w.view->MouseDown(PPoint(10, 50), 1, 1, 0);
    EXPECT_EQ(w.view->ScrollOffset(), 20);
}

// With nothing to scroll, both directions go to the parent and the offset stays 0, so a list
// around the preview can scroll instead.
TEST(ContentPreviewTests, ShortTextPassesTheWheelOn)
{
    TextWindow w("one line", 60);
    ASSERT_LT(w.view->TextHeight(), 60);
    w.wheel(-1);
    w.wheel(1);
    EXPECT_EQ(w.passed, 2);
    EXPECT_EQ(w.view->ScrollOffset(), 0);
    w.view->MouseDown(PPoint(10, 10), 1, 2, 0);
    EXPECT_EQ(w.view->ScrollOffset(), 0);
}

TEST(ContentPreviewTests, TextKeepsItsBracketsAndStopsAtItsEnd)
{
    // "[b]x" is text, not markup; a record without its zero byte ends with the record.
    const auto inkWidth = [](const std::string& text) {
        TextWindow w(text, 60);
        w.window->DrawPass();
        return InkBounds(*w.window->Surface(), [](uint32 pixel) { return (pixel & 0xFF) < 0x80 && (pixel >> 24) != 0; })
            .Width();
    };
    // Drawn as text, the four characters are clearly wider than 2.5 times one "x". Read as markup,
    // only a bold "x" would remain, about as wide as the plain one.
    const float bracketed = inkWidth("[b]x");
    const float plain = inkWidth("x");
    ASSERT_GT(plain, 0);
    EXPECT_GT(bracketed, 2.5f * plain);
    TextWindow w("[b]x", 60);
    w.view->HelpTextAt(PPoint(1, 1));
    // Help is shown as rich text, so the view has to escape what it hands over. Otherwise the
    // brackets would turn into markup there.
    EXPECT_STREQ(w.view->HelpText(), RichText::Escape("[b]x").String());

    // In a text record the characters start where a picture has its width and height. With the low
    // byte first, 0x6261 and 0x6463 are "ab" and "cd", and "ef" follows as data without a closing
    // zero.
    std::vector<uint8> unterminated = ContentTagValue(kContentASCII, 0x6261, 0x6463, "ef", 2);
    EXPECT_STREQ(ReadTextContent(CopyContentTagValue(unterminated.data())).String(), "abcdef");
    EXPECT_STREQ(ReadTextContent(CopyContentTagValue(TextTagValue(kContentUTF8, "").data())).String(), "");
}

} // namespace
