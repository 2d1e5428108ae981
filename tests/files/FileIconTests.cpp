// File icons: the default codes, the choice between a file's own icon, its type's and the
// default, the rendered-icon cache, rendering of every kind, the desktop theme's icons and
// many threads asking at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "core/PBuffer.h"
#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/PBitmap.h"
#include "draw/UIColorManager.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileCache.h"
#include "files/FileIcons.h"
#include "files/FolderCache.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::WriteFile;

// Checks which icon a file or folder gets and what is then drawn. The fixture builds a temporary
// data root with two SVG files, a ContentCache and one folder, and its helpers add files and
// import type definitions. GetFileIconRepresentation makes the choice alone, RenderIcon draws a
// given representation into a bitmap the caller owns, and GetFileIcon does both and hands out a
// bitmap that stays with the cache. For this reason sharing is checked by comparing pointers,
// while separately drawn bitmaps are compared pixel by pixel.
constexpr const char* kSquare = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#000000\"/></svg>";

// The theme's index file stands for the whole theme; a test that needs the theme skips itself when
// stat fails.
bool hasAdwaita()
{
    struct stat info {};
    return stat("/usr/share/icons/Adwaita/index.theme", &info) == 0;
}

// Sizes are compared first, so the loops never read outside the second bitmap. Both arguments are
// references, so a caller holding pointers checks them for null before calling.
bool samePixels(const PBitmap& a, const PBitmap& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int32 y = 0; y < a.height; ++y) {
        for (int32 x = 0; x < a.width; ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
        }
    }
    return true;
}

// Each channel within 2 of the other's: blending moves in steps of 1/256.
bool nearColour(uint32 a, uint32 b)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels are converted to int before the subtraction, as an unsigned difference
        // below zero would wrap to a huge number. The four shifts 0, 8, 16 and 24 include alpha.
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 2)
            return false;
    }
    return true;
}

// Counts every pixel whose alpha is not zero, so half-transparent edge pixels count too.
int32 opaquePixels(const PBitmap& bitmap)
{
    int32 count = 0;
    for (int32 y = 0; y < bitmap.height; ++y) {
        for (int32 x = 0; x < bitmap.width; ++x)
            count += (bitmap.GetPixel(x, y) >> 24) != 0 ? 1 : 0;
    }
    return count;
}

class FileIconTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The program makes both at its start, before any window draws.
        UIColorManager::Get();
        FontManager::Get()->LoadBuiltinFont();
        FontManager::Get()->RegisterFont("system", "Roboto");
        // Plain SVG names are looked up below this root: icons in Plimo/SVG and overlays in
        // Plimo/SVGOverlay. The directories are made parent first, since mkdir creates one level
        // at a time.
        SetDataRoot(fTemp.Path().c_str());
        mkdir((fTemp / "Plimo").c_str(), 0755);
        mkdir((fTemp / "Plimo/SVG").c_str(), 0755);
        mkdir((fTemp / "Plimo/SVGOverlay").c_str(), 0755);
        // The square fills its whole 10 by 10 view, so a recoloured icon shows the colour right up
        // to its edges and single pixels can be checked.
        WriteFile(fTemp / "Plimo/SVG/square.svg", kSquare);
        WriteFile(fTemp / "Plimo/SVGOverlay/dot.svg", kSquare);
        fCache = std::make_unique<ContentCache>((fTemp / "cache").c_str(), true);
        mkdir((fTemp / "dir").c_str(), 0755);
        fFolder = fCache->AcquireFolderCache((fTemp / "dir").c_str());
    }
    // The folder goes back while its cache still exists, then the cache is destroyed. The data
    // root is process-wide, so it is reset last, before the temporary folder it points to
    // disappears.
    void TearDown() override
    {
        fCache->ReleaseFolderCache(fFolder);
        fCache.reset();
        SetDataRoot(nullptr);
    }
    // May be called again within a test, also after icons have been asked for; the text has the
    // form of an exported type list, one Type line followed by its Icon line.
    void ImportTypes(const char* text)
    {
        WriteFile(fTemp / "types.txt", text);
        fCache->ImportFileActions_ReplaceMode((fTemp / "types.txt").c_str());
    }
    // Returns the same entry for the same name, so an icon stored through one call is found by the
    // next. The entry belongs to fFolder and must not be used after TearDown.
    FileCache* File(const char* name)
    {
        FileCache* file = fFolder->FindFileCache(name);
        return file != nullptr ? file : fFolder->AddFileCache(name);
    }

    // Declared before fCache and so destroyed after it: the files on disk outlast the cache even
    // if TearDown did not run.
    testing_support::TempFolder fTemp;
    std::unique_ptr<ContentCache> fCache;
    FolderCache* fFolder = nullptr;
};

} // namespace

