// The content-view table in file list rows: a registered code gives its view in the
// Content column, other codes and blocks too short for a code give a text cell; the
// maker's bytes are its own; a preview's height is told without making it, also from what
// is left of an evicted record; the Path column shows the link target escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "browser/ContentPreviews.h"
#include "browser/ContentViews.h"
#include "browser/FileListCells.h"
#include "files/FileCache.h"
#include "files/TagTypes.h"
#include "tests/browser/FileListRowFixture.h"

namespace {

constexpr uint32 kTestCode = 'TEST';

// A view that keeps what its maker was given.
class TestContentView : public UIElement {
public:
    explicit TestContentView(ContentViewSource& source)
        : UIElement(PRect(0, 0, 10, 10), "test content", 0, 1, 64000, 1, 40, 1, 0),
          code(source.code), block(std::move(source.block)), tag(&source.tag)
    {
    }
    uint32 code;
    std::vector<uint8> block;
    FileCache::FileTagInfo* tag;
};

UIElement* makeTestView(ContentViewSource& source)
{
    return new TestContentView(source);
}

// Registers the test view for the test's life.
struct RegisteredTestView {
    RegisteredTestView() { RegisterContentView(kTestCode, makeTestView); }
    ~RegisteredTestView() { RegisterContentView(kTestCode, nullptr); }
};

std::vector<uint8> blockOf(const char* code, const char* payload)
{
    std::vector<uint8> bytes(code, code + std::strlen(code));
    // Codes are stored as little-endian integers: 'TEST' reads "TSET".
    std::reverse(bytes.begin(), bytes.end());
    bytes.insert(bytes.end(), payload, payload + std::strlen(payload));
    return bytes;
}

TEST(ContentViewTests, TheContentColumnShowsTheViewOfARegisteredCodeOnly)
{
    RegisteredTestView registered;
    struct Case {
        const char* name;
        std::vector<uint8> block; // empty: no Content tag
        bool textTag;
        bool view;
    };
    const std::vector<Case> cases = {
        {"registered.wav", blockOf("TEST", "waveform"), false, true},
        {"code-only.wav", blockOf("TEST", ""), false, true},
        {"unknown.wav", blockOf("XXXX", "waveform"), false, false},
        {"five-bytes.wav", {'T'}, false, false},
        {"three-bytes.wav", {'T', 'S', 'E'}, false, false},
        {"no-content.wav", {}, false, false},
        {"text-content.wav", {}, true, false},
    };
    FileListFixture f({{FileHeaders::kName, 100}, {FileHeaders::kContent, 120}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileInfo& entry = f.addEntry(c.name, 0, 100);
        entry.file_cache = f.folder->AddFileCache(c.name);
        if (!c.block.empty())
            entry.file_cache->SetBlobTag("Content", 0, c.block.data(), int32(c.block.size()));
        if (c.textTag)
            entry.file_cache->SetStringTag("Content", kTagText, "TSET: a text");
        UIFileListItem* row = f.addRow(entry);
        ASSERT_EQ(row->CountCells(), 2);
        auto* view = dynamic_cast<TestContentView*>(row->CellAt(1).element);
        EXPECT_EQ(view != nullptr, c.view);
        EXPECT_EQ(row->CellAt(1).element != nullptr, c.view);
        if (view == nullptr) {
            EXPECT_STREQ(row->CellAt(1).text.String(), "");
            continue;
        }
        EXPECT_EQ(view->code, kTestCode);
        EXPECT_EQ(view->block, c.block);
        EXPECT_EQ(view->tag, entry.file_cache->FindTag("Content"));
    }
}

TEST(ContentViewTests, AViewKeepsItsBytesWhenTheFileIsExtractedAgain)
{
    RegisteredTestView registered;
    FileListFixture f({{FileHeaders::kContent, 120}});
    FileInfo& entry = f.addEntry("loop.wav", 0, 100);
    entry.file_cache = f.folder->AddFileCache("loop.wav");
    const std::vector<uint8> first = blockOf("TEST", "first");
    entry.file_cache->SetBlobTag("Content", 0, first.data(), int32(first.size()));
    UIFileListItem* row = f.addRow(entry);
    auto* view = dynamic_cast<TestContentView*>(row->CellAt(0).element);
    ASSERT_NE(view, nullptr);
    const std::vector<uint8> second = blockOf("XXXX", "a much longer second block");
    entry.file_cache->SetBlobTag("Content", 0, second.data(), int32(second.size()));
    EXPECT_EQ(view->block, first);
    // A code removed from the table makes no view any more.
    RegisterContentView(kTestCode, nullptr);
    EXPECT_EQ(FindContentView(kTestCode), nullptr);
    EXPECT_EQ(CreateContentView(entry, *f.settings.headers.HeaderAt(0)), nullptr);
}

// The height the previews' table tells is the largest height of the view it would make, so
// a row keeps its height whether its preview is made, given back or not made yet. Of an
// evicted record only the head is left: enough for the kinds of a fixed height or a header
// that gives it, not for a text, which then tells none.
TEST(ContentViewTests, APreviewsHeightIsToldWithoutMakingIt)
{
    RegisterContentPreviews();
    struct Case {
        const char* name;
        std::vector<uint8> block;
        float height;        // -1: as the view made of it says
        float evictedHeight; // from the head alone
    };
    const uint8 image[] = {' ', 'B', 'G', 'R', 30, 0, 77, 0};
    const std::vector<Case> cases = {
        {"song.mid", blockOf("MIDI", "........ a block that is no 'MIDf'"), 2048, 2048},
        {"loop.wav", blockOf("PCMM", "values"), 2048, 2048},
        {"photo.jpg", std::vector<uint8>(image, image + sizeof image), 77, 77},
        {"notes.txt", blockOf("UTF8", "one\ntwo\nthree\nfour"), -1, 0},
        {"unknown.bin", blockOf("XXXX", "payload of no view"), 0, 0},
    };
    FileListFixture f({{FileHeaders::kContent, 120}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileInfo& entry = f.addEntry(c.name, 0, 100);
        entry.file_cache = f.folder->AddFileCache(c.name);
        EXPECT_EQ(ContentViewHeightOf(entry), 0);
        entry.file_cache->SetBlobTag("Content", 0xB804, c.block.data(), int32(c.block.size()));
        std::unique_ptr<UIElement> view(CreateContentView(entry, *f.settings.headers.HeaderAt(0)));
        float viewHeight = 0;
        if (view != nullptr)
            view->GetSizeLimits(nullptr, nullptr, nullptr, &viewHeight, nullptr, nullptr);
        EXPECT_EQ(ContentViewHeightOf(entry), viewHeight);
        if (c.height >= 0)
            EXPECT_EQ(viewHeight, c.height);
        else
            EXPECT_GT(viewHeight, 40);
        entry.file_cache->EvictContent();
        EXPECT_EQ(ContentViewHeightOf(entry), c.evictedHeight);
    }
}

TEST(ContentViewTests, ThePathColumnShowsTheLinkTargetEscaped)
{
    FileListFixture f({{FileHeaders::kPath, 200}, {FileHeaders::kType, 100}});
    FileInfo& linked = f.addEntry("Loops", kFileFolder | kFileLinkEntry, 0);
    linked.target = "/home/me/[b]Loops[/b]";
    FileInfo& plain = f.addEntry("plain.txt", 0, 0);
    plain.target = nullptr;
    plain.SetType("Text [i]");
    UIFileListItem* linkedRow = f.addRow(linked);
    UIFileListItem* plainRow = f.addRow(plain);
    EXPECT_EQ(std::string(linkedRow->CellAt(0).text.String()), std::string(RichText::Escape(linked.target).String()));
    EXPECT_NE(std::string(linkedRow->CellAt(0).text.String()), std::string(linked.target));
    EXPECT_STREQ(plainRow->CellAt(0).text.String(), "");
    EXPECT_STREQ(plainRow->CellAt(1).text.String(), RichText::Escape("Text [i]").String());
}

} // namespace
