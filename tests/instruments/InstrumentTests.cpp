// Instrument: soundfont references through copies and assignments, preview tracks, program
// changes, the guess of a General MIDI program and the program names; and instruments on
// the real synthesiser with Debian's TimGM6mb soundfont.
#include "music/instruments/Instrument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "tests/instruments/RecordingOutput.h"

namespace {

constexpr const char* kFolder = "/sf";

// Songs are only told apart from none.
Song* someSong()
{
    // The pointer has a valid address and no song behind it, so it may be compared with null but
    // not read through.
    static char song;
    return reinterpret_cast<Song*>(&song);
}

// Describes a preset without loading it: the folder is registered with the output, but a reference
// is taken only when a track copies or assigns the preset. That is why the reference counts below
// leave the presets out.
Instrument soundfontPreset(RecordingOutput& output, const char* file, int32 program, int32 bank)
{
    Instrument preset;
    preset.name.SetTo(file);
    preset.kind = Instrument::kKindSoundfont;
    preset.soundfontFolder = output.AddSoundfontFolder(kFolder, false);
    preset.file.SetTo(file);
    preset.program = program;
    preset.bank = bank;
    return preset;
}

TEST(Instrument, SameSoundfontAssignedAgainStaysLoaded)
{
    RecordingOutput output;
    const Instrument first = soundfontPreset(output, "A.sf2", 5, 0);
    const Instrument second = soundfontPreset(output, "A.sf2", 7, 1);
    const Instrument other = soundfontPreset(output, "B.sf2", 0, 0);
    // The track refers to this channel and does not own it. It is declared first, so it is still
    // there when the track goes.
    std::atomic<int32> channel{3};
    Instrument track;
    track.SetChannelReference(&channel);

    // Presets 5 and 7 share one file, so the soundfont is loaded at the first assignment and kept
    // through the next two. The count stays at 1 rather than growing to 3.
    track.AssignKeepingSoundfont(&first, someSong(), 0);
    track.AssignKeepingSoundfont(&second, someSong(), 0);
    track.AssignKeepingSoundfont(&second, someSong(), 0);
    EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 1);
    EXPECT_EQ(output.unloadsToZero, 0);
    // Each assignment selects its program, even the third, which repeats the second. The leading 1
    // stays the same because the soundfont does; after it come program, bank and channel.
    const std::vector<RecordingOutput::Selection> selections = {{1, 5, 0, 3}, {1, 7, 1, 3}, {1, 7, 1, 3}};
    EXPECT_EQ(output.selections, selections);
    EXPECT_EQ(track.Channel(), 3);

    // Another soundfont: the old one goes, the new one comes.
    track.AssignKeepingSoundfont(&other, someSong(), 0);
    EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 0);
    EXPECT_EQ(output.ReferencesOf("/sf/B.sf2"), 1);
    EXPECT_EQ(output.unloadsToZero, 1);
    // The explicit unload gives up the last reference and resets the id to -1, so the destructor
    // has nothing left to release.
    track.UnloadSoundfont();
    EXPECT_EQ(track.soundfontId, -1);
    EXPECT_TRUE(output.AllReleased());
}

TEST(Instrument, PreviewTracksPlayOnTheirOwnChannelAndSendMIDIProgramsAtOnce)
{
    RecordingOutput output;
    const Instrument preset = soundfontPreset(output, "A.sf2", 12, 0);
    std::atomic<int32> channel{4};
    int32 port = 2;
    Instrument preview;
    preview.SetChannelReference(&channel);
    preview.SetPortReference(&port);
    // With no song and the track id -2 the preview plays on channel 62, whatever the owner's
    // channel is. The soundfont program is selected there at once.
    preview.AssignKeepingSoundfont(&preset, nullptr, -2);
    ASSERT_EQ(output.selections.size(), 1u);
    EXPECT_EQ(output.selections[0].channel, 62);
    EXPECT_EQ(preview.Channel(), 62);
    EXPECT_EQ(channel.load(), 4) << "the owner's field stays";

    Instrument midi;
    midi.name.SetTo("Violin");
    midi.program = 40;
    midi.bank = 1;
    midi.bankLSB = 3;
    Instrument previewMIDI;
    previewMIDI.SetChannelReference(&channel);
    previewMIDI.SetPortReference(&port);
    // The id -1 keeps the owner's channel. The change sent is channel 4, program 40, bank 1, low
    // bank byte 3 and port 2, the last read through the port reference.
    previewMIDI.AssignKeepingSoundfont(&midi, nullptr, -1);
    const std::vector<RecordingOutput::ProgramChange> sent = {{4, 40, 1, 3, 2}};
    EXPECT_EQ(output.programChanges, sent);

    // A track of a song, or a track id that is not a preview's, sends nothing at once.
    previewMIDI.AssignKeepingSoundfont(&preset, nullptr, -1);
    // The soundfont preset goes in before each MIDI one, so the violin is a real change both
    // times. The first pair has a song and the second a track id that is no preview's, and the
    // count stays at 1.
    previewMIDI.AssignKeepingSoundfont(&midi, someSong(), -1);
    previewMIDI.AssignKeepingSoundfont(&preset, nullptr, 0);
    previewMIDI.AssignKeepingSoundfont(&midi, nullptr, 2);
    EXPECT_EQ(output.programChanges.size(), 1u);
}

