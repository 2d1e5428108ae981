// The file-manager window of the real program on a private Xvfb server, driven by xdotool as
// a user drives it: a window restored on Music/Loops/Kicks of a temporary home, the path
// bar's parts clicked to walk up into Music and into Music/Loops, Back to return, and the
// Size head clicked to sort the loops by size and again to reverse them. What the window
// shows is read from its pixels: the arrows between the path bar's parts (one fewer than the
// parts), the column separators of the header, and the size bars of the rows (longer for
// bigger files). Quitting leaves the tab and the loops' sort order in the saved state.
// Screenshots are written beside the test program for a person to look at.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "files/ContentCache.h"
#include "files/FolderCache.h"
#include "tests/editor/LastStateFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PicturePath.h"
#include "tests/support/ProgramHome.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/X11Windows.h"
#include "tests/support/XvfbServer.h"

namespace {

using editor_tests::LastStateFile;
using editor_tests::ReadLastState;
using editor_tests::SavedWindow;
using editor_tests::StateRecord;
using testing_support::ChildProcess;
using testing_support::TempFolder;
using testing_support::WindowPicture;
using testing_support::WriteFile;
using testing_support::XvfbServer;

constexpr const char* kTitle = "Plimo v1.2.3 (x64)";
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 600;
// Generous for a loaded machine: the program starts, lists and draws within it.
constexpr auto kPatience = std::chrono::seconds(60);

// The brightest of a pixel's channels.
int brightest(uint32_t pixel)
{
    return std::max({int(pixel >> 16 & 0xff), int(pixel >> 8 & 0xff), int(pixel & 0xff)});
}

// The picture as a PNG file of that name beside the test program.
bool savePng(const WindowPicture& shot, const std::string& name)
{
    const std::string path = testing_support::PicturePath(name);
    std::vector<uint8_t> rgb;
    rgb.reserve(shot.pixels.size() * 3);
    for (uint32_t pixel : shot.pixels) {
        rgb.push_back(uint8_t(pixel >> 16));
        rgb.push_back(uint8_t(pixel >> 8));
        rgb.push_back(uint8_t(pixel));
    }
    return shot.width > 0 && stbi_write_png(path.c_str(), shot.width, shot.height, 3, rgb.data(), shot.width * 3) != 0;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// The header of the file list: its column separators (thin lines of one colour, as tall as
// the header) from left to right, and the rows they span.
struct Header {
    std::vector<int> separators;
    int top = 0, bottom = -1;
};

Header findHeader(const WindowPicture& shot)
{
    // Runs of line pixels (unlike both neighbours in the row) of one colour, keyed by the
    // rows they span.
    std::map<std::pair<int, int>, std::vector<int>> lines;
    const int bottom = shot.height / 2;
    for (int x = 1; x + 1 < shot.width; ++x) {
        int start = -1;
        for (int y = 0; y <= bottom; ++y) {
            const bool line = y < bottom && shot.At(x, y) != shot.At(x - 1, y) && shot.At(x, y) != shot.At(x + 1, y);
            if (line && start >= 0 && shot.At(x, y) == shot.At(x, start))
                continue;
            if (start >= 0 && y - start >= 16 && y - start <= 40)
                lines[{start, y - 1}].push_back(x);
            start = line ? y : -1;
        }
    }
    Header header;
    for (const auto& [rows, xs] : lines) {
        if (xs.size() >= 3 && xs.size() > header.separators.size()) {
            header.separators = xs;
            header.top = rows.first;
            header.bottom = rows.second;
        }
    }
    return header;
}

// Boxes of the connected bright pixels (any channel above 120) inside the area.
std::vector<Box> brightParts(const WindowPicture& shot, const Box& area)
{
    std::vector<int> label(size_t(shot.width) * size_t(shot.height), 0);
    std::vector<Box> parts;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            const size_t at = size_t(y) * size_t(shot.width) + size_t(x);
            if (label[at] != 0 || brightest(shot.pixels[at]) <= 120)
                continue;
            Box box{x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            label[at] = 1;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px), std::max(box.bottom, py)};
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx, ny = py + dy;
                    if (nx < area.left || nx > area.right || ny < area.top || ny > area.bottom)
                        continue;
                    const size_t next = size_t(ny) * size_t(shot.width) + size_t(nx);
                    if (label[next] == 0 && brightest(shot.pixels[next]) > 120) {
                        label[next] = 1;
                        todo.emplace_back(nx, ny);
                    }
                }
            }
            parts.push_back(box);
        }
    }
    return parts;
}

