// ArticulationDB: controller-set files with their articulations and packed values, the sets
// of a controller set, the three menus with an empty library, a reload, and a write and
// reload that keeps the General MIDI set.
#include "music/instruments/ArticulationDB.h"

#include <gtest/gtest.h>

#include <string>

#include "core/PMessage.h"
#include "music/databases/RecordFile.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/instruments/MenuText.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// Expected hashes are computed with the library's own function, so the tests hold no fixed hash
// numbers.
int32 hashOf(const char* name)
{
    return ArticulationNameHash(name);
}

// Returns an empty string when the file can't be opened, so a file that is absent fails the text
// comparison instead of stopping the test.
std::string libraryText(const std::string& path)
{
    RecordFile reader(path.c_str(), false);
    return reader.GetStatus() == P_OK ? std::string(reader.Text(), size_t(reader.TextLength())) : std::string();
}

// GoogleTest builds a new fixture for each test, so every test starts from freshly written files
// and may rewrite them.
class ArticulationLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        // The third line has a group but no articulation, which ends the reading of this file:
        // "Kept" is loaded and "Lost" is not.
        WriteLibraryFile(fTemp, "Broken.tfCTRL",
            "controllerset=\"Broken\"; \r\n"
            "group=\"G\"; articulation=\"Kept\"; \r\n"
            "group=\"G\"; keyswitch=\"C1\"; \r\n"
            "group=\"G\"; articulation=\"Lost\"; \r\n");
        WriteLibraryFile(fTemp, "GM.tfCTRL",
            "controllerset=\"General MIDI\"; \r\n"
            "group=\"Default\"; articulation=\"Normal\"; \r\n");
        // Covers the forms a line can take: a key switch as note name or as number, a controller
        // with and without its value, and a velocity of 300. The last two lines give no record,
        // one because it starts with a controller and the other because it has no group.
        WriteLibraryFile(fTemp, "Strings.tfCTRL",
            "# Controller and articulation definitions\r\n"
            "controllerset=\"Orchestral Strings\"; \r\n"
            "group=\"Short\"; articulation=\"Staccato\"; keyswitch=\"C0\"; \r\n"
            "group=\"Short\"; articulation=\"Spiccato\"; keyswitch=\"24\"; keyvelocity=90; \r\n"
            "group=\"Long\"; articulation=\"Sustain\"; ctrl=32; ctrlval=5; \r\n"
            "group=\"Short\"; articulation=\"Pizz\"; ctrl=32; keyvelocity=300; \r\n"
            "controller=\"Mod\"; group=\"X\"; articulation=\"Nested\"; \r\n"
            "name=\"A line without group\"; \r\n");
    }

    TempFolder fTemp;
};

