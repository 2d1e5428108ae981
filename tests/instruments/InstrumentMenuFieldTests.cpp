// The drum and articulation menus in pop-up buttons on the test window: pressing the face
// opens the rebuilt menu and the scripted choice acts as a user's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PMessage.h"
#include "music/instruments/ArticulationDB.h"
#include "music/instruments/DrumMapDB.h"
#include "tests/databases/LibraryFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/widgets/MenuFace.h"
#include "ui/widgets/UIMenuField.h"

namespace {

struct Fixture : MenuWindowFixture {
    // Presses the middle of the face; the window chooses the item of that label.
    void choose(UIMenuField* field, const std::string& label)
    {
        // The label is captured by value because the window still holds the chooser after this
        // call has returned. Each call replaces the chooser of the one before.
        window->chooser = [label](UIPopUp* menu) { return menu->FindItem(label.c_str()); };
        const PRect face = MenuFaceRect(*field);
        // The press goes through the field's own mouse handling, so the menu is prepared, opened
        // and answered before MouseDown returns, and callers can check the result at once.
        field->MouseDown(PPoint((face.left + face.right) / 2, (face.top + face.bottom) / 2), 1, 1, 0);
    }
};

TEST(InstrumentMenuFields, PercussionNoteAndDrumSoundsChosenOnTheWindow)
{
    Fixture f;
    drummap map;
    map.SetName("Kit");
    for (const auto& [name, note] : {std::pair{"Kick", 36}, std::pair{"Snare Drum 1", 38}}) {
        auto preset = std::make_unique<drumpreset>();
        preset->SetName(name);
        preset->note = int16(note);
        // Both presets start out shown; the hide and show choices at the end of the test change
        // that.
        preset->show = 1;
        map.presets.push_back(std::move(preset));
    }
    int16 chosenNote = 36;
    std::vector<std::string> told;
    auto* notes = new UIMenuField("Note:", "", 0, nullptr, UIMenuField::MENUFIELD_RADIO, nullptr);
    // Runs at each opening. The map and the note are captured by reference, so the rebuilt menu
    // marks whatever was chosen last.
    notes->beforeOpenHandler = [&](UIPopUp* menu) {
        DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(menu, &map, &chosenNote, true, true);
    };
    notes->Menu()->SetHandler([&told](UIMenuItem* item) { told.push_back(item->Label()); });
    f.place(notes, 40, 260);

    f.choose(notes, "Note 38/D2 (Snare Drum 1)");
    EXPECT_EQ(chosenNote, 38);
    EXPECT_EQ(f.window->menus, 1);
    EXPECT_EQ(f.window->shown.front(), "Note 36/C2 (Kick)");
    f.choose(notes, "Chord 7th");
    // The chord goes into the same variable as a note, told apart by its sign: no MIDI note number
    // is negative.
    EXPECT_EQ(chosenNote, -4);
    EXPECT_TRUE(notes->Menu()->FindItem("Note 38/D2 (Snare Drum 1)")->IsMarked())
        << "the menu opened with the last choice marked";
    EXPECT_EQ(told, (std::vector<std::string>{"Note 38/D2 (Snare Drum 1)", "Chord 7th"}));

    auto* sounds = new UIMenuField("Show:", "Drums", 0, nullptr, 0, nullptr);
    sounds->beforeOpenHandler = [&map](UIPopUp* menu) { DrumMapDB::PrepareDrumPresetMenu(menu, &map, true); };
    f.place(sounds, 80, 260);
    f.choose(sounds, "Hide All");
    // A hidden preset counts as not found, though it stays in the map. The first menu would find
    // Kick by the same note, 36.
    EXPECT_EQ(map.IndexOfNote(36), -1);
    f.choose(sounds, "Snare Drum 1");
    // Choosing the hidden Snare Drum 1 shows it again. Its index is 1, its place among all
    // presets, with the still hidden Kick counted at 0.
    EXPECT_EQ(map.IndexOfNote(38), 1);
    // Hidden drums stay in the menu, since it is the way to bring them back.
    EXPECT_EQ(f.window->shown,
        (std::vector<std::string>{"Show All", "Hide All", "-", "Kick", "Snare Drum 1"}));
}

TEST(InstrumentMenuFields, ArticulationChosenOnTheWindowCarriesItsFields)
{
    Fixture f;
    testing_support::TempFolder temp;
    WriteLibraryFile(temp, "Strings.tfCTRL",
        "controllerset=\"Strings\"; \r\n"
        "group=\"Short\"; articulation=\"Staccato\"; keyswitch=\"C0\"; \r\n"
        "group=\"Short\"; articulation=\"Pizz\"; ctrl=1; ctrlval=64; \r\n");
    ArticulationDB library(temp.Path().c_str());
    // Sets, groups and articulations are identified by the hash of their names, and the message
    // below carries the same hashes.
    const int32 strings = ArticulationNameHash("Strings");
    const int32 shortNotes = ArticulationNameHash("Short");
    PMessage chosen;
    // The handler copies the message out, because the one it is handed belongs to the menu item.
    auto* field = new UIMenuField("Articulation:", "", 0, nullptr,
        UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED,
        [&chosen](UIMenuField*, UIMenuItem* item) { chosen = *item->Message(); });
    // This menu is filled once before the press and not by a beforeOpenHandler, so the marks
    // checked below come from the choice itself.
    library.PrepareArticulationMenu(uint32(strings), uint32(shortNotes), field->Menu(), 'Arti', 0);
    f.place(field, 40, 260);
    f.choose(field, "Pizz");
    EXPECT_EQ(chosen.what, uint32('Arti'));
    // The two low bytes, 0x01 and 0x40, are ctrl=1 and ctrlval=64 from the Pizz line. The top bit
    // is set, so the signed value is negative and is compared as unsigned.
    EXPECT_EQ(uint32(chosen.GetInt32("articulation")), 0xFF640140u);
    EXPECT_EQ(chosen.GetInt32("artihash"), ArticulationNameHash("Pizz"));
    EXPECT_EQ(chosen.GetInt32("controllerset"), strings);
    EXPECT_EQ(chosen.GetInt32("articulationset"), shortNotes);
    // The face takes over the label of the marked item, and the radio mode leaves the mark on the
    // new choice alone. "None" is an item of the menu's own, not a line of the list.
    EXPECT_STREQ(field->Label(), "Pizz");
    EXPECT_TRUE(field->Menu()->FindItem("Pizz")->IsMarked());
    EXPECT_FALSE(field->Menu()->FindItem("None")->IsMarked());
}

} // namespace
