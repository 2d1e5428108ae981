// The harmony analysis of whole files, as the MIDI metadata extractor runs it (chords from
// the notes, not the markers): the 41 files of Debian's openttd-openmsx and
// planetblupi-music-midi and generated pieces of block chords, jittered, broken and
// overlapping, each against the chords, scales and message it gave when written down. A
// file's chords are many, so each row holds their count and a digest of every chord's name,
// root, bass, notes, position and length; its scales a digest of their names in order (the
// pitch-class weights decide that order) and the first name as it stands.
#include "music/song/midi/MIDIFileImport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiImportFixtures.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/support/TempFolder.h"

namespace {

// One expected result. For the package files, file must equal the name on disk, because the test
// checks it; for the generated pieces it is only a label. The two digests are 16 lowercase hex
// digits, compared as text.
struct HarmonyRow {
    const char* file;
    int chords;
    const char* chordDigest;
    const char* scaleDigest;
    const char* firstScale;
    const char* message;
};

// What the analysis of one file gave, in the form of a row.
struct Harmony {
    int chords = 0;
    std::string chordDigest;
    std::string scaleDigest;
    std::string firstScale;
    std::string message;

    // Writes the result in the syntax of the tables below, braces and trailing comma included, so
    // that it can replace a row as it stands.
    std::string Row(const std::string& file) const
    {
        return "{\"" + file + "\", " + std::to_string(chords) + ", \"" + chordDigest + "\", \"" + scaleDigest
            + "\", \"" + firstScale + "\", \"" + message + "\"},";
    }
};

// FNV-1a over the texts, as 16 hex digits.
class Digest {
public:
    void Add(const std::string& text)
    {
        // The added newline ends each text, so the split between texts counts: "ab" then "c" gives
        // another digest than "a" then "bc".
        for (const char c : text + '\n') {
            // FNV-1a mixes the byte in first and multiplies afterwards; the other order would be a
            // different hash. The cast matters where char is signed: a byte above 127 would
            // otherwise be widened with ones and flip the upper bits too.
            fValue ^= uint8(c);
            fValue *= 0x100000001B3ull;
        }
    }
    std::string Hex() const
    {
        // Sixteen digits and the closing zero. The padding in the format keeps leading zeros,
        // without which a digest such as 031c0839ac2661f8 would come out one digit short and never
        // match its row.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fValue));
        return text;
    }

private:
    // The 64-bit FNV starting value. It is also the digest when nothing is added, as for a file
    // without chords or scales.
    uint64 fValue = 0xCBF29CE484222325ull;
};

// Runs the analysis on an import whose tracks are already classified and condenses what it leaves
// in chords, scales and harmonyMessage. The import itself is changed by this.
Harmony analyse(MIDIFileImport& import)
{
    // The switch is static and so shared by every import in the process. It has to be off before
    // AnalyseHarmony reads it, and it goes back to true, not to its earlier value, so tests that
    // run later find it on.
    MIDIFileImport::chordsFromMarkers = false;
    import.AnalyseHarmony(0, true);
    MIDIFileImport::chordsFromMarkers = true;
    Harmony harmony;
    harmony.chords = import.chords.Count();
    Digest chords;
    for (const BasicChord* chord : import.chords) {
        // The layout is "name root/bass position+length: notes". All of it enters the digest, so a
        // chord that only moves or gets another bass changes the digest even though the count
        // stays the same.
        std::string text = std::string(chord->name.String()) + " " + std::to_string(chord->root) + "/"
            + std::to_string(chord->bass) + " " + std::to_string(chord->position) + "+" + std::to_string(chord->length)
            + ":";
        // Only the first noteCount entries of notes belong to the chord.
        for (int32 i = 0; i < chord->noteCount; ++i)
            text += " " + std::to_string(chord->notes[i]);
        chords.Add(text);
    }
    harmony.chordDigest = chords.Hex();
    Digest scales;
    // Walked by index because the first scale is also kept in plain text. Without any scale
    // firstScale stays empty.
    for (int32 i = 0; i < import.scales.Count(); ++i) {
        PString name;
        import.scales.ItemAt(i)->GetDisplayName(name);
        scales.Add(name.String());
        if (i == 0)
            harmony.firstScale = name.String();
    }
    harmony.scaleDigest = scales.Hex();
    harmony.message = import.harmonyMessage.String();
    return harmony;
}

// Uses expectations that carry on after a failure, so that one run shows each field that differs
// and not just the first.
void expectRow(const HarmonyRow& row, MIDIFileImport& import)
{
    const Harmony found = analyse(import);
    EXPECT_EQ(found.chords, row.chords);
    EXPECT_EQ(found.chordDigest, row.chordDigest);
    EXPECT_EQ(found.scaleDigest, row.scaleDigest);
    EXPECT_EQ(found.firstScale, row.firstScale);
    EXPECT_EQ(found.message, row.message) << "the whole row: " << found.Row(row.file);
}

// The order of the folders has no effect on the test, which sorts the files of both together by
// name.
const char* const kPackageFolders[] = {"/usr/share/games/openttd/baseset/openmsx", "/usr/share/planetblupi/music"};

// Rows must stay sorted by file name across both packages, since the test pairs the n-th sorted
// file with the n-th row; that is why music000.mid to music009.mid stand between mosey_along and
// no_work_song. Rows with the same scale digest got the same scales in the same order.
const HarmonyRow kPackageFiles[] = {
    {"5432gone_redfarn.mid", 24, "4b076f9b61e19c56", "2359215a6338f6a4", "Bb Major", ""},
    // The notes fit E-flat major best; its key signature names the relative minor.
    {"be_sharp_bw_redfarn.mid", 63, "e957b3f43dd60ffc", "9606ea7bd527d5e9", "C Minor", ""},
    {"boogi_marabi_redfarn.mid", 84, "35a02f05192f1309", "84f2fee11b8492eb", "F Major", ""},
    {"busy_schedule.mid", 71, "b9ec10a17c763240", "49e91d54a347b903", "G Major", ""},
    {"careless_perc_redfarn.mid", 42, "b6ff6ec88cf2eaa1", "16b662a327ed309b", "C Major", ""},
    {"chemistry_lab.mid", 50, "9fae20396789ae59", "d98ef106bf2327fb", "E Minor", "Chords are too complex. Remove tracks from analysis."},
    {"chuggachugga.mid", 59, "9bf50e31ee6a2136", "bddf0d5ef1769ef7", "D Major", ""},
    {"city_blues_redfarn.mid", 38, "84c4f11270f8f144", "49e91d54a347b903", "G Major", ""},
    {"coconut_run2.mid", 50, "52b7810f22d3f444", "308eac4a984c34bf", "A Major", ""},
    {"flying_scotsman.mid", 75, "1dbb71eeee3b8d43", "e7d4bf9d7770d569", "Db Major", ""},
    {"harp_harmony.mid", 72, "031c0839ac2661f8", "49e91d54a347b903", "G Major", ""},
    {"keep_on_rolling.mid", 85, "0b064448ede604b2", "2359215a6338f6a4", "Bb Major", ""},
    {"linns_basket.mid", 97, "e29decfb34753933", "2359215a6338f6a4", "Bb Major", ""},
    {"midnight_snow_run.mid", 68, "0bf97eefe7b81ad0", "d98ef106bf2327fb", "E Minor", "Chords are too complex. Remove tracks from analysis."},
    {"mighty_giant_run.mid", 75, "84f86d5ae7df35c0", "49e91d54a347b903", "G Major", ""},
    {"modern_motion.mid", 76, "5ae0656c740fe6df", "d98ef106bf2327fb", "E Minor", ""},
    {"moo_redfarn.mid", 70, "2f0acf6401735773", "2738777fb64ab0c3", "A Minor", ""},
    {"mosey_along_redfarn.mid", 44, "ccd760563990c36e", "84f2fee11b8492eb", "F Major", ""},
    {"music000.mid", 683, "b655ee905588e89a", "84f2fee11b8492eb", "F Major", "Chords are too complex. Remove tracks from analysis."},
    {"music001.mid", 800, "937e1c30b582d11d", "84f2fee11b8492eb", "F Major", ""},
    {"music002.mid", 550, "56d60648dd178372", "16b662a327ed309b", "C Major", "Chords are too complex. Remove tracks from analysis."},
    {"music003.mid", 550, "7985d8608b602844", "308eac4a984c34bf", "A Major", ""},
    {"music004.mid", 239, "d8607af1b61daeda", "49e91d54a347b903", "G Major", ""},
    {"music005.mid", 314, "982db11ceb50fde8", "2359215a6338f6a4", "Bb Major", ""},
    {"music006.mid", 249, "d385018237cde367", "84f2fee11b8492eb", "F Major", ""},
    {"music007.mid", 270, "007e2366ec02902b", "2359215a6338f6a4", "Bb Major", "Chords are too complex. Remove tracks from analysis."},
    {"music008.mid", 214, "97c62c24aca70ca3", "84f2fee11b8492eb", "F Major", ""},
    {"music009.mid", 298, "e5959ac2b9183c0b", "2359215a6338f6a4", "Bb Major", ""},
    {"no_work_song_redfarn.mid", 60, "c3258a6010ff9d4d", "2359215a6338f6a4", "Bb Major", ""},
    {"relax_song.mid", 94, "e9f584f02ab58479", "16b662a327ed309b", "C Major", ""},
    {"run_for_your_life.mid", 174, "f3cc2067dd0a6674", "49e91d54a347b903", "G Major", ""},
    {"say_what_redfarn.mid", 51, "53969acbef963a9f", "84f2fee11b8492eb", "F Major", ""},
    {"slow_neasy_redfarn.mid", 42, "8ba7d94e51747a74", "16b662a327ed309b", "C Major", ""},
    {"the_fast_route.mid", 86, "db16bacdcb1522a6", "9fdfd59f1ff462fd", "Eb Major", ""},
    {"the_hobo_redfarn.mid", 46, "38f4b17cee13cce4", "49e91d54a347b903", "G Major", ""},
    {"train_filled_with_cash.mid", 27, "1f1daebe42d2e6ff", "d98ef106bf2327fb", "E Minor", ""},
    {"ttsong_iii_imuh3.mid", 33, "c98edd866841b588", "49e91d54a347b903", "G Major", ""},
    {"ttsong_iv_imuh3.mid", 39, "7005e4eb996fa042", "49e91d54a347b903", "G Major", ""},
    {"tttheme2.mid", 38, "41b33c1eb2a3207b", "84f2fee11b8492eb", "F Major", ""},
    {"ultimate_run.mid", 44, "3fac16a3322ffd2b", "308eac4a984c34bf", "A Major", ""},
    {"wood_whistles.mid", 58, "9f64fb48c59d364c", "2359215a6338f6a4", "Bb Major", ""},
};

// A small pseudo-random sequence of its own, the same on every machine.
class Steps {
public:
    // The seed fixes the whole sequence, so a piece can be rebuilt exactly from its seed and the
    // other arguments.
    explicit Steps(uint32 seed) : fState(seed) {}
    // Gives a value from 0 to below - 1. below must be greater than zero, as it is the divisor.
    int Next(int below)
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition, which keeps the sequence equal
        // everywhere; a signed overflow would be undefined.
        fState = fState * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat quickly (the last one just alternates), so
        // eight are dropped before the remainder is taken. From seed 1 the state becomes
        // 1015568748, shifted 3967065, and Next(8) returns 1.
        return int((fState >> 8) % uint32(below));
    }

private:
    uint32 fState;
};