TEST(Instrument, CopiesHoldReferencesOfTheirOwn)
{
    RecordingOutput output;
    const Instrument presetA = soundfontPreset(output, "A.sf2", 1, 0);
    const Instrument presetB = soundfontPreset(output, "B.sf2", 2, 0);
    {
        Instrument loaded;
        // CopyFrom loads the soundfont and takes the first reference. The preset it copies from
        // still holds none.
        loaded.CopyFrom(&presetA, nullptr, 0);
        ASSERT_GE(loaded.soundfontId, 0);
        EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 1);
        {
            // The copy shares the loaded id and adds a reference of its own, so A stands at 2.
            Instrument copy(loaded);
            EXPECT_EQ(copy.soundfontId, loaded.soundfontId);
            Instrument assigned;
            assigned.CopyFrom(&presetB, nullptr, 0);
            // The target gives up B, whose count falls to 0 for the first unload, and takes a
            // third reference to A.
            assigned = copy;
            EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 3);
            EXPECT_EQ(output.ReferencesOf("/sf/B.sf2"), 0);
            // Assigning an instrument to itself, or one with the same soundfont, must leave the
            // count at 3. Releasing and not taking again would unload a soundfont still in use.
            assigned = assigned;
            copy = loaded;
            EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 3);
            // Built from a named object, so this is a copy and brings A to 4. Its switch to B
            // takes A back to 3 and loads B again.
            auto moved = std::make_unique<Instrument>(assigned);
            moved->AssignKeepingSoundfont(&presetB, nullptr, 0);
            EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 3);
            EXPECT_EQ(output.ReferencesOf("/sf/B.sf2"), 1);
        }
        // The inner block released three instruments: two held A, which leaves the one of loaded,
        // and the third held B, whose second unload this was.
        EXPECT_EQ(output.ReferencesOf("/sf/A.sf2"), 1);
        EXPECT_EQ(output.unloadsToZero, 2) << "only B went, twice";
    }
    EXPECT_TRUE(output.AllReleased());
    // The last holder of A is gone, which adds one unload to the two of B.
    EXPECT_EQ(output.unloadsToZero, 3);
}