TEST_F(ArticulationLibrary, ReadsArticulationsWithTheirPackedValues)
{
    ArticulationDB library(fTemp.Path().c_str());
    ASSERT_EQ(library.CountRecords(), 6) << "Kept, Normal and the four string articulations";
    EXPECT_EQ(library.FindRecord("Lost"), nullptr) << "a line without articulation ends its file";
    EXPECT_EQ(library.FindRecord("Nested"), nullptr);
    EXPECT_EQ(library.CountControllerSets(), 2) << "General MIDI is not listed";
    PString name;
    int32 hash = 0;
    ASSERT_TRUE(library.GetControllerSet(1, &name, &hash));
    EXPECT_STREQ(name.String(), "Orchestral Strings");
    EXPECT_EQ(hash, hashOf("Orchestral Strings"));
    // Two sets are listed, at indexes 0 and 1, so index 2 is the first to fail.
    EXPECT_FALSE(library.GetControllerSet(2, &name, &hash));

    const int32 strings = hashOf("Orchestral Strings");
    const int32 shortNotes = hashOf("Short");
    const struct {
        const char* name;
        int32 group;
        // From the high byte to the low one: key switch note, velocity, controller, controller
        // value, with 0xFF for a part that is not set. Spiccato has key 24 (0x18) and velocity 90
        // (0x5A) and no controller; Sustain has no key, velocity 100 (0x64), controller 32 (0x20)
        // and value 5.
        uint32 packed;
    } articulations[] = {
        {"Staccato", shortNotes, 0x0C64FFFF}, // C0 is note 12, velocity 100 when none is given
        {"Spiccato", shortNotes, 0x185AFFFF},
        {"Sustain", hashOf("Long"), 0xFF642005},
        {"Pizz", shortNotes, 0xFF64FFFF}, // "ctrl" alone leaves both controller bytes at 0xFF
    };
    for (const auto& expected : articulations) {
        const auto* articulation = static_cast<const articulationdef*>(library.FindRecord(expected.name)->object);
        // Compared unsigned, since a value without a key switch has its top bit set and would be
        // negative as a signed number.
        EXPECT_EQ(uint32(articulation->packed), expected.packed) << expected.name;
        EXPECT_EQ(articulation->controllerSet, strings) << expected.name;
        EXPECT_EQ(articulation->articulationSet, expected.group) << expected.name;
    }
    const auto* normal = static_cast<const articulationdef*>(library.FindRecord("Normal")->object);
    EXPECT_EQ(normal->controllerSet, hashOf("General MIDI"));

    // Groups Short, Short, Long, Short: three sets.
    const char* sets[] = {"Short", "Long", "Short"};
    // A set is a run of neighbouring records with the same group. Long stands between the Short
    // records, so Short is listed twice with the same hash.
    for (int32 i = 0; i < 3; ++i) {
        int32 groupHash = 0;
        ASSERT_TRUE(library.GetArticulationSet(i, strings, &name, &groupHash)) << i;
        EXPECT_STREQ(name.String(), sets[i]);
        EXPECT_EQ(groupHash, hashOf(sets[i]));
    }
    EXPECT_FALSE(library.GetArticulationSet(3, strings, &name, nullptr));
    int32 nameHash = 0;
    int32 packed = 0;
    // Here the index counts through the whole group and ignores the runs: Staccato is 0, Spiccato
    // 1 and Pizz 2, although Sustain lies between them in the file.
    ASSERT_TRUE(library.GetArticulation(2, strings, shortNotes, &name, &nameHash, &packed));
    EXPECT_STREQ(name.String(), "Pizz");
    EXPECT_EQ(nameHash, hashOf("Pizz"));
    EXPECT_FALSE(library.GetArticulation(3, strings, shortNotes, &name, &nameHash, &packed));
    EXPECT_STREQ(library.FindArticulationName(strings, shortNotes, hashOf("Spiccato")), "Spiccato");
    // The group is part of the key, so a name that exists under Short is not found under Long.
    EXPECT_EQ(library.FindArticulationName(strings, hashOf("Long"), hashOf("Spiccato")), nullptr);
}

TEST_F(ArticulationLibrary, MenusCarryTheSetsAndPackedValues)
{
    ArticulationDB library(fTemp.Path().c_str());
    const int32 strings = hashOf("Orchestral Strings");
    UIPopUp menu;
    // The last argument is the hash of the entry to mark, and 0 marks "None".
    library.PrepareControllerSetMenu(&menu, 'Ctrl', 0);
    EXPECT_EQ(MenuText(&menu), "None*|Broken|Orchestral Strings|-|Reload all articulations");
    // Each Prepare call replaces the items of the popup, which is why one menu can serve the whole
    // test.
    library.PrepareControllerSetMenu(&menu, 'Ctrl', uint32(strings));
    EXPECT_EQ(MenuText(&menu), "None|Broken|Orchestral Strings*|-|Reload all articulations");
    EXPECT_EQ(menu.ItemAt(2)->Message()->what, uint32('Ctrl'));
    EXPECT_EQ(menu.ItemAt(2)->Message()->GetInt32("controllerset"), strings);
    // The fallback 7 proves that the "None" message really carries a 0 and doesn't just lack the
    // field.
    EXPECT_EQ(menu.ItemAt(0)->Message()->GetInt32("controllerset", 7), 0);
    // 12345 matches no listed set, so the mark falls back to "None".
    library.PrepareControllerSetMenu(&menu, 'Ctrl', 12345);
    EXPECT_EQ(MenuText(&menu), "None*|Broken|Orchestral Strings|-|Reload all articulations");

    // The reload replaces the records instead of adding to them, so the counts stay as they were.
    Choose(&menu, "Reload all articulations");
    EXPECT_EQ(library.CountRecords(), 6);
    EXPECT_EQ(library.CountControllerSets(), 2);
    // Counts different groups over all files, General MIDI's included. Short counts once here,
    // unlike in the run-based list of its controller set.
    EXPECT_EQ(library.CountArticulationSets(), 4) << "G, Default, Short, Long";
    EXPECT_EQ(MenuText(&menu), "None*|Broken|Orchestral Strings|-|Reload all articulations");

    library.PrepareArticulationSetMenu(uint32(strings), &menu, 'ASet', hashOf("Long"));
    EXPECT_EQ(MenuText(&menu), "None|Short|Long*|Short");
    EXPECT_EQ(menu.ItemAt(2)->Message()->GetInt32("articulationset"), hashOf("Long"));
    EXPECT_EQ(menu.ItemAt(2)->Message()->GetInt32("controllerset"), strings);
    // General MIDI is kept out of the first menu, but its groups can still be reached by hash.
    library.PrepareArticulationSetMenu(uint32(hashOf("General MIDI")), &menu, 'ASet', -1);
    EXPECT_EQ(MenuText(&menu), "None*|Default");
    // An unknown controller set gives a single "N/A" entry, without a "None" to choose.
    library.PrepareArticulationSetMenu(uint32(hashOf("Nobody")), &menu, 'ASet', 0);
    EXPECT_EQ(MenuText(&menu), "N/A*~");

    library.PrepareArticulationMenu(uint32(strings), uint32(hashOf("Short")), &menu, 'Arti', hashOf("Spiccato"));
    EXPECT_EQ(MenuText(&menu), "None|Staccato|Spiccato*|Pizz");
    const PMessage* spiccato = menu.ItemAt(2)->Message();
    // The item carries the packed value, ready to use, and the name's hash in a separate field.
    EXPECT_EQ(uint32(spiccato->GetInt32("articulation")), 0x185AFFFFu);
    EXPECT_EQ(spiccato->GetInt32("artihash"), hashOf("Spiccato"));
    EXPECT_EQ(spiccato->GetInt32("articulationset"), hashOf("Short"));
    // "None" is -1 here, all bits set, whereas the controller set menu uses 0.
    EXPECT_EQ(menu.ItemAt(0)->Message()->GetInt32("articulation"), -1);
    library.PrepareArticulationMenu(uint32(strings), uint32(hashOf("Short")), &menu, 'Arti', 99);
    EXPECT_EQ(MenuText(&menu), "None*|Staccato|Spiccato|Pizz");
    // The Default group belongs to General MIDI only, so under the strings it finds nothing.
    library.PrepareArticulationMenu(uint32(strings), uint32(hashOf("Default")), &menu, 'Arti', 0);
    EXPECT_EQ(MenuText(&menu), "N/A*~");

    TempFolder empty;
    ArticulationDB none(empty.Path().c_str());
    // An empty library still offers the reload.
    none.PrepareControllerSetMenu(&menu, 'Ctrl', 0);
    EXPECT_EQ(MenuText(&menu), "None*|None found*~|-|Reload all articulations");
    none.PrepareArticulationSetMenu(0, &menu, 'ASet', 0);
    EXPECT_EQ(MenuText(&menu), "N/A*~");
    none.PrepareArticulationMenu(0, 0, &menu, 'Arti', 0);
    EXPECT_EQ(MenuText(&menu), "N/A*~");
}