// A note-on or note-off at an absolute tick; trackBody turns the ticks into the distances that a
// MIDI file stores.
struct NoteEvent {
    uint32 tick;
    bool on;
    uint8 note;
};

// Appends a MIDI variable-length quantity: seven bits a byte, highest group first, the top bit set
// on all bytes but the last. 480 is 3 * 128 + 96 and becomes "8360".
void appendVariableLength(std::string& hex, uint32 value)
{
    // Five groups of seven bits are enough for the 32 bits of value.
    uint8 bytes[5];
    int count = 0;
    // The loop body runs at least once, so that a distance of zero still yields its byte "00";
    // events at the same tick depend on it.
    do {
        bytes[count++] = uint8(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    char text[4];
    // The groups were collected lowest first and are written from the end backwards. count is
    // already lowered when it is tested, so zero means the last byte, the one without the top bit.
    while (count > 0) {
        const uint8 byte = bytes[--count];
        std::snprintf(text, sizeof text, "%02x", count > 0 ? byte | 0x80 : byte);
        hex += text;
    }
}

// One track chunk's body in hex: its notes on the channel, note-offs before note-ons at one
// tick; a note-off of a note already off is still written (the import ignores it).
std::string trackBody(std::vector<NoteEvent> events, int channel)
{
    // With note-offs first, a pitch that is let go and struck again at one tick is closed before
    // it reopens; the other way round the note-off would come after the new note-on. The sort is
    // stable, so events that compare equal keep the order in which they were added.
    std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
    });
    std::string hex;
    uint32 now = 0;
    char text[16];
    for (const NoteEvent& event : events) {
        // The subtraction is unsigned and relies on the sort: no tick lies before the previous
        // one.
        appendVariableLength(hex, event.tick - now);
        now = event.tick;
        // Each event carries its own status byte. The channel fills the low four bits and must be
        // 0 to 15. Note 60 struck on channel 1 becomes "913c5a".
        std::snprintf(text, sizeof text, "%02x%02x%02x", (event.on ? 0x90 : 0x80) | channel, event.note, event.on ? 90 : 0);
        hex += text;
    }
    return hex + "00ff2f00";
}

