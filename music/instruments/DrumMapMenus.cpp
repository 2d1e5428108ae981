// DrumMapDB: the menus of drum maps, of a map's sounds to show or hide, and of the note the
// percussion generator plays.
#include <string>

#include "music/chords/NoteNames.h"
#include "music/instruments/DrumMapDB.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// The chord-relative choices of the percussion generator.
constexpr struct {
    // The text shown in the menu; the value beside it is what a choice stores in *chosenNote. The
    // values are negative, so they cannot collide with MIDI notes 0 to 127.
    const char* label;
    int16 value;
} kChordNotes[] = {{"Chord Root", -1}, {"Chord 3rd", -2}, {"Chord 5th", -3}, {"Chord 7th", -4},
    {"Chord 9th", -5}, {"Chord 11th", -6}, {"Chord 13th", -7}, {"Bass Note -1 Octave", -10},
    {"Bass Note -2 Octaves", -11}, {"Bass Note -3 Octaves", -12}, {"Bass Note -4 Octaves", -13}};

// Tells the item's menu what was chosen, when it has a handler.
void tellChosen(UIMenuItem* item)
{
    UIPopUp* menu = item != nullptr ? item->Menu() : nullptr;
    if (menu != nullptr && menu->Handler())
        menu->Handler()(item);
}

// An item that runs the action, then tells the menu.
UIMenuItem* addActionItem(UIPopUp* menu, const char* label, std::function<void()> action)
{
    auto* item = new UIMenuItem(label, [action = std::move(action)](UIMenuItem* chosen) {
        // The action runs before the handler, so the handler already sees the changed note or the
        // rebuilt index.
        action();
        tellChosen(chosen);
    });
    menu->AddItem(item);
    return item;
}

UIMenuItem* addDisabledItem(UIPopUp* menu, const char* label)
{
    // The cast selects the message constructor; a null message leaves the item with nothing to
    // send.
    auto* item = new UIMenuItem(label, static_cast<const PMessage*>(nullptr));
    item->SetEnabled(false);
    menu->AddItem(item);
    return item;
}

PString noteLabel(int32 note)
{
    PString noteName;
    GetNoteName(noteName, note, true, nullptr, false);
    return PString::Format("Note %d/%s", note, noteName.String());
}

void setAllShown(drummap* map, int16 show)
{
    for (auto& preset : map->presets)
        preset->show = show;
    // Rebuilt once after the loop, not per sound: the index is derived from the show fields and
    // would otherwise still list the old selection.
    map->UpdateVisibleIndex();
}

} // namespace

void DrumMapDB::PrepareDrumMapMenu(UIPopUp* menu, const char* current) const
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    for (int32 i = 0; i < CountRecords(); ++i) {
        auto* map = static_cast<drummap*>(GetRecord(i)->object);
        if (map == nullptr)
            break;
        // The item carries the bare map pointer, so the menu must not be used after the map's
        // record is freed or parsed again.
        auto* item = new UIMenuItem(map->Name(), DataItem(static_cast<void*>(map)));
        menu->AddItem(item);
        // Wrapping one side in std::string compares the characters, not the two addresses.
        if (current != nullptr && std::string(map->Name()) == current)
            item->SetMarked(true);
    }
    if (CountRecords() == 0)
        addDisabledItem(menu, "None found")->SetMarked(true);
}

void DrumMapDB::PrepareDrumPresetMenu(UIPopUp* menu, drummap* map, bool withAll)
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    if (map == nullptr)
        return;
    if (withAll) {
        // The actions keep the raw map pointer; the map must outlive the menu's items.
        addActionItem(menu, "Show All", [map] { setAllShown(map, 1); });
        addActionItem(menu, "Hide All", [map] { setAllShown(map, 0); });
        menu->AddSeparator();
    }
    for (auto& preset : map->presets) {
        // Points at the preset itself, not at its slot in the vector, so it survives growth of the
        // list but not removal of that preset.
        drumpreset* sound = preset.get();
        UIMenuItem* item = addActionItem(menu, sound->name, [map, sound] {
            // Any non-zero show becomes 0 and 0 becomes 1, so a stored 5 goes to 0 and then to 1.
            sound->show = sound->show != 0 ? 0 : 1;
            map->UpdateVisibleIndex();
        });
        item->SetValue(DataItem(int32(sound->note)));
        item->SetMarked(sound->show != 0);
    }
}

void DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(UIPopUp* menu, drummap* map, int16* chosenNote,
    bool withChordNotes, bool withNumbers)
{
    if (menu == nullptr)
        return;
    menu->RemoveAllItems();
    // Both captures are copies: the item remembers the address of the caller's note, which must
    // stay valid while the menu can be used. With a null address the choices still appear,
    // unmarked, and choosing one only calls the handler.
    auto addChoice = [menu, chosenNote](const char* label, int16 value) {
        UIMenuItem* item = addActionItem(menu, label, [chosenNote, value] {
            if (chosenNote != nullptr)
                *chosenNote = value;
        });
        // Sounds that share a note are all marked together, since the mark compares the note and
        // not the sound.
        item->SetMarked(chosenNote != nullptr && *chosenNote == value);
    };
    // A map without sounds is treated like no map, so the menu still offers notes.
    if (map != nullptr && !map->presets.empty()) {
        for (const auto& preset : map->presets) {
            const PString label = withNumbers
                ? PString::Format("%s (%s)", noteLabel(preset->note).String(), preset->name)
                : PString(preset->name);
            addChoice(label.String(), preset->note);
        }
    } else {
        addDisabledItem(menu, "Please set a drum map in the track!");
        for (int16 note = 0; note < 128; ++note) {
            PString label = noteLabel(note);
            // Note 36 lies within 35 to 81 and gets its drum name in brackets; note 20 has none
            // and keeps the plain label. Format finishes its new string before the assignment
            // replaces the label it reads from.
            if (const char* drum = GetGeneralMIDIDrumName(note))
                label = PString::Format("%s (%s)", label.String(), drum);
            addChoice(label.String(), note);
        }
    }
    if (!withChordNotes)
        return;
    menu->AddSeparator();
    addDisabledItem(menu, "Chord Notes (Advanced Use):");
    // Goes through the same addChoice, so a stored -3 marks "Chord 5th".
    for (const auto& choice : kChordNotes)
        addChoice(choice.label, choice.value);
}
