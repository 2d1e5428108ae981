// The content cache's file types: precedence among matching types, verbs and icons found
// from the least specific type, imports in both modes, export, the file "filetypes", the
// "FileTypes" folder and the built-in table.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "core/PBuffer.h"
#include "files/BuiltInFileTypes.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileActionsAndIcon.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PathExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs each test against a data root in a temporary folder of its own. A cache made there loads
// the saved types, merges the "FileTypes" folder and then adds the built-in table, so two caches
// made one after the other stand for two runs of the program. Tests of saving therefore close the
// first cache in an inner block before making the second, and the file on disk is all that the two
// share.
class FileTypeListTest : public testing::Test {
protected:
    // Comes before the test body and so before the first cache, which looks for its settings under
    // this root while it is constructed.
    void SetUp() override { SetDataRoot(fTemp.Path().c_str()); }
    // fTemp is a member and is destroyed after TearDown, so the root is reset while the folder
    // still exists.
    void TearDown() override { SetDataRoot(nullptr); }

    // The caller owns the cache. As a local of the test body it is destroyed before TearDown,
    // while the data root is still set.
    std::unique_ptr<ContentCache> NewCache() { return std::make_unique<ContentCache>((fTemp / "cache").c_str(), true); }
    // Writes beside the "Plimo" folder, not into "FileTypes", so a later cache does not pick the
    // file up by itself. The returned string is a temporary that lives to the end of the full
    // expression, which keeps its c_str() valid during the import call it is nested in.
    std::string Write(const char* name, const std::string& text)
    {
        WriteFile(fTemp / name, text);
        return fTemp / name;
    }
    std::string SettingsFile() const { return fTemp / "Plimo/Settings/filetypes"; }
    std::string TypesFolder() const { return fTemp / "Plimo/FileTypes"; }
    // Counts by the enabled flag, because the list also holds several hundred built-in types, for
    // which the flag is false.
    static int32 CountUserTypes(ContentCache& cache)
    {
        int32 count = 0;
        for (int32 i = 0; i < cache.CountFileTypes(); ++i)
            count += cache.FileTypeAt(i)->enabled ? 1 : 0;
        return count;
    }

    testing_support::TempFolder fTemp;
};

// Both types have an edit verb, spelled "Edit" and "edit", and both have an icon, so a lookup
// shows which type it asked first and whether case matters. "Play" is in the second type alone.
constexpr const char* kWildAndWav = "Type: \"*\" \"Anything\"\n"
                                    "Icon: 1 \n"
                                    "Action: \"Edit\" \"any-editor\" \"{file}\" \"\" 0 0 0 0 0\n"
                                    "Type: \"*.wav\" \"Wave\"\n"
                                    "Icon: 2 \"0x706C6179\" 0x0 \"\" \n"
                                    "Action: \"edit\" \"wave-editor\" \"{file}\" \"\" 0 0 0 0 0\n"
                                    "Action: \"Play\" \"aplay\" \"{file}\" \"\" 0 0 0 0 0\n";

} // namespace

// Two orders are checked on the same matches: "*.wav" has specificity 4 and "*" has 0, so the type
// itself is taken from the front of the result, while verbs and icons are searched from the back.
TEST_F(FileTypeListTest, MostSpecificTypeComesFirstWhileVerbsAndIconsComeFromTheLeast)
{
    auto cache = NewCache();
    ASSERT_EQ(cache->ImportFileActions_ReplaceMode(Write("types.txt", kWildAndWav).c_str()), 2);
    std::vector<FileActionsAndIcon*> types;
    cache->GetActions("a.wav", 0, types);
    ASSERT_EQ(types.size(), 2u); // the imported *.wav took the built-in one's place
    EXPECT_EQ(types[0]->masks, "*.wav");
    EXPECT_EQ(types.back()->masks, "*");
    EXPECT_EQ(cache->FindBestFileType("a.wav", 0)->description, "Wave");

    FileActionsAndIcon* owner = nullptr;
    // "EDIT" fits the verbs of both types when case is ignored. The search begins at "*", so
    // "any-editor" wins over "wave-editor", and the owner tells which type supplied the verb.
    FileAction* edit = cache->FindAction("a.wav", 0, "EDIT", &owner);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->command, "any-editor");
    EXPECT_EQ(owner->masks, "*");
    // "*" has no such verb, so the search goes on to the more specific "*.wav".
    EXPECT_EQ(cache->FindAction("a.wav", 0, "play")->command, "aplay");
    // The name matches "*" and the built-in "*.txt", neither of which has the verb. The "*.wav"
    // type has it but does not match, so the result is null.
    EXPECT_EQ(cache->FindAction("a.txt", 0, "play"), nullptr);

    FileActionsAndIcon* iconOwner = nullptr;
    // The shell icon of "*" counts as an icon like any other: it ends the search before the
    // built-in icon of "*.wav" is reached.
    IconRepresentation* icon = cache->FindIconRepresentation("a.wav", 0, &iconOwner);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->kind, IconRepresentation::kShellIcon);
    EXPECT_EQ(iconOwner->masks, "*");
}