// A length of zero adds no note-off at all, which is how blockChords makes a note that is never
// let go.
void addNote(std::vector<NoteEvent>& events, uint32 tick, uint32 length, int note)
{
    // Clamped because a MIDI data byte must stay below 128. The note-off is clamped alike, so the
    // two still name the same pitch.
    events.push_back({tick, true, uint8(std::clamp(note, 0, 127))});
    if (length > 0)
        events.push_back({tick + length, false, uint8(std::clamp(note, 0, 127))});
}

// The preview benchmark's layout, smaller: tracks of major triads struck every quarter note,
// roots moving by fourths, the eighth track on the percussion channel.
std::string chordTracks(int tracks)
{
    std::vector<std::string> bodies;
    for (int track = 0; track < tracks; ++track) {
        std::vector<NoteEvent> events;
        for (int chord = 0; chord < 130; ++chord) {
            // The remainder keeps roots between 36 and 83. Track 0 starts 36, 41, 46; track 1 has
            // 43 at the first onset, so the tracks sound different triads at the same time. Each
            // chord lasts exactly until the next onset.
            const int root = 36 + (chord * 5 + track * 7) % 48;
            for (const int above : {0, 4, 7})
                addNote(events, uint32(chord) * 480, 480, root + above);
        }
        bodies.push_back(trackBody(events, track == 7 ? 9 : track));
    }
    return MidiFromTrackBodies(bodies, 480);
}

