// drummap and DrumMapDB: the chunk 'drm0' with its cut and hostile forms, the visible-note
// index, drum-map files read but never rewritten, and the three menus with their actions.
#include "music/instruments/DrumMapDB.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/instruments/MenuText.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::TempFolder;

// One row of a test map; a show of 0 makes the preset hidden.
struct Sound {
    const char* name;
    int16 note;
    int16 show;
};

// The map owns its presets through unique_ptr, so each one is built on its own and moved into the
// list. Their order gives the positions that IndexOfNote returns.
drummap makeMap(const char* name, const std::vector<Sound>& sounds)
{
    drummap map;
    map.SetName(name);
    for (const Sound& sound : sounds) {
        auto preset = std::make_unique<drumpreset>();
        preset->SetName(sound.name);
        preset->note = sound.note;
        preset->show = sound.show;
        map.presets.push_back(std::move(preset));
    }
    return map;
}

std::string bytesOf(const PBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.Data()), size_t(buffer.Position()));
}

// Builds the bytes by shifting, lowest first, so the expected data doesn't depend on the machine's
// byte order. The unsigned cast gives negative values their two's complement bytes: -2 becomes FE
// FF FF FF.
std::string le32(int32 value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = char((uint32(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// A buffer over the bytes, as a track's data read from its file; the bytes outlive it.
PBuffer viewOf(const std::string& bytes)
{
    PBuffer buffer;
    // The size leaves out the string's own closing zero, so a chunk cut inside a name really has
    // no terminator.
    buffer.SetView(bytes.data(), int32(bytes.size()));
    return buffer;
}

TEST(DrumMap, ChunkBytesRoundTripAndVisibleIndex)
{
    // Holds two shown presets on note 38, a hidden one and one with a negative note, for the
    // lookups below.
    drummap map = makeMap("Kit", {{"Kick", 36, 1}, {"Snare", 38, 1}, {"Rim", 38, 1}, {"Hat", 42, 0},
                                     {"Pedal", 44, 1}, {"Low", -2, 1}});
    PBuffer buffer;
    ASSERT_EQ(map.WriteChunk(&buffer), 0);
    // The tag with its letters reversed, the name with its zero, and the count. Each preset
    // follows with note and show widened to four bytes, then its name with a zero.
    std::string expected = std::string("0mrd") + "Kit" + '\0' + le32(6);
    for (const auto& preset : map.presets)
        expected += le32(preset->note) + le32(preset->show) + preset->name + '\0';
    EXPECT_EQ(bytesOf(buffer), expected);

    drummap read;
    buffer.SetPosition(0);
    ASSERT_EQ(read.ReadChunk(&buffer), 0);
    EXPECT_STREQ(read.Name(), "Kit");
    ASSERT_EQ(read.presets.size(), 6u);
    EXPECT_STREQ(read.presets[2]->name, "Rim");
    EXPECT_EQ(read.presets[5]->note, -2);
    EXPECT_EQ(read.IndexOfNote(38), 1) << "the first of two shown presets of a note";
    EXPECT_EQ(read.IndexOfNote(42), -1) << "hidden";
    EXPECT_EQ(read.IndexOfNote(300), 4) << "300 is compared as its low byte 44";
    // 254 is the low byte of -2, so it finds the preset "Low".
    EXPECT_EQ(read.IndexOfNote(254), 5);
    // All but the hidden Hat. Rim counts as well, although looking up 38 never reaches it.
    EXPECT_EQ(read.VisibleCount(), 5);

    drummap hidden = makeMap("Hidden", {{"A", 36, 0}, {"B", 38, 0}});
    // An unused index entry has to read as -1; a 0 would point to the first preset.
    for (int32 note = 0; note < 256; ++note)
        ASSERT_EQ(hidden.IndexOfNote(note), -1);
}

TEST(DrumMap, EmptyCutAndHostileChunks)
{
    drummap empty = makeMap("None", {});
    PBuffer buffer;
    empty.WriteChunk(&buffer);
    EXPECT_EQ(bytesOf(buffer), std::string("0mrdNone") + '\0' + le32(0));
    drummap full = makeMap("Full", {{"A", 1, 1}});
    buffer.SetPosition(0);
    // Reading an empty map succeeds and clears the preset that was there before.
    ASSERT_EQ(full.ReadChunk(&buffer), 0);
    EXPECT_TRUE(full.presets.empty());
    EXPECT_STREQ(full.Name(), "None");

    // Another tag, or no data left: the map stays as it was.
    drummap kept = makeMap("Kept", {{"A", 1, 1}});
    const std::string otherTag = std::string("chrd") + "x" + '\0';
    PBuffer other = viewOf(otherTag);
    EXPECT_EQ(kept.ReadChunk(&other), -1);
    // Three bytes can't hold the four-byte tag, so the read is refused before anything changes.
    const std::string cut = "0mr";
    PBuffer atEnd = viewOf(cut);
    EXPECT_EQ(kept.ReadChunk(&atEnd), -1);
    EXPECT_STREQ(kept.Name(), "Kept");
    EXPECT_EQ(kept.presets.size(), 1u);

    // A name without its end, or a map cut before its count: no presets.
    const std::string kit = "0mrdKit";
    PBuffer nameOnly = viewOf(kit);
    // Once the tag matches, the read returns 0 and replaces the content, even if the rest is cut
    // off. The same map is used for all the chunks below, so each read also has to clear what the
    // last one left.
    ASSERT_EQ(kept.ReadChunk(&nameOnly), 0);
    EXPECT_STREQ(kept.Name(), "Kit");
    EXPECT_TRUE(kept.presets.empty());

    // A count of two billion with room for two presets reads two, the second cut short.
    const std::string hostileBytes = std::string("0mrdX") + '\0' + le32(0x7FFFFFFF) + le32(36) + le32(1) + "Kick"
        + '\0' + le32(38) + le32(1) + "Sn";
    PBuffer hostile = viewOf(hostileBytes);
    ASSERT_EQ(kept.ReadChunk(&hostile), 0);
    // The data left ends the loop, not the count. The second preset has its note and show, and its
    // name stops at the end of the buffer as "Sn".
    ASSERT_EQ(kept.presets.size(), 2u);
    EXPECT_STREQ(kept.presets[0]->name, "Kick");
    EXPECT_EQ(kept.presets[1]->note, 38);
    EXPECT_STREQ(kept.presets[1]->name, "Sn");
    const std::string negativeBytes = std::string("0mrdX") + '\0' + le32(-5) + le32(36);
    PBuffer negative = viewOf(negativeBytes);
    // A negative count gives no presets, although four more bytes follow it.
    ASSERT_EQ(kept.ReadChunk(&negative), 0);
    EXPECT_TRUE(kept.presets.empty());

    // Names past 63 characters are cut; the next field is still read from its place.
    const std::string longName(80, 'n');
    // Each name has 80 characters, of which 63 are kept. The other 17 and the zero must still be
    // consumed, or the count and the note 50 would be read from the middle of the name.
    const std::string longBytes = "0mrd" + longName + '\0' + le32(1) + le32(50) + le32(1) + longName + '\0';
    PBuffer longNames = viewOf(longBytes);
    ASSERT_EQ(kept.ReadChunk(&longNames), 0);
    EXPECT_EQ(std::string(kept.Name()), longName.substr(0, 63));
    ASSERT_EQ(kept.presets.size(), 1u);
    EXPECT_EQ(kept.presets[0]->note, 50);
    EXPECT_EQ(std::string(kept.presets[0]->name), longName.substr(0, 63));
}

TEST(DrumMap, VisibleIndexKeepsTheFirst128ShownPresets)
{
    std::vector<Sound> sounds;
    // Three hundred hidden presets come first. They must not use up places in the index, but they
    // push the shown ones to positions from 300 on.
    for (int32 i = 0; i < 300; ++i)
        sounds.push_back({"Hidden", int16(i % 128), 0});
    for (int32 note = 0; note < 200; ++note)
        sounds.push_back({"Shown", int16(note), 1});
    drummap map = makeMap("Large", sounds);
    // Shown note n stands at position 300 + n. A position stored in one byte would turn 300 into
    // 44.
    EXPECT_EQ(map.IndexOfNote(0), 300) << "positions past 255 are kept";
    EXPECT_EQ(map.IndexOfNote(127), 427);
    EXPECT_EQ(map.IndexOfNote(150), -1) << "the 151st shown preset is beyond the index";
    // Of the 200 shown presets only the indexed ones are counted.
    EXPECT_EQ(map.VisibleCount(), 128);
}

class DrumMapLibrary : public testing::Test {
protected:
    void SetUp() override
    {
        // The library drops the "MIDI_" prefix and the extension, so this map is called "Rock
        // Kit". Two of its lines leave out fields on purpose.
        WriteLibraryFile(fTemp, "MIDI_Rock Kit.tfDRUM",
            "#Drum map\r\n"
            "name=\"Kick\"; note=36; show=1; \r\n"
            "name=\"Snare Drum 1\"; note=38; \r\n"
            "# a comment between the sounds\r\n"
            "name=\"Hidden\"; note=40; show=0; \r\n"
            "name=\"Tom\"; \r\n");
        // The only data line has a note but no name, so it makes no sound and the file gives no
        // record.
        WriteLibraryFile(fTemp, "Empty.tfDRUM", "#nothing\r\nnote=30; \r\n");
        WriteLibraryFile(fTemp, "Jazz/Brushes.tfDRUM", "name=\"Swirl\"; note=38; show=1; \r\n");
        // Keeps the file's bytes so that later comparisons can prove it was not written.
        fRockFile = testing_support::ReadFile(fTemp / "MIDI_Rock Kit.tfDRUM");
    }

    TempFolder fTemp;
    std::string fRockFile;
};

TEST_F(DrumMapLibrary, ReadsEachFileAsOneMapAndNeverRewritesIt)
{
    // Declared before the popup because the popup's handler holds a reference to it.
    std::vector<UIMenuItem*> chosen;
    {
        DrumMapDB library(fTemp.Path().c_str());
        ASSERT_EQ(library.CountRecords(), 2) << "a file without drum sounds is refused";
        drummap* rock = library.FindDrumMap(PString("Rock Kit"));
        ASSERT_NE(rock, nullptr);
        EXPECT_STREQ(rock->Name(), "Rock Kit");
        ASSERT_EQ(rock->presets.size(), 4u);
        // A field left out takes the value of the sound before it: Snare Drum 1 gets show 1 from
        // Kick, and Tom gets note 40 and show 0 from Hidden.
        const int16 expected[][2] = {{36, 1}, {38, 1}, {40, 0}, {40, 0}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rock->presets[i]->note, expected[i][0]) << i;
            EXPECT_EQ(rock->presets[i]->show, expected[i][1]) << i;
        }
        PString name;
        EXPECT_NE(library.GetDrumMapAt(1, &name), nullptr);
        EXPECT_EQ(library.GetDrumMapAt(2, &name), nullptr);

        UIPopUp maps;
        library.PrepareDrumMapMenu(&maps, "Rock Kit");
        EXPECT_EQ(MenuText(&maps), "Rock Kit*|Brushes") << "a folder's files before its sub-folders";
        // The item points to the library's own map and not to a copy, so a change made through it
        // is seen by every user of the map.
        EXPECT_EQ(maps.ItemAt(0)->Value().PointerValue(), static_cast<void*>(rock));

        UIPopUp sounds;
        // The handler runs in addition to the menu's own action, so each choice both changes the
        // map and is recorded here.
        sounds.SetHandler([&chosen](UIMenuItem* item) { chosen.push_back(item); });
        DrumMapDB::PrepareDrumPresetMenu(&sounds, rock, true);
        EXPECT_EQ(MenuText(&sounds), "Show All|Hide All|-|Kick*|Snare Drum 1*|Hidden|Tom");
        // Item 4 is the snare, after the two commands, the separator and Kick. Its value is the
        // note.
        EXPECT_EQ(sounds.ItemAt(4)->Value().Int32Value(), 38);
        Choose(&sounds, "Hide All");
        // The index must follow at once when a menu action changes what is shown.
        EXPECT_EQ(rock->IndexOfNote(36), -1);
        EXPECT_EQ(rock->IndexOfNote(38), -1);
        // Choosing a sound toggles it. Tom at position 3 is now shown while Hidden at 2, on the
        // same note 40, is not, so the lookup gives 3. After "Show All" the earlier position 2
        // wins again.
        Choose(&sounds, "Tom");
        EXPECT_EQ(rock->IndexOfNote(40), 3);
        Choose(&sounds, "Show All");
        EXPECT_EQ(rock->IndexOfNote(40), 2);
        Choose(&sounds, "Kick");
        // Kick was shown, so choosing it hides it.
        EXPECT_EQ(rock->IndexOfNote(36), -1);
        EXPECT_EQ(chosen.size(), 4u);
        EXPECT_STREQ(chosen.back()->Label(), "Kick");

        // Even a save of the changed map leaves its file alone.
        library.MarkRecordDirty(library.FindRecord("Rock Kit"));
        library.SaveDirty();
        // Tries the direct way of saving as well as the one through the dirty mark.
        library.SaveRecords({library.FindRecord("Rock Kit")});
        EXPECT_EQ(testing_support::ReadFile(fTemp / "MIDI_Rock Kit.tfDRUM"), fRockFile);
    }
    // Compared again once the library is destroyed, which covers anything written on closing.
    EXPECT_EQ(testing_support::ReadFile(fTemp / "MIDI_Rock Kit.tfDRUM"), fRockFile);

    TempFolder emptyFolder;
    DrumMapDB none(emptyFolder.Path().c_str());
    UIPopUp maps;
    none.PrepareDrumMapMenu(&maps, nullptr);
    EXPECT_EQ(MenuText(&maps), "None found*~");
}

TEST_F(DrumMapLibrary, PercussionGeneratorMenuChoosesNotes)
{
    DrumMapDB library(fTemp.Path().c_str());
    drummap* rock = library.FindDrumMap(PString("Rock Kit"));
    ASSERT_NE(rock, nullptr);
    // The menu gets a pointer to this variable and its actions write the chosen note there, so it
    // has to live as long as the menu is used.
    int16 chosenNote = 38;
    int32 told = 0;
    UIPopUp menu;
    menu.SetHandler([&told](UIMenuItem*) { ++told; });
    // The first flag adds the chord entries, the second puts the note number and name before each
    // sound. Hidden presets are listed in both forms.
    DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(&menu, rock, &chosenNote, false, true);
    EXPECT_EQ(MenuText(&menu),
        "Note 36/C2 (Kick)|Note 38/D2 (Snare Drum 1)*|Note 40/E2 (Hidden)|Note 40/E2 (Tom)");
    Choose(&menu, "Note 36/C2 (Kick)");
    EXPECT_EQ(chosenNote, 36);
    // The mark follows the current value of chosenNote, now 36, so Kick is marked.
    DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(&menu, rock, &chosenNote, true, false);
    EXPECT_EQ(MenuText(&menu),
        "Kick*|Snare Drum 1|Hidden|Tom|-|Chord Notes (Advanced Use):~|Chord Root|Chord 3rd|Chord 5th|Chord 7th|"
        "Chord 9th|Chord 11th|Chord 13th|Bass Note -1 Octave|Bass Note -2 Octaves|Bass Note -3 Octaves|"
        "Bass Note -4 Octaves");
    // Chord entries store negative numbers, which can't be mistaken for MIDI notes. They don't
    // simply count down by place: Chord 5th, the third, is -3, but the eleventh and last is -13.
    Choose(&menu, "Chord 5th");
    EXPECT_EQ(chosenNote, -3);
    Choose(&menu, "Bass Note -4 Octaves");
    EXPECT_EQ(chosenNote, -13);
    EXPECT_EQ(told, 3);

    // Without a map: every note, the General MIDI drums named.
    chosenNote = -3;
    DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(&menu, nullptr, &chosenNote, true, true);
    // One notice, 128 notes, a separator with its heading, and eleven chord entries. The notice
    // comes first, so note n is item 1 + n.
    ASSERT_EQ(menu.CountItems(), 1 + 128 + 2 + 11);
    EXPECT_STREQ(menu.ItemAt(0)->Label(), "Please set a drum map in the track!");
    EXPECT_FALSE(menu.ItemAt(0)->IsEnabled());
    EXPECT_STREQ(menu.ItemAt(1)->Label(), "Note 0/C-1");
    // Notes 34 and 82 lie just outside the General MIDI drum range of 35 to 81, so their labels
    // carry no drum name.
    EXPECT_STREQ(menu.ItemAt(1 + 34)->Label(), "Note 34/A#1");
    EXPECT_STREQ(menu.ItemAt(1 + 36)->Label(), "Note 36/C2 (Bass Drum 1)");
    EXPECT_STREQ(menu.ItemAt(1 + 81)->Label(), "Note 81/A5 (Open Triangle)");
    EXPECT_STREQ(menu.ItemAt(1 + 82)->Label(), "Note 82/A#5");
    EXPECT_TRUE(menu.FindItem("Chord 5th")->IsMarked());
    Choose(&menu, "Note 82/A#5");
    EXPECT_EQ(chosenNote, 82);

    // No chosen-item handler: the actions still set the note.
    UIPopUp quiet;
    DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(&quiet, rock, &chosenNote, false, false);
    // The note was 82 before, so the 40 can only come from this choice.
    Choose(&quiet, "Tom");
    EXPECT_EQ(chosenNote, 40);
}

} // namespace