// A type is identified by its masks together with its attribute condition. Equal masks under
// another condition make a separate type.
TEST_F(FileTypeListTest, ReplaceModeReplacesTheTypeOfTheSameMasksAndCondition)
{
    auto cache = NewCache();
    cache->ImportFileActions_ReplaceMode(Write("a.txt", kWildAndWav).c_str());
    const int32 count = cache->CountFileTypes();
    // The first line has the masks and the empty condition of the type already there and takes its
    // place. The second has the same masks but requires bit 0x1, so it is added, and the count
    // grows by one, not two.
    cache->ImportFileActions_ReplaceMode(Write("b.txt", "Type: \"*.wav\" \"New wave\"\n"
                                                        "Type: \"*.wav\" \"Folders\" 0x1 0x1\n")
                                             .c_str());
    EXPECT_EQ(cache->CountFileTypes(), count + 1);
    // Two types now have these masks; the lookup by masks is expected to give the one without a
    // condition.
    FileActionsAndIcon* wav = cache->FindFileTypeByMasks("*.wav");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->description, "New wave");
    // Replacing is wholesale: the new text has no "Action:" line, so the earlier edit and play
    // verbs are gone rather than kept.
    EXPECT_TRUE(wav->actions.empty());
    // For a folder both types match. The condition adds one bit to the specificity, 4 + 1 = 5
    // against 4, so "Folders" comes first.
    EXPECT_EQ(cache->FindBestFileType("x.wav", kFileFolder)->description, "Folders");
}

// Merging leaves the description, icon and verbs of an existing type alone and takes from the file
// just the verbs whose labels the type does not have.
TEST_F(FileTypeListTest, MergeAddsOnlyTheVerbsTheTypeLacks)
{
    auto cache = NewCache();
    cache->ImportFileActions_Merge(Write("a.txt", "Type: \"*.notes\" \"Mine\"\n"
                                                  "Action: \"Edit\" \"mine\" \"\" \"\" 0 0 0 0 0\n")
                                       .c_str());
    cache->ImportFileActions_Merge(Write("b.txt", "Type: \"*.notes\" \"Theirs\"\n"
                                                  "Icon: 2 \"0x66696C65\" 0x0 \"\" \n"
                                                  "Action: \"Edit\" \"theirs\" \"\" \"\" 0 0 0 0 0\n"
                                                  "Action: \"Print\" \"lp\" \"{file}\" \"\" 0 0 0 0 0\n")
                                       .c_str());
    FileActionsAndIcon* type = cache->FindFileTypeByMasks("*.notes");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->description, "Mine");
    // The first text has no "Icon:" line, which leaves the shell icon. The built-in icon of the
    // second text must not replace it, even though the user never chose one.
    EXPECT_EQ(type->icon.kind, IconRepresentation::kShellIcon);
    ASSERT_EQ(type->actions.size(), 2u);
    // The verb already there keeps its place and its command; the new one is appended after it.
    EXPECT_EQ(type->actions[0]->command, "mine");
    EXPECT_EQ(type->actions[1]->label, "Print");
    // A file that does not exist gives 0 imported types, not a negative error code.
    EXPECT_EQ(cache->ImportFileActions_Merge((fTemp / "missing.txt").c_str()), 0);

    // Verbs merged into a built-in type make it the user's, so that they are saved.
    cache->ImportFileActions_Merge(Write("c.txt", "Type: \"*.txt\" \"Mine\"\n"
                                                  "Action: \"Edit\" \"mine\" \"\" \"\" 0 0 0 0 0\n")
                                       .c_str());
    FileActionsAndIcon* text = cache->FindFileTypeByMasks("*.txt");
    EXPECT_EQ(text->description, "Simple text");
    EXPECT_TRUE(text->enabled);
    // One verb in all: the built-in type had none before the merge.
    ASSERT_EQ(text->actions.size(), 1u);
}