// Block chords of three or four notes from a progression on every track at once, struck at
// onsets off the beat (so that sections begin between the grid's steps), each note up to
// jitter ticks late and let go up to jitter ticks early; some chords are followed by a rest,
// some rests hold a note that is never let go.
std::string blockChords(uint32 seed, int tracks, int jitter, int division)
{
    // A -1 marks a chord of three notes and ends the note loop below. The highest pitch is 72, or
    // 84 after the largest octave shift.
    static const int kChords[][4] = {{60, 64, 67, -1}, {57, 60, 64, -1}, {62, 65, 69, 72}, {55, 59, 62, 65},
        {53, 57, 60, -1}, {52, 55, 59, 62}, {58, 62, 65, -1}, {56, 60, 63, 67}};
    Steps steps(seed);
    std::vector<std::vector<NoteEvent>> events(static_cast<size_t>(tracks));
    uint32 tick = 0;
    // Every held note takes a new pitch from 100 upwards. The chords reach 84 at most, so none of
    // their note-offs can release one.
    int unreleased = 100;
    for (int chord = 0; chord < 80; ++chord) {
        const int* notes = kChords[steps.Next(8)];
        // Lengths run from a sixteenth to just over four quarters: 120 to 2039 ticks at 480 a
        // quarter. The order and number of draws from steps shape everything after them, so an
        // added or moved draw makes another piece and calls for new rows.
        const uint32 length = uint32(division / 4 + steps.Next(4 * division));
        const uint32 rest = steps.Next(4) == 0 ? uint32(division / 4 + steps.Next(2 * division)) : 0;
        for (int track = 0; track < tracks; ++track) {
            // Each track picks its octave anew for each chord, one down, none or one up, and lies
            // a further octave lower per track. With four tracks the lowest pitch is 52 - 12 - 36
            // = 4, still a valid note.
            const int octave = 12 * (steps.Next(3) - 1) - 12 * track;
            for (int n = 0; n < 4 && notes[n] >= 0; ++n) {
                // Two statements fix the order of the two draws; as arguments of one call they
                // could be evaluated in either order, and the piece would depend on the compiler.
                const uint32 late = uint32(steps.Next(jitter + 1));
                const uint32 early = uint32(steps.Next(jitter + 1));
                // The note ends at tick + length - early. Twice the jitter must stay below a
                // sixteenth, or the unsigned length could wrap: at 480 a quarter and a jitter of
                // 40 the shortest note is 120 - 80 = 40 ticks.
                addNote(events[size_t(track)], tick + late, length - late - early, notes[n] + octave);
            }
        }
        // The held note starts in the middle of the rest, on the first track. The last draw takes
        // place only after a rest and while pitches are left.
        if (rest > 0 && unreleased < 128 && steps.Next(3) == 0)
            addNote(events[0], tick + length + rest / 2, 0, unreleased++);
        tick += length + rest;
    }
    std::vector<std::string> bodies;
    for (int track = 0; track < tracks; ++track)
        bodies.push_back(trackBody(events[size_t(track)], track));
    return MidiFromTrackBodies(bodies, division);
}