TEST(Instrument, FailedLoadsPluginsAndLibraryAssignmentsLoadNothing)
{
    RecordingOutput output;
    // The recorder refuses this path, which stands for a soundfont that is missing or damaged.
    output.unloadable.insert("/sf/Broken.sf2");
    const Instrument broken = soundfontPreset(output, "Broken.sf2", 9, 0);
    Instrument track;
    track.CopyFrom(&broken, nullptr, 0);
    // A failed load leaves the id at -1 but still copies the program and the file name, so the
    // track remembers what it should play.
    EXPECT_EQ(track.soundfontId, -1);
    EXPECT_EQ(track.program, 9);
    EXPECT_STREQ(track.file.String(), "Broken.sf2");
    track.AssignKeepingSoundfont(&broken, nullptr, -3);
    EXPECT_EQ(track.soundfontId, -1);
    // Without a loaded soundfont there is nothing to select, so no selection is recorded for
    // either call.
    EXPECT_TRUE(output.selections.empty());

    const Instrument loadedPreset = soundfontPreset(output, "A.sf2", 1, 0);
    Instrument plugin;
    plugin.name.SetTo("Strings VSTi");
    plugin.kind = Instrument::kKindVSTi;
    plugin.file.SetTo("strings.dll");
    // Any non-null pointer will do here, since the test only looks at whether it is carried over.
    plugin.pluginData = &output;
    // The track holds a loaded soundfont before the plug-in arrives, so the assignment also has to
    // release it.
    track.CopyFrom(&loadedPreset, nullptr, 0);
    track.AssignKeepingSoundfont(&plugin, nullptr, -1);
    EXPECT_EQ(track.kind, Instrument::kKindVSTi);
    EXPECT_EQ(track.GetPluginData(), nullptr) << "assignments leave plug-in data null";
    EXPECT_EQ(track.soundfontId, -1);
    EXPECT_TRUE(output.AllReleased());

    std::atomic<int32> channel{7};
    Instrument fromLibrary;
    fromLibrary.SetChannelReference(&channel);
    fromLibrary.CopyFrom(&loadedPreset, nullptr, 0);
    // Fills in the preset's data but drops the loaded soundfont and takes no new one. The channel
    // reference stays, and the name comes from the preset, "A.sf2", not from the "A" passed in.
    fromLibrary.AssignFromLibrary("A", &loadedPreset);
    EXPECT_EQ(fromLibrary.soundfontId, -1);
    EXPECT_EQ(fromLibrary.Channel(), 7);
    EXPECT_STREQ(fromLibrary.name.String(), "A.sf2");
    // Null for both clears the instrument, as CopyFrom does with a null source below.
    fromLibrary.AssignFromLibrary(nullptr, nullptr);
    EXPECT_TRUE(fromLibrary.name.IsEmpty());
    EXPECT_TRUE(output.AllReleased());

    track.CopyFrom(nullptr, nullptr, 0);
    EXPECT_TRUE(track.name.IsEmpty());
    EXPECT_TRUE(track.file.IsEmpty());
}

TEST(Instrument, GuessesGeneralMIDIPrograms)
{
    // Plug-in presets have no program of their own here, so their names decide, and numbers count
    // from 0: "Slap Bass" gives 36. The result 255 means percussion, and a name without a known
    // word gives 0.
    const struct {
        const char* name;
        int32 kind;
        int32 program;
        int32 channel;
        int32 expected;
    } cases[] = {
        {"Steel Drums", Instrument::kKindVSTi, -1, 0, 255},
        {"Slap Bass", Instrument::kKindVSTi, -1, 0, 36},
        {"Tenor Sax", Instrument::kKindVSTi, -1, 0, 66},
        {"Electric Piano", Instrument::kKindVSTi, -1, 0, 4},
        {"Nylon Guitar", Instrument::kKindVSTi, -1, 0, 24},
        {"Fretless Bass", Instrument::kKindVSTi, -1, 0, 35},
        {"Pizzicato Strings", Instrument::kKindVSTi, -1, 0, 45},
        {"Church Organ", Instrument::kKindVSTi, -1, 0, 19},
        {"Pan Flute", Instrument::kKindVSTi, -1, 0, 75},
        {"Harpsichord", Instrument::kKindVSTi, -1, 0, 46},
        {"Rhythm Guitar", Instrument::kKindVST3, -1, 0, 255},
        {"Muted Trumpet", Instrument::kKindVST3, -1, 0, 59},
        {"FX 8 (sci-fi)", Instrument::kKindVSTi, -1, 0, 103},
        {"Sci-Fi Pad", Instrument::kKindVSTi, -1, 0, 88},
        {"Unnamed Thing", Instrument::kKindVSTi, -1, 0, 0},
        // MIDI presets: their program, or percussion on the tenth channel.
        {"Piano", Instrument::kKindMIDI, 40, 0, 40},
        {"Piano", Instrument::kKindMIDI, 40, 9, 255},
        {"Piano", Instrument::kKindMIDI, -1, 0, 255},
        // A soundfont preset of a short list, or free-standing, by its name.
        {"Warm Pad", Instrument::kKindSoundfont, 3, 0, 89},
    };
    for (const auto& c : cases) {
        Instrument preset;
        // Channels count from 0, so the tenth channel of the MIDI cases is 9.
        std::atomic<int32> channel{c.channel};
        preset.SetChannelReference(&channel);
        preset.name.SetTo(c.name);
        preset.kind = c.kind;
        preset.program = c.program;
        EXPECT_EQ(preset.GuessGeneralMIDIProgram(nullptr), c.expected) << c.name;
    }
    Instrument drums;
    drums.kind = Instrument::kKindSoundfont;
    drums.name.SetTo("Standard");
    // Bank 128 makes it percussion, though the name "Standard" says nothing about drums.
    drums.bank = 128;
    EXPECT_EQ(drums.GuessGeneralMIDIProgram(""), 255);
    Instrument named;
    named.kind = Instrument::kKindVSTi;
    named.name.SetTo("Kontakt");
    // The name holds no hint of a cello, so the 42 comes from the text passed in.
    EXPECT_EQ(named.GuessGeneralMIDIProgram("Cello Section"), 42) << "the extra text counts too";
}