// The first cache writes the export; the second, made after the settings file is deleted, has to
// get the type from that export alone.
TEST_F(FileTypeListTest, ExportAndImportKeepQuotesAndOnlyUserTypes)
{
    const std::string exported = fTemp / "export.txt";
    {
        auto cache = NewCache();
        cache->ImportFileActions_Merge(Write("a.txt", "Type: \"*.aif\" \"Say \\\"hi\\\"\"\n").c_str());
        ASSERT_EQ(cache->ExportFileActions(exported.c_str(), nullptr), 0);
        // The several hundred built-in types are left out. A type without a condition gets no
        // condition numbers, and the space before each line feed belongs to the format, so an
        // exact comparison has to include it.
        EXPECT_EQ(ReadFile(exported), "Type: \"*.aif\" \"Say \\\"hi\\\"\" \nIcon: 1 \n");
        // With a type as the second argument that type alone is exported; null stands for all the
        // user's types.
        ASSERT_EQ(cache->ExportFileActions(exported.c_str(), cache->FindFileTypeByMasks("*.aif")), 0);
        EXPECT_EQ(cache->ExportFileActions((fTemp / "no/such/folder/x.txt").c_str(), nullptr), -1);
    }
    // Without this the new cache would load "*.aif" from its own settings, and the description
    // below would be right even if the import had failed. The first cache is already destroyed and
    // cannot write the file again.
    std::remove(SettingsFile().c_str());
    auto cache = NewCache();
    ASSERT_EQ(cache->ImportFileActions_ReplaceMode(exported.c_str()), 1);
    EXPECT_EQ(cache->FindFileTypeByMasks("*.aif")->description, "Say \"hi\"");
}

TEST_F(FileTypeListTest, SavedTypesLoadInTheNextRun)
{
    {
        auto cache = NewCache();
        cache->ImportFileActions_ReplaceMode(Write("a.txt", kWildAndWav).c_str());
    }
    ASSERT_TRUE(PathExists(SettingsFile()));
    auto cache = NewCache();
    EXPECT_EQ(CountUserTypes(*cache), 2);
    // Saved in list order: the replaced built-in *.wav stood before the appended *.
    FileActionsAndIcon* wav = cache->FileTypeAt(0);
    EXPECT_EQ(wav->masks, "*.wav");
    EXPECT_TRUE(wav->enabled);
    EXPECT_EQ(wav->icon.kind, IconRepresentation::kBuiltInIcon);
    // The text gave the code as "0x706C6179". The compilers in common use pack a four-character
    // literal with its first character in the highest byte, so 'play' is the same number: p 70, l
    // 6C, a 61, y 79.
    EXPECT_EQ(wav->icon.code, uint32('play'));
    ASSERT_EQ(wav->actions.size(), 2u);
    EXPECT_EQ(wav->actions[1]->label, "Play");
    FileActionsAndIcon* any = cache->FileTypeAt(1);
    EXPECT_EQ(any->masks, "*");
    ASSERT_EQ(any->actions.size(), 1u);
    // The built-in types follow and are not saved.
    EXPECT_FALSE(cache->FileTypeAt(2)->enabled);
}

// Records follow one another without an index, so one that cannot be read hides where the next
// begins. The types before it are kept, and it and those after it are lost.
TEST_F(FileTypeListTest, DamagedRecordKeepsTheTypesBeforeIt)
{
    {
        auto cache = NewCache();
        // All masks have the same length, and so have the descriptions. That makes the three saved
        // records equal in size, which the offset computed below relies on.
        cache->ImportFileActions_Merge(Write("a.txt", "Type: \"*.a\" \"A\"\nType: \"*.b\" \"B\"\nType: \"*.c\" \"C\"\n").c_str());
    }
    std::string bytes = ReadFile(SettingsFile());
    // The second record's action count promises an action that is not there.
    PBuffer record;
    // Stands in for the first saved type and is written only to learn the size of a record. It
    // must keep the same text lengths and the default icon, and have no actions.
    FileActionsAndIcon probe;
    probe.SetMasks("*.a");
    probe.description = "A";
    probe.Write(record);
    const size_t header = 10;
    const size_t recordSize = size_t(record.Position());
    // The action count is the last four bytes of a record without actions, low byte first. The
    // second record ends at header + 2 * recordSize, so its count begins 4 bytes earlier, and a 1
    // there turns the count from 0 to 1.
    bytes[header + 2 * recordSize - 4] = 1;
    WriteFile(SettingsFile(), bytes);

    auto cache = NewCache();
    // The third type is intact but lost as well: its bytes stand where the second record now
    // promises an action.
    EXPECT_EQ(CountUserTypes(*cache), 1);
    EXPECT_EQ(cache->FileTypeAt(0)->masks, "*.a");
    EXPECT_TRUE(PathExists(SettingsFile() + ".damaged"));
}