TEST_F(ArticulationLibrary, WrittenAndReloadedKeepsTheGeneralMIDISet)
{
    {
        // The inner scope ends the first library before its files are examined and loaded again.
        ArticulationDB library(fTemp.Path().c_str());
        // SaveDirty works on marked records, so all of them are marked to have every file written,
        // General MIDI's too.
        for (int32 i = 0; i < library.CountRecords(); ++i)
            library.MarkRecordDirty(library.GetRecord(i));
        EXPECT_GT(library.SaveDirty(), 0);
    }
    EXPECT_EQ(libraryText(fTemp / "GM.tfCTRL"),
        "# Controller and articulation definitions\r\n"
        "controllerset=\"General MIDI\"; \r\n"
        "group=\"Default\"; articulation=\"Normal\"; \r\n");
    const std::string strings = libraryText(fTemp / "Strings.tfCTRL");
    // The key switch "C0" comes back as its number 12, and the default velocity 100 is now written
    // out.
    EXPECT_NE(strings.find("controllerset=\"Orchestral Strings\"; \r\n"
                           "group=\"Short\"; articulation=\"Staccato\"; keyswitch=\"12\"; keyvelocity=100; \r\n"),
        std::string::npos)
        << strings;
    EXPECT_NE(strings.find("group=\"Long\"; articulation=\"Sustain\"; ctrl=32; ctrlval=5; \r\n"), std::string::npos)
        << strings;
    // Without a key switch the velocity is left out, and a controller that had no value is gone
    // from the line.
    EXPECT_NE(strings.find("group=\"Short\"; articulation=\"Pizz\"; \r\n"), std::string::npos) << strings;

    ArticulationDB reloaded(fTemp.Path().c_str());
    ASSERT_NE(reloaded.FindRecord("Normal"), nullptr);
    const auto* normal = static_cast<const articulationdef*>(reloaded.FindRecord("Normal")->object);
    EXPECT_EQ(normal->controllerSet, hashOf("General MIDI"));
    const auto* staccato = static_cast<const articulationdef*>(reloaded.FindRecord("Staccato")->object);
    // "12" from the written file has to pack to the same value as "C0" did before.
    EXPECT_EQ(uint32(staccato->packed), 0x0C64FFFFu);
}

} // namespace