TEST(Instrument, ProgramAndFunctionNames)
{
    EXPECT_STREQ(GetGeneralMIDIProgramName(0), "Acoustic Piano");
    EXPECT_STREQ(GetGeneralMIDIProgramName(19), "Church organ");
    EXPECT_STREQ(GetGeneralMIDIProgramName(127), "Gunshot");
    // Numbers outside 0 to 127 get a fixed text on either side, not null, so callers can show the
    // result directly.
    EXPECT_STREQ(GetGeneralMIDIProgramName(128), "No PRG");
    EXPECT_STREQ(GetGeneralMIDIProgramName(-1), "No PRG");
    EXPECT_STREQ(GetGeneralMIDIFamilyName(0), "Piano");
    // A family covers eight programs: 114 / 8 is 14, the fifteenth family, and 127 falls in the
    // sixteenth and last.
    EXPECT_STREQ(GetGeneralMIDIFamilyName(114), "Percussive");
    EXPECT_STREQ(GetGeneralMIDIFamilyName(127), "Sound Effects");
    int32 bit = 0;
    // The index counts the functions and the bit is what an instrument stores: index 3 gives 1 <<
    // 3 = 8.
    EXPECT_STREQ(GetInstrumentFunctionInfo(3, &bit), "Percussion");
    EXPECT_EQ(bit, 8);
    // The bit is optional and may be left out with null. The last index is 5, and an index outside
    // 0 to 5 gives null, unlike the program names above.
    EXPECT_STREQ(GetInstrumentFunctionInfo(5, nullptr), "Sound FX");
    EXPECT_EQ(GetInstrumentFunctionInfo(6, &bit), nullptr);
    EXPECT_EQ(GetInstrumentFunctionInfo(-1, &bit), nullptr);
}

TEST(Instrument, SharesTimGM6mbOnTheSynthesiserAndUnloadsItWhenGone)
{
    SoundfontSynth synth(1.0f, false, false, nullptr, 48000);
    ASSERT_TRUE(synth.IsUsable());
    // The output uses the synthesiser, and the instruments reach both through Install. Declared in
    // this order, they outlast the instruments that follow.
    SoundfontInstrumentOutput output(&synth);
    InstrumentOutput::Install(&output);
    Instrument preset;
    preset.kind = Instrument::kKindSoundfont;
    preset.soundfontFolder = output.AddSoundfontFolder("/usr/share/sounds/sf2", false);
    preset.file.SetTo("TimGM6mb.sf2");
    preset.program = 40;
    preset.bank = 0;
    int32 id = -1;
    {
        std::atomic<int32> channelA{0};
        std::atomic<int32> channelB{70};
        Instrument first;
        first.SetChannelReference(&channelA);
        Instrument second;
        second.SetChannelReference(&channelB);
        first.CopyFrom(&preset, nullptr, 0);
        // Both ways of loading lead to one shared copy in the synthesiser, with the same id and
        // two references.
        second.AssignKeepingSoundfont(&preset, someSong(), 1);
        id = first.soundfontId;
        ASSERT_GE(id, 0);
        EXPECT_EQ(second.soundfontId, id);
        ASSERT_NE(synth.FindLoaded(id), nullptr);
        EXPECT_EQ(synth.FindLoaded(id)->references, 2);
    }
    // Both instruments have gone with the block, so the last reference is released and the
    // synthesiser no longer knows the id.
    EXPECT_EQ(synth.FindLoaded(id), nullptr);
    // The preset was never loaded itself, so copying it takes no reference.
    Instrument missing = preset;
    missing.file.SetTo("NoSuchFont.sf2");
    Instrument track;
    track.CopyFrom(&missing, nullptr, 0);
    EXPECT_EQ(track.soundfontId, -1);
    // The instruments still alive here have no soundfont loaded, so none of them needs the output
    // when it is destroyed. The pointer is cleared before the local output goes.
    InstrumentOutput::Install(nullptr);
}

} // namespace