TEST_F(FileTypeListTest, ForeignFileIsRefusedAndKeptAside)
{
    // No cache has run yet to make the folders, and mkdir makes one level at a time, so the parent
    // comes first.
    mkdir((fTemp / "Plimo").c_str(), 0755);
    mkdir((fTemp / "Plimo/Settings").c_str(), 0755);
    WriteFile(SettingsFile(), "not types");
    // Constructing the cache loads the file, refuses it and renames it. The explicit load further
    // down therefore finds no file and reports success.
    auto cache = NewCache();
    EXPECT_EQ(CountUserTypes(*cache), 0);
    EXPECT_EQ(cache->LoadFileActions(), 0); // the file went aside: nothing to read
    EXPECT_EQ(ReadFile(SettingsFile() + ".damaged"), "not types");
}

TEST_F(FileTypeListTest, FileTypesFolderMergesAndDeletesOnlyFilesThatHeldTypes)
{
    mkdir((fTemp / "Plimo").c_str(), 0755);
    mkdir(TypesFolder().c_str(), 0755);
    // Of the five files two are to be taken: the plain case and the upper-case extension. The
    // others fail one condition each: no type in the text, the name ReadMe.txt, an extension other
    // than .txt.
    WriteFile(TypesFolder() + "/drums.txt", "Type: \"*.drm\" \"Drum kit\"\n");
    WriteFile(TypesFolder() + "/LOOPS.TXT", "Type: \"*.lp\" \"Loop\"\n");
    WriteFile(TypesFolder() + "/notes.txt", "just some notes\n");
    WriteFile(TypesFolder() + "/ReadMe.txt", "Type: \"*.rm\" \"Read me\"\n");
    WriteFile(TypesFolder() + "/other.dat", "Type: \"*.o2\" \"Other\"\n");
    {
        auto cache = NewCache();
        EXPECT_EQ(cache->FindBestFileType("a.drm", 0)->description, "Drum kit");
        EXPECT_EQ(cache->FindBestFileType("a.lp", 0)->description, "Loop");
        EXPECT_EQ(cache->FindFileTypeByMasks("*.rm"), nullptr);
        EXPECT_EQ(cache->FindFileTypeByMasks("*.o2"), nullptr);
    }
    // A file is deleted only once its types have been merged; one that gave no type stays, so a
    // user's notes in this folder are not lost.
    EXPECT_FALSE(PathExists(TypesFolder() + "/drums.txt"));
    EXPECT_FALSE(PathExists(TypesFolder() + "/LOOPS.TXT"));
    EXPECT_TRUE(PathExists(TypesFolder() + "/notes.txt"));
    EXPECT_TRUE(PathExists(TypesFolder() + "/ReadMe.txt"));
    EXPECT_TRUE(PathExists(TypesFolder() + "/other.dat"));
    // What was merged was saved: the next run has it without the folder's files.
    auto cache = NewCache();
    EXPECT_EQ(CountUserTypes(*cache), 2);
}

TEST_F(FileTypeListTest, MissingFileTypesFolderIsCreated)
{
    auto cache = NewCache();
    // There is no mkdir here, unlike in the test above: constructing the cache makes the folder
    // and its parent.
    EXPECT_TRUE(PathExists(TypesFolder()));
}