TEST(DefaultIconCodeTest, FoldersDrivesAndFiles)
{
    struct Case {
        FileFlags flags;
        bool filesToo;
        uint32 code;
    };
    // Several flags can be set at once, so the rows also fix the precedence: folder before drive,
    // solid state before removable, removable before fixed. A drive of no stated kind counts as a
    // hard disk, and a plain file gives 0 unless filesToo is set.
    const Case cases[] = {
        {kFileFolder, false, 'fold'},
        {kFileFolder | kFileDrive, false, 'fold'},
        {0, false, 0},
        {kFileReadOnly, true, 'file'},
        {kFileDrive | kFileSSD | kFileRemovableDrive, false, 'ssdd'},
        {kFileDrive | kFileRemovableDrive | kFileFixedDrive, false, 'usbd'},
        {kFileDrive | kFileFixedDrive, false, 'hds2'},
        {kFileDrive | kFileNetwork, false, 'netf'},
        {kFileDrive | kFileCDROM, false, 'disc'},
        {kFileDrive | kFileRAMDisk, false, 'memo'},
        {kFileDrive, true, 'hds2'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultIconCode(c.flags, c.filesToo), c.code) << std::hex << c.flags;
}

TEST_F(FileIconTest, RowsOfOneKindShareABitmapAndAnotherSizeRendersAnew)
{
    PBitmap* first = fCache->GetFileIcon("a.wav", 0, 16, File("a.wav"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 16);
    // The extension is matched without regard to case, and equal pointers prove that the second
    // row reused the bitmap instead of drawing an equal one.
    EXPECT_EQ(fCache->GetFileIcon("b.WAV", 0, 16, File("b.WAV")), first);
    // Without a FileCache the representation carries the full file name rather than the mask, yet
    // the lookup must still end at the same bitmap.
    EXPECT_EQ(fCache->GetFileIcon("c.wav", 0, 16, nullptr), first);
    // Taken after the three lookups at size 16, so the one expected addition can come only from
    // size 24.
    const int32 rendered = fCache->CountRenderedIcons();
    PBitmap* larger = fCache->GetFileIcon("a.wav", 0, 24, File("a.wav"));
    ASSERT_NE(larger, nullptr);
    EXPECT_NE(larger, first);
    EXPECT_EQ(larger->width, 24);
    EXPECT_EQ(fCache->CountRenderedIcons(), rendered + 1);

    PBitmap* folder = fCache->GetFileIcon("Drums", kFileFolder, 16, nullptr);
    EXPECT_EQ(fCache->GetFileIcon("Bass", kFileFolder, 16, nullptr), folder);
}

TEST_F(FileIconTest, SolidStateDriveIsDrawnTwoPixelsSmaller)
{
    IconRepresentation used;
    PBitmap* ssd = fCache->GetFileIcon("Disk", kFileDrive | kFileSSD, 32, nullptr, &used);
    ASSERT_NE(ssd, nullptr);
    // A solid state drive asked for at 32 comes back 30 wide, so callers must take the width from
    // the bitmap and not from their request. The removable drive below keeps the full 32.
    EXPECT_EQ(ssd->width, 30);
    EXPECT_EQ(used.kind, IconRepresentation::kBuiltInIcon);
    // A multi-character literal is a signed int in C++; the cast keeps the comparison with the
    // unsigned code free of mixed signs.
    EXPECT_EQ(used.code, uint32('ssdd'));
    EXPECT_EQ(fCache->GetFileIcon("Stick", kFileDrive | kFileRemovableDrive, 32, nullptr)->width, 32);
}

TEST_F(FileIconTest, OwnIconWinsAndADamagedOneGivesTheTypesIcon)
{
    // Kind 2 is a built-in icon, and its code is written as a hexadecimal number: 0x706C6179 holds
    // the letters of 'play', the code expected below.
    ImportTypes("Type: \"*.wav\" \"Wave\"\nIcon: 2 \"0x706C6179\" 0xFF00FF00 \"\" \n");
    auto setOwnIcon = [](FileCache* file, const PBuffer& record) {
        // A file's own icon is a serialized representation kept in a blob tag. Position() is the
        // number of bytes written so far, hence the length of the record.
        file->SetBlobTag("_Ic", 0, record.Data(), record.Position());
    };
    PBuffer own;
    IconRepresentation(IconRepresentation::kBuiltInIcon, 'gear', nullptr, 0xFFFF0000).Write(own);
    setOwnIcon(File("own.wav"), own);
    PBuffer damaged;
    damaged.AddUInt32(0x6E6F6349).AddUInt32(9);
    // A record that cannot be read must not hide the type's icon: the lookup goes on to the
    // imported 'play' as if the file had no icon of its own.
    setOwnIcon(File("damaged.wav"), damaged);

    // The same object receives every result below, so each lookup has to overwrite what the
    // previous one left.
    IconRepresentation used;
    fCache->GetFileIconRepresentation("own.wav", 0, 16, File("own.wav"), used);
    EXPECT_EQ(used.code, uint32('gear'));
    fCache->GetFileIconRepresentation("damaged.wav", 0, 16, File("damaged.wav"), used);
    EXPECT_EQ(used.kind, IconRepresentation::kBuiltInIcon);
    EXPECT_EQ(used.code, uint32('play'));
    EXPECT_EQ(used.colour, 0xFF00FF00u);
    fCache->GetFileIconRepresentation("plain.wav", 0, 16, File("plain.wav"), used);
    EXPECT_EQ(used.code, uint32('play'));
    // Without a file cache the default applies.
    fCache->GetFileIconRepresentation("plain.wav", 0, 16, nullptr, used);
    EXPECT_EQ(used.kind, IconRepresentation::kShellIcon);
    EXPECT_EQ(used.name, "plain.wav");
}

TEST_F(FileIconTest, ATypeChangeIsSeenByFilesThatRememberedTheOldIcon)
{
    FileCache* file = File("song.mid");
    IconRepresentation used;
    // This first lookup makes the file remember its icon. Without it the import would have nothing
    // outdated to replace and the test would prove nothing.
    fCache->GetFileIconRepresentation("song.mid", 0, 16, file, used);
    EXPECT_EQ(used.kind, IconRepresentation::kShellIcon);
    // With no type defined, the representation names the mask and not the file, which lets all
    // .mid files share one rendered icon.
    EXPECT_EQ(used.name, "*.mid");
    ImportTypes("Type: \"*.mid\" \"Song\"\nIcon: 2 \"0x6E6F7465\" 0x0 \"\" \n");
    fCache->GetFileIconRepresentation("song.mid", 0, 16, file, used);
    EXPECT_EQ(used.kind, IconRepresentation::kBuiltInIcon);
    EXPECT_EQ(used.code, uint32('note'));
}

TEST_F(FileIconTest, ShellIconOfATypeKeepsItsEmptyNameAndDrawsTheFilesIcon)
{
    ImportTypes("Type: \"Makefile\" \"Build rules\"\nIcon: 1 \n");
    IconRepresentation used;
    fCache->GetFileIconRepresentation("Makefile", 0, 16, File("Makefile"), used);
    EXPECT_EQ(used.name, "Makefile");
    // The lookup fills the file's name into its result only. Written into the type itself, the
    // name of the first file asked for would stick to every later file of that type.
    EXPECT_TRUE(fCache->FindFileTypeByMasks("Makefile")->icon.name.IsEmpty());
}

TEST_F(FileIconTest, RenderIconDrawsEveryKindAndRefusesNamesLeavingTheirFolder)
{
    IconRepresentation decorated(IconRepresentation::kSVGFileIcon, 0, "square.svg", 0xFF0000FF);
    decorated.overlayKind = IconRepresentation::kOverlaySVGFile;
    decorated.overlayName = "dot.svg";
    decorated.overlayColour = 0xFFFF0000;
    // Scale and offsets are fractions of the icon's size: at 32 pixels the overlay is 0.5 * 32 =
    // 16 wide and moves by 0.25 * 32 = 8.
    decorated.overlayScale = 0.5f;
    decorated.overlayX = 0.25f;
    decorated.overlayY = 0.25f;
    std::unique_ptr<PBitmap> bitmap = fCache->RenderIcon(decorated, 32, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->width, 32);
    EXPECT_EQ(bitmap->GetPixel(4, 4), 0xFF0000FFu);
    // The overlay: 16 pixels wide, centred 8 pixels right and down of the icon's centre.
    EXPECT_TRUE(nearColour(bitmap->GetPixel(20, 20), 0xFFFF0000u)) << std::hex << bitmap->GetPixel(20, 20);
    EXPECT_TRUE(nearColour(bitmap->GetPixel(30, 30), 0xFFFF0000u)) << std::hex << bitmap->GetPixel(30, 30);
    // The overlay's centre is at 16 + 8 = 24 and it reaches 8 pixels each way, so it starts at row
    // 16. Row 14 lies just above it and keeps the exact base colour.
    EXPECT_EQ(bitmap->GetPixel(22, 14), 0xFF0000FFu);

    // A full path is accepted as it stands; the rule against leaving the folder concerns relative
    // names.
    IconRepresentation absolute(IconRepresentation::kSVGFileIcon, 0, (fTemp / "Plimo/SVG/square.svg").c_str(), 0);
    EXPECT_NE(fCache->RenderIcon(absolute, 16, 0), nullptr);

    // The first name would resolve to the existing square.svg, so it is turned down for its ".."
    // and not for a missing file. The others are a file that does not exist and a kind the
    // renderer does not draw.
    const IconRepresentation refused[] = {
        IconRepresentation(IconRepresentation::kSVGFileIcon, 0, "../SVG/square.svg", 0),
        IconRepresentation(IconRepresentation::kSVGFileIcon, 0, "missing.svg", 0),
        IconRepresentation(7, 0, nullptr, 0),
    };
    for (const IconRepresentation& icon : refused)
        EXPECT_EQ(fCache->RenderIcon(icon, 16, 0), nullptr) << icon.name.String();
    IconRepresentation climbingOverlay(IconRepresentation::kBuiltInIcon, 'file', nullptr, 0);
    climbingOverlay.overlayKind = IconRepresentation::kOverlaySVGFile;
    climbingOverlay.overlayName = "a/../../SVG/square.svg";
    // The base icon alone could be drawn, but a refused overlay makes the whole result null rather
    // than an icon lacking its decoration.
    EXPECT_EQ(fCache->RenderIcon(climbingOverlay, 16, 0), nullptr);

    // A refused type icon shows the default icon.
    ImportTypes("Type: \"*.zz\" \"Z\"\nIcon: 3 \"../x.svg\" 0x0 \"\" \n");
    IconRepresentation used;
    PBitmap* shown = fCache->GetFileIcon("a.zz", 0, 16, File("a.zz"), &used);
    ASSERT_NE(shown, nullptr);
    // The out parameter still reports the representation that was chosen, although the bitmap
    // shown is the default one. Callers cannot tell from it that drawing fell back.
    EXPECT_EQ(used.kind, IconRepresentation::kSVGFileIcon);
    std::unique_ptr<PBitmap> file = RenderIconBitmap('file', IconRepresentation::kDefaultColorToken, 16, 16);
    EXPECT_TRUE(samePixels(*shown, *file));

    IconRepresentation texted(IconRepresentation::kBuiltInIcon, 'file', nullptr, 0);
    texted.text = "A";
    texted.textColour = 0xFFFF00FF;
    std::unique_ptr<PBitmap> withText = fCache->RenderIcon(texted, 32, 0);
    std::unique_ptr<PBitmap> plain = fCache->RenderIcon(IconRepresentation(IconRepresentation::kBuiltInIcon, 'file'), 32, 0);
    ASSERT_NE(withText, nullptr);
    // Both icons have the same size, so a difference can only come from the pixels of the text.
    EXPECT_FALSE(samePixels(*withText, *plain));
}

TEST_F(FileIconTest, DesktopThemeGivesTheIconOfTheMimeType)
{
    if (!hasAdwaita())
        GTEST_SKIP() << "adwaita-icon-theme is not installed";
    // Icon themes are searched below the directories in XDG_DATA_DIRS; fixing it keeps the result
    // independent of the environment the tests run in.
    ScopedEnv dataDirs("XDG_DATA_DIRS", "/usr/share");
    const PString wav = ShellIconFile("x.wav", 0, 16);
    EXPECT_TRUE(wav.EndsWith("/icons/Adwaita/16x16/mimetypes/audio-x-generic.png")) << wav.String();
    // Only the last part of the path counts, and its extension is matched without case. None of
    // these files exists, so the type comes from the name alone.
    EXPECT_EQ(ShellIconFile("#trash/x.wav", 0, 16), wav);
    EXPECT_EQ(ShellIconFile("/some/folder/X.WAV", 0, 16), wav);
    const PString folder = ShellIconFile("Drums", kFileFolder, 32);
    EXPECT_TRUE(folder.Contains("/icons/Adwaita/32x32/")) << folder.String();
    const PString unknown = ShellIconFile("x.unknownext", 0, 48);
    EXPECT_TRUE(unknown.EndsWith("/48x48/mimetypes/application-x-generic.png")) << unknown.String();

    // 20 pixels lies between the sizes: the nearest is drawn and scaled.
    std::unique_ptr<PBitmap> icon = ShellIconBitmap("x.wav", 0, 20);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 20);
    EXPECT_EQ(icon->height, 20);
    // Out of 20 * 20 = 400 pixels, more than 100 must be drawn, which rules out a bitmap of the
    // right size that was left empty.
    EXPECT_GT(opaquePixels(*icon), 100);

    // A type icon of kind 1 with masks stands for the first mask's files.
    IconRepresentation masks(IconRepresentation::kShellIcon, 0, "*.wav;*.aif", 0);
    std::unique_ptr<PBitmap> fromMasks = fCache->RenderIcon(masks, 16, 0);
    std::unique_ptr<PBitmap> direct = ShellIconBitmap("X.wav", 0, 16);
    ASSERT_NE(fromMasks, nullptr);
    ASSERT_NE(direct, nullptr);
    EXPECT_TRUE(samePixels(*fromMasks, *direct));
}

TEST_F(FileIconTest, WithoutAThemeFilesGetTheBuiltInFileIcon)
{
    testing_support::TempFolder empty;
    // An empty directory as the only data directory means no theme can be found there.
    ScopedEnv dataDirs("XDG_DATA_DIRS", empty.Path());
    EXPECT_TRUE(ShellIconFile("x.wav", 0, 16).IsEmpty());
    EXPECT_EQ(ShellIconBitmap("x.wav", 0, 16), nullptr);
    // Where ShellIconBitmap gives null, GetFileIcon still returns a bitmap, so rows of a list
    // always have something to draw here.
    PBitmap* icon = fCache->GetFileIcon("x.wav", 0, 16, File("x.wav"));
    ASSERT_NE(icon, nullptr);
    std::unique_ptr<PBitmap> file = RenderIconBitmap('file', IconRepresentation::kDefaultColorToken, 16, 16);
    EXPECT_TRUE(samePixels(*icon, *file));
    // Compared by address: both calls must hand out the one shared bitmap.
    EXPECT_EQ(DefaultFileIcon(0, 16), GetIcon('file', 0, 16, 16));
}

TEST_F(FileIconTest, ManyThreadsAskForIconsAtOnce)
{
    ImportTypes("Type: \"*.aif\" \"Loop\"\nIcon: 2 \"0x706C6179\" 0x0 \"\" \n");
    const char* names[] = {"a.wav", "b.aif", "c.mid", "d.txt", "Drums", "e.aif", "f.wav", "g.unknownext"};
    // All entries are made before the threads start, because File() changes the folder. The
    // threads then only read this vector.
    std::vector<FileCache*> files;
    for (const char* name : names)
        files.push_back(File(name));
    std::vector<std::thread> threads;
    std::atomic<int32> failures{0};
    for (int32 t = 0; t < 8; ++t) {
        // The thread's number is copied since the loop goes on changing t; everything else is
        // captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            for (int32 round = 0; round < 50; ++round) {
                // In any one round the eight threads ask for eight different names, and each name
                // comes to another thread in the next round. Sizes cycle through 16, 24 and 32:
                // round 5 gives 16 + 2 * 8 = 32.
                const int32 index = (t + round) % 8;
                const FileFlags flags = index == 4 ? FileFlags(kFileFolder) : 0;
                PBitmap* icon = fCache->GetFileIcon(names[index], flags, 16 + round % 3 * 8, files[size_t(index)]);
                if (icon == nullptr || icon->width != 16 + round % 3 * 8)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    // Both files have the same type, so even after the race to draw it there must be a single
    // cached bitmap at size 16.
    EXPECT_EQ(fCache->GetFileIcon("b.aif", 0, 16, files[1]), fCache->GetFileIcon("e.aif", 0, 16, files[5]));
}