// A small right-pointing triangle: a few pixels wide, every row starting at its left edge,
// the rows widening to the middle and narrowing again.
bool isArrow(const WindowPicture& shot, const Box& box)
{
    if (box.Width() < 3 || box.Width() > 7 || box.Height() < 5 || box.Height() > 11)
        return false;
    std::vector<int> widths;
    for (int y = box.top; y <= box.bottom; ++y) {
        int width = 0;
        while (box.left + width <= box.right && brightest(shot.At(box.left + width, y)) > 120)
            ++width;
        for (int x = box.left + width; x <= box.right; ++x) {
            if (brightest(shot.At(x, y)) > 120)
                return false;
        }
        widths.push_back(width);
    }
    const auto widest = std::max_element(widths.begin(), widths.end());
    return *widest >= 3 && widest != widths.begin() && widest + 1 != widths.end()
        && std::is_sorted(widths.begin(), widest + 1) && std::is_sorted(widest, widths.end(), std::greater<>())
        && widths.front() >= 1 && widths.back() >= 1 && widths.front() <= 2 && widths.back() <= 2;
}

// The arrows between the path bar's parts, left to right: the triangles in one row above
// the header.
std::vector<Box> pathArrows(const WindowPicture& shot, const Header& header)
{
    const int height = header.bottom - header.top + 1;
    const Box area{0, std::max(0, header.top - 2 * height), shot.width - 1, header.top - 1};
    std::map<int, std::vector<Box>> byTop;
    for (const Box& box : brightParts(shot, area)) {
        if (isArrow(shot, box))
            byTop[box.top].push_back(box);
    }
    std::vector<Box> arrows;
    for (auto& [top, boxes] : byTop) {
        if (boxes.size() > arrows.size())
            arrows = boxes;
    }
    std::sort(arrows.begin(), arrows.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    return arrows;
}

// The leftmost thing drawn in the row of the arrows: the path bar's first button, Back.
Box firstButton(const WindowPicture& shot, const std::vector<Box>& arrows)
{
    if (arrows.empty())
        return Box();
    const int height = arrows[0].Height();
    const Box area{0, std::max(0, arrows[0].top - height), arrows[0].left - 1, arrows[0].bottom + height};
    std::vector<Box> parts = brightParts(shot, area);
    if (parts.empty())
        return Box();
    return *std::min_element(parts.begin(), parts.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
}

// The lengths of the blue size bars of the rows, top to bottom.
std::vector<int> sizeBars(const WindowPicture& shot, const Header& header)
{
    auto isBar = [](uint32_t pixel) {
        const int red = int(pixel >> 16 & 0xff), green = int(pixel >> 8 & 0xff), blue = int(pixel & 0xff);
        return blue > 200 && red < 80 && green > 100 && green < 200;
    };
    std::vector<int> bars;
    bool inBar = false;
    for (int y = header.bottom + 2; y < shot.height; ++y) {
        int count = 0;
        for (int x = 0; x < shot.width; ++x)
            count += isBar(shot.At(x, y)) ? 1 : 0;
        if (count >= 2 && !inBar)
            bars.push_back(count);
        else if (count >= 2)
            bars.back() = std::max(bars.back(), count);
        inBar = count >= 2;
    }
    return bars;
}

// What a step waits for in the window's pixels.
struct View {
    Header header;
    std::vector<Box> arrows;
    Box back; // the path bar's first button
    std::vector<int> bars;
    WindowPicture shot;
};

// A sine tone of the duration as a 16-bit mono WAV file, made by sox.
void makeTone(const XvfbServer& server, const std::string& path, const char* seconds)
{
    ASSERT_EQ(server.Run({"sox", "-n", "-r", "44100", "-c", "1", "-b", "16", path, "synth", seconds, "sine", "440"}), 0)
        << path;
}

// The tab folders of the saved windows.
std::vector<std::string> savedTabs(const std::string& path)
{
    std::vector<std::string> folders;
    for (const SavedWindow& window : ReadLastState(path).windows)
        folders.insert(folders.end(), window.tabs.begin(), window.tabs.end());
    return folders;
}

class EditorProgram : public testing::Test {
protected:
    EditorProgram()
    {
        testing_support::PrepareProgramHome(fHome.Path());
        std::filesystem::create_directories(fHome / "Music/Loops/Kicks");
        std::filesystem::create_directories(fHome / "Music/Drums");
    }
    ~EditorProgram() override
    {
        if (fDisplay != nullptr)
            XCloseDisplay(fDisplay);
    }

    std::unique_ptr<ChildProcess> start()
    {
        return std::make_unique<ChildProcess>(std::vector<std::string>{PLIMO_PROGRAM},
            testing_support::ProgramEnvironment(fHome.Path(), fServer.Name()));
    }
    int xdotool(const std::vector<std::string>& arguments) { return fServer.Xdotool(arguments); }
    // A click at a point of the window, then the pointer rests on the empty part of the list,
    // where no help bubble covers what the next step reads.
    void click(int x, int y)
    {
        const std::string id = std::to_string(fWindow);
        ASSERT_EQ(xdotool({"mousemove", "--window", id, std::to_string(x), std::to_string(y), "click", "1"}), 0);
        ASSERT_EQ(xdotool({"mousemove", "--window", id, std::to_string(kWindowWidth / 2),
                      std::to_string(kWindowHeight - 40)}),
            0);
    }
    // The window's view once the condition holds; the last view read when it never did.
    View waitForView(const std::function<bool(const View&)>& condition)
    {
        View view;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        do {
            view.shot = testing_support::GrabArea(fDisplay, fWindow, 0, 0, kWindowWidth, kWindowHeight);
            if (view.shot.width > 0) {
                view.header = findHeader(view.shot);
                view.arrows = pathArrows(view.shot, view.header);
                view.back = firstButton(view.shot, view.arrows);
                view.bars = sizeBars(view.shot, view.header);
                if (condition(view))
                    return view;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < end);
        return view;
    }
    // The centre of the path bar's part between two arrows.
    static std::pair<int, int> partBetween(const View& view, size_t arrowBefore)
    {
        const Box& before = view.arrows[arrowBefore];
        const Box& after = view.arrows[arrowBefore + 1];
        return {(before.right + after.left) / 2, (before.top + before.bottom) / 2};
    }

    TempFolder fHome;
    XvfbServer fServer{"1280x800x24"};
    Display* fDisplay = nullptr;
    Window fWindow = 0;
};

TEST_F(EditorProgram, PathBarWalksBackReturnsAndTheSizeHeadSortsAndReverses)
{
    if (fServer.Name().empty())
        GTEST_SKIP() << "Xvfb could not be started";
    const std::string music = fHome / "Music", loops = fHome / "Music/Loops", kicks = fHome / "Music/Loops/Kicks";
    makeTone(fServer, kicks + "/kick.wav", "0.1");
    // Four loops of different lengths, in another order by name than by size.
    for (const auto& [name, seconds] : {std::pair{"Arp", "1.5"}, {"Bass", "0.2"}, {"Chords", "3"}, {"Drone", "0.7"}})
        makeTone(fServer, loops + "/" + name + ".wav", seconds);
    // One window at (40, 60) of the test's size with one tab on Kicks, its folder tree closed.
    WriteFile(fHome / "Documents/Plimo/Settings/last_state",
        LastStateFile({StateRecord({40, 60, kWindowWidth, kWindowHeight, false, {kicks}})}));
    // Every '/' of the folder starts a part after the root's "/": one arrow between each two.
    const size_t kicksArrows = size_t(std::count(kicks.begin(), kicks.end(), '/'));

    fDisplay = XOpenDisplay(fServer.Name().c_str());
    ASSERT_NE(fDisplay, nullptr);
    testing_support::IgnoreXErrors();
    auto program = start();
    WaitUntil([&] { return (fWindow = testing_support::FindShownWindow(fDisplay, kTitle)) != 0; }, kPatience);
    ASSERT_NE(fWindow, 0u) << "no window titled \"" << kTitle << "\"";

    // Kicks: its path bar and the list's header with Name, Size, Modified and Type.
    View view = waitForView([&](const View& v) { return v.arrows.size() == kicksArrows && v.bars.size() == 1; });
    savePng(view.shot, "editor_walk_kicks.png");
    ASSERT_GE(view.header.separators.size(), 3u) << "the list's header was not found";
    ASSERT_EQ(view.arrows.size(), kicksArrows) << "the path bar of " << kicks;

    // "Music", two parts before the last: the tab goes up into Music (two parts fewer).
    auto [musicX, musicY] = partBetween(view, kicksArrows - 3);
    click(musicX, musicY);
    view = waitForView([&](const View& v) { return v.arrows.size() == kicksArrows - 2; });
    savePng(view.shot, "editor_walk_music.png");
    EXPECT_EQ(view.arrows.size(), kicksArrows - 2) << "a click on \"Music\" did not open " << music;

    // Back, the first button of the path bar (left of the root part), returns to Kicks.
    click(view.back.left + view.back.Width() / 2, view.back.top + view.back.Height() / 2);
    view = waitForView([&](const View& v) { return v.arrows.size() == kicksArrows && v.bars.size() == 1; });
    EXPECT_EQ(view.arrows.size(), kicksArrows) << "Back did not return to " << kicks;

    // "Loops", the part before the last: the tab shows the loops (and the Kicks folder,
    // whose bar is not blue), listed by name.
    auto [loopsX, loopsY] = partBetween(view, kicksArrows - 2);
    click(loopsX, loopsY);
    view = waitForView([&](const View& v) { return v.arrows.size() == kicksArrows - 1 && v.bars.size() == 4; });
    savePng(view.shot, "editor_walk_loops.png");
    ASSERT_EQ(view.arrows.size(), kicksArrows - 1) << "a click on \"Loops\" did not open " << loops;
    ASSERT_EQ(view.bars.size(), 4u);
    const std::vector<int> byName = view.bars;

    // The Size head, between the first two separators: sorted one way, then the other.
    const int sizeX = (view.header.separators[0] + view.header.separators[1]) / 2;
    const int headY = (view.header.top + view.header.bottom) / 2;
    auto ascending = [](const std::vector<int>& bars) {
        return bars.size() == 4 && std::adjacent_find(bars.begin(), bars.end(), std::greater_equal<>()) == bars.end();
    };
    auto descending = [](const std::vector<int>& bars) {
        return bars.size() == 4 && std::adjacent_find(bars.begin(), bars.end(), std::less_equal<>()) == bars.end();
    };
    EXPECT_FALSE(ascending(byName) || descending(byName)) << "the loops were made to list out of size order";
    click(sizeX, headY);
    view = waitForView([&](const View& v) { return ascending(v.bars); });
    savePng(view.shot, "editor_walk_size_sorted.png");
    EXPECT_TRUE(ascending(view.bars)) << "one click on Size sorts the loops from the smallest";
    click(sizeX, headY);
    view = waitForView([&](const View& v) { return descending(v.bars); });
    savePng(view.shot, "editor_walk_size_reversed.png");
    EXPECT_TRUE(descending(view.bars)) << "a second click on Size reverses the order";

    // Quitting keeps the tab on the loops, and the loops' columns sorted by size, reversed.
    testing_support::AskToClose(fDisplay, fWindow);
    ASSERT_EQ(program->Wait(60000), 0);
    EXPECT_EQ(savedTabs(fHome / "Documents/Plimo/Settings/last_state"), std::vector<std::string>{loops});
    ContentCache cache((fHome / "Documents/Plimo/FolderCache").c_str(), true);
    FolderCache* folder = cache.AcquireFolderCache(loops.c_str());
    ASSERT_NE(folder, nullptr);
    const FileHeaders::FileHeader* sorted = folder->settings.headers.SortHeader();
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(sorted->kind, FileHeaders::kSize);
    EXPECT_EQ(sorted->sortOrder, 2);
    cache.ReleaseFolderCache(folder);
}

} // namespace