TEST_F(FileTypeListTest, BuiltInTableAddsEachExtensionOnce)
{
    // Counts line feeds, so the last line of the table has to end in one too.
    int32 lines = 0;
    for (const char* c = BuiltInFileTypeTable(); *c != 0; ++c)
        lines += *c == '\n' ? 1 : 0;
    // A change in the number of table lines must be carried over here and to the sum below, where
    // 547 - 2 repeats + 4 further types gives 549.
    EXPECT_EQ(lines, 547);

    auto cache = NewCache();
    // 547 lines, two of them repeating an extension, and the four further types.
    EXPECT_EQ(cache->CountFileTypes(), 545 + 4);
    EXPECT_EQ(CountUserTypes(*cache), 0);
    struct Case {
        const char* name;
        const char* description;
    };
    // Besides plain extensions, the rows cover upper case ("a.MIDI") and a name that also ends in
    // ".exe" ("backup.part1.exe"), where the more specific type has to win over "Program
    // executable".
    const Case cases[] = {
        {"a.mid", "Standard MIDI file"},
        {"a.MIDI", "Standard MIDI file"},
        {"a.wav", "WAVe PCM Sound, standard Windows sound format"},
        {"a.aiff", "Audio Interchange File Format"},
        {"a.flac", "Audio files encoded by Flac - free lossless audio codec"},
        {"a.mp3", "Compressed audio and music file, mp3 songs or ringtones"},
        {"a.ogg", "Ogg Vorbis audio"},
        {"a.opus", "Opus audio data"},
        {"a.m4a", "MPEG-4 compressed audio"},
        {"a.pcm", "PCM audio data file"},
        {"a.sng", "Audio or song"},
        {"a.svg", "XML based scalable vector graphics format"},
        {"a.txt", "Simple text"},
        {"a.lnk", "Windows Shortcut"},
        {"a.exe", "Program executable"},
        {"backup.part1.exe", "Self-extracting archive part"},
        {"a.rc", "Resource script"},
        {"a.sh", "Shell script"},
        {"a.entitlements", "Apple entitlements file"},
        {"x.tar.gz", "Compressed tape archive"},
    };
    for (const Case& c : cases) {
        FileActionsAndIcon* type = cache->FindBestFileType(c.name, 0);
        // Stops here on null, as the lines below dereference the pointer; the name in the message
        // tells which row failed.
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->description, c.description) << c.name;
        EXPECT_EQ(type->icon.kind, IconRepresentation::kShellIcon);
        // The icon of a built-in type is looked up by the type's own masks, so name and masks must
        // stay equal.
        EXPECT_EQ(type->icon.name, type->masks);
    }
    // The table has no catch-all type, so a caller has to expect null for an unknown extension.
    EXPECT_EQ(cache->FindBestFileType("a.unknownext", 0), nullptr);
}

// This takes two runs. In the first the table is already in the list when the user's types arrive;
// in the second the saved types are loaded first, and the table leaves out the extensions they
// cover.
TEST_F(FileTypeListTest, BuiltInTableSkipsExtensionsAUserTypeCovers)
{
    {
        auto cache = NewCache();
        cache->ImportFileActions_ReplaceMode(Write("a.txt", "Type: \"*.wav;*.aif\" \"Mine\"\nType: \"*.aiff\" \"Long\"\n").c_str());
    }
    auto cache = NewCache();
    // The lookup compares the masks as a whole, so the user's "*.wav;*.aif" is not found by
    // "*.wav". Null here means that the built-in type was left out.
    EXPECT_EQ(cache->FindFileTypeByMasks("*.wav"), nullptr);
    // "*.ai" is the beginning of both "*.aif" and "*.aiff" but is covered by neither, so its
    // built-in type must still be added.
    ASSERT_NE(cache->FindFileTypeByMasks("*.ai"), nullptr);
    EXPECT_EQ(cache->FindFileTypeByMasks("*.aiff")->description, "Long");
    EXPECT_EQ(cache->FindBestFileType("a.wav", 0)->description, "Mine");
}

TEST_F(FileTypeListTest, TableLinesBeginningWithAStarAddNothing)
{
    auto cache = NewCache();
    const int32 before = cache->CountFileTypes();
    // Two of the four lines add a type. The starred one neither adds zz2 nor reserves it for the
    // next line, which has a tab as separator and a description that ends at the control
    // character. The last repeats zz1 and is ignored. The space after \x01 is needed: a hex escape
    // takes all hex digits that follow, and the "c" of "cut" is one.
    cache->AddBuiltInFileTypes("zz1 First\n* zz2 A second description\nzz2\tTabbed text\x01 cut\nzz1 Again\n");
    ASSERT_EQ(cache->CountFileTypes(), before + 2);
    EXPECT_EQ(cache->FindFileTypeByMasks("*.zz1")->description, "First");
    EXPECT_EQ(cache->FindFileTypeByMasks("*.zz2")->description, "Tabbed text");
    EXPECT_FALSE(cache->FindFileTypeByMasks("*.zz2")->enabled);
}