// A melody in eighth notes over held chords that change every bar, with broken chords
// between: notes entering while others sound on.
std::string brokenChords(uint32 seed)
{
    Steps steps(seed);
    std::vector<NoteEvent> melody;
    std::vector<NoteEvent> chords;
    for (int bar = 0; bar < 48; ++bar) {
        // Roots climb by fifths folded into one octave: 48, 55, 50, 57 and so on.
        const int root = 48 + (bar * 7) % 12;
        const bool minor = steps.Next(2) == 0;
        for (int n = 0; n < 3; ++n) {
            const int note = root + (n == 0 ? 0 : n == 1 ? (minor ? 3 : 4) : 7);
            // In every fourth bar the three notes enter a quarter apart, at 0, 96 and 192, and all
            // last to the end of the bar, so their lengths are 384, 288 and 192.
            const uint32 start = uint32(bar) * 384 + (bar % 4 == 3 ? uint32(n) * 96 : 0);
            addNote(chords, start, uint32(bar + 1) * 384 - start, note);
        }
        // Each melody note lasts 40 of its 48 ticks, which leaves a gap of 8. Its pitch is any of
        // the twelve semitones from root + 12 up, whether or not it belongs to the chord.
        for (int eighth = 0; eighth < 8; ++eighth)
            addNote(melody, uint32(bar) * 384 + uint32(eighth) * 48, 40, root + 12 + steps.Next(12));
    }
    return MidiFromTrackBodies({trackBody(melody, 0), trackBody(chords, 1)}, 96);
}

// A piece and the row of its analysis.
struct GeneratedPiece {
    // A plain function pointer, which lambdas without captures convert to; the piece is built when
    // the test calls it.
    std::string (*make)();
    HarmonyRow row;
};

// Each row belongs to the exact arguments beside it. The two pieces from seed 3 draw the same
// chords and octaves, but 2 ticks of jitter weigh five times as much at 96 a quarter as at 480: 44
// chords are found instead of 81.
const GeneratedPiece kPieces[] = {
    {[] { return chordTracks(8); },
        {"eight tracks of triads", 1, "316524f0ffc71775", "84f2fee11b8492eb", "F Major", ""}},
    {[] { return chordTracks(2); },
        {"two tracks of triads", 130, "ae5f7a20524f0234", "987ec8b5496b3d54", "Ab Major", "Chords are too complex. Remove tracks from analysis."}},
    {[] { return blockChords(1, 1, 0, 96); },
        {"blocks, one track", 74, "25a6587773144591", "2738777fb64ab0c3", "A Minor", ""}},
    {[] { return blockChords(2, 3, 0, 480); },
        {"blocks, three tracks", 76, "40de4cd49aeb303e", "16b662a327ed309b", "C Major", ""}},
    {[] { return blockChords(3, 2, 2, 480); },
        {"blocks struck up to 2 ticks late", 81, "05344009b209d276", "16b662a327ed309b", "C Major", ""}},
    {[] { return blockChords(7, 3, 6, 480); },
        {"blocks struck up to 6 ticks late", 39, "cc7aa1783947920d", "16b662a327ed309b", "C Major", "Chords are too complex. Remove tracks from analysis."}},
    {[] { return blockChords(3, 2, 2, 96); },
        {"blocks struck up to 2 ticks late, 96 a quarter", 44, "4378f39e9c4a9043", "16b662a327ed309b", "C Major", "Chords are too complex. Remove tracks from analysis."}},
    {[] { return blockChords(4, 4, 10, 480); },
        {"blocks struck up to 10 ticks late", 42, "a88095f82f99dbca", "16b662a327ed309b", "C Major", "Chords are too complex. Remove tracks from analysis."}},
    {[] { return blockChords(5, 2, 40, 480); },
        {"blocks struck up to 40 ticks late", 43, "8f3e45974024a288", "2738777fb64ab0c3", "A Minor", "Chords are too complex. Remove tracks from analysis."}},
    {[] { return brokenChords(6); },
        {"broken chords under a melody", 48, "718774dacb2917de", "2359215a6338f6a4", "Bb Major", ""}},
};

// The chord types and scales exist before each test body starts and until it has ended, so they
// are in place for every AnalyseHarmony call.
class MIDIImportHarmonyFiles : public testing::Test {
protected:
    TestChordTypes fChordTypes;
    TestScales fScales;
};

TEST_F(MIDIImportHarmonyFiles, PackageFilesGiveTheChordsAndScalesWrittenDown)
{
    std::vector<std::string> files;
    for (const char* folder : kPackageFolders) {
        // With an error code, a folder that is missing yields no entries instead of an exception;
        // the count below then fails with the hint on installing.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".mid")
                files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified, and sorting by whole path would keep the two folders apart,
    // while the table mixes them by file name.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return std::filesystem::path(a).filename() < std::filesystem::path(b).filename();
    });
    // Stops the test here, because the loop uses the index of a file for the table as well.
    ASSERT_EQ(files.size(), std::size(kPackageFiles)) << "openttd-openmsx and planetblupi-music-midi are installed by scripts/install-deps";
    for (size_t i = 0; i < files.size(); ++i) {
        const HarmonyRow& row = kPackageFiles[i];
        SCOPED_TRACE(row.file);
        // Also stops at once: after one name out of step the following rows would be compared with
        // the wrong files.
        ASSERT_EQ(std::filesystem::path(files[i]).filename().string(), row.file);
        MIDIFileImport import(files[i].c_str());
        ASSERT_TRUE(import.IsValid());
        import.ClassifyTracks();
        expectRow(row, import);
    }
}

TEST_F(MIDIImportHarmonyFiles, GeneratedPiecesGiveTheChordsAndScalesWrittenDown)
{
    for (const GeneratedPiece& piece : kPieces) {
        // The label names the piece in failure messages, which otherwise show only values.
        SCOPED_TRACE(piece.row.file);
        const std::unique_ptr<MIDIFileImport> import = ClassifiedImport(piece.make());
        ASSERT_TRUE(import->IsValid());
        expectRow(piece.row, *import);
    }
}

} // namespace

