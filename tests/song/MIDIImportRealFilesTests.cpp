// The MIDI import over real files: the 31 of Debian's openttd-openmsx and the 10 of
// planetblupi-music-midi, beside midicsv (header, the last tempo and time signature in time,
// the notes of every channel) and a python3-mido script that pairs each note-off with the
// oldest open note of its pitch in its record, or, when that has none, in the first record of
// its channel that its chunk used. The same files go through the cache record and back.
#include "music/song/midi/MIDIFileImport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "core/PBuffer.h"
#include "music/chords/BasicChord.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/support/TempFolder.h"

namespace {

// A Debian package, its music folder and the exact number of .mid files expected there.
struct Package {
    const char* name;
    const char* folder;
    size_t files;
};

// The order matters: NamesKindsProgramsAndMarkers takes the openttd-openmsx folder from entry 0.
// The counts add up to the 41 that the midicsv test demands.
const Package kPackages[] = {
    {"openttd-openmsx", "/usr/share/games/openttd/baseset/openmsx", 31},
    {"planetblupi-music-midi", "/usr/share/planetblupi/music", 10},
};

// Gathers the paths of both packages in one list. A wrong count is reported per package, yet the
// files found are still returned.
std::vector<std::string> realFiles()
{
    std::vector<std::string> files;
    for (const Package& package : kPackages) {
        std::vector<std::string> found;
        // Keeps a missing folder from throwing; it shows up as a count of zero below.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(package.folder, error)) {
            if (entry.path().extension() == ".mid")
                found.push_back(entry.path().string());
        }
        // An EXPECT because the fatal ASSERT form cannot be used in a function that returns a
        // value.
        EXPECT_EQ(found.size(), package.files) << package.name << " is installed by scripts/install-deps";
        files.insert(files.end(), found.begin(), found.end());
    }
    // Directory order is unspecified; sorting gives each run the same sequence of files and
    // failures.
    std::sort(files.begin(), files.end());
    return files;
}

std::string leafOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// (tick, note, velocity) of a note-on that sounds.
using NoteStart = std::tuple<long, int, int>;

// What midicsv says about one file. The -1 values match no real header, so unparsed output fails
// the comparison. lastTempo 0 means no tempo event was seen, and 4/4 is what a MIDI file means
// without a time signature. starts is indexed by channel, counted from 0.
struct CsvFacts {
    int format = -1;
    int trackCount = -1;
    int division = -1;
    long lastTempo = 0;
    int numerator = 4;
    int denominator = 4;
    std::array<std::vector<NoteStart>, 16> starts;
};

CsvFacts factsFromMidicsv(const std::string& path)
{
    CsvFacts facts;
    // Below any tick, so that an event at tick 0 is accepted as the first.
    long tempoTick = -1, signatureTick = -1;
    std::istringstream lines(testing_support::RunCommand({"midicsv", path}));
    std::string line;
    while (std::getline(lines, line)) {
        int track, a, b, c;
        long tick, value;
        // sscanf returns how many values it converted before the text stopped matching, so the
        // full count identifies the kind of line. "2, 384, Note_on_c, 0, 60, 90" gives 2 for the
        // Tempo pattern and 5 for the note pattern.
        if (std::sscanf(line.c_str(), "0, 0, Header, %d, %d, %d", &a, &b, &c) == 3) {
            facts.format = a;
            facts.trackCount = b;
            facts.division = c;
        } else if (std::sscanf(line.c_str(), "%d, %ld, Tempo, %ld", &track, &tick, &value) == 3) {
            // The last in time; of one tick the last in the file.
            if (tick >= tempoTick) {
                facts.lastTempo = value;
                tempoTick = tick;
            }
        } else if (std::sscanf(line.c_str(), "%d, %ld, Time_signature, %d, %d", &track, &tick, &a, &b) == 4) {
            // The same rule as for the tempo: the latest tick wins, and among equal ticks the
            // later line.
            if (tick >= signatureTick) {
                facts.numerator = a;
                // MIDI stores the denominator as a power of two: 2 stands for quarters (4), 3 for
                // eighths (8).
                facts.denominator = 1 << b;
                signatureTick = tick;
            }
        } else if (std::sscanf(line.c_str(), "%d, %ld, Note_on_c, %d, %d, %d", &track, &tick, &a, &b, &c) == 5 && c > 0) {
            facts.starts[size_t(a)].emplace_back(tick, b, c);
        }
    }
    // Lines come track by track, so one channel fed by several tracks is not in time order. The
    // test sorts its own lists alike, which makes the comparison independent of track order.
    for (auto& channel : facts.starts)
        std::sort(channel.begin(), channel.end());
    return facts;
}

// For each file: its records in order, each with its notes. A record is keyed by channel and
// by the chunk's track or instrument name in force (format 0: by channel alone inside the
// chunk); the first event of a chunk always looks for the names.
const char* const kRecordsScript = R"(
import sys, collections, mido
for path in sys.argv[1:]:
    midi = mido.MidiFile(path)
    minimum = (midi.ticks_per_beat + 255) // 256
    records = []
    def find(channel, current, names):
        if current >= 0 and records:
            if records[current]['channel'] == channel:
                return current
            for i, record in enumerate(records):
                if record['channel'] == channel and (midi.type == 0 or record['name'] in names):
                    return i
        else:
            for i, record in enumerate(records):
                if record['channel'] == channel and record['name'] in names:
                    return i
        return -1
    def text(message):
        return message.name.encode('latin1').split(b'\0')[0]
    for track in midi.tracks:
        name, instrument, current, tick, chunk = b'', b'', -1, 0, []
        for message in track:
            tick += message.time
            if message.type == 'track_name':
                name = text(message)
            elif message.type == 'instrument_name':
                instrument = text(message)
                if records and records[-1]['name'] in (b'', b'Track'):
                    records[-1]['name'] = instrument
            if message.type not in ('note_on', 'note_off', 'program_change'):
                continue
            current = find(message.channel, current, (name, instrument))
            if current < 0:
                records.append({'channel': message.channel, 'name': name or instrument or b'Track',
                                'program': 255, 'multiple': 0, 'notes': [], 'open': collections.defaultdict(collections.deque)})
                current = len(records) - 1
            record = records[current]
            if current not in chunk:
                chunk.append(current)
            if message.type == 'program_change':
                if record['program'] >= 128:
                    record['program'] = message.program
                elif record['program'] != message.program:
                    record['multiple'] = 1
            elif message.type == 'note_on' and message.velocity > 0:
                record['open'][message.note].append(len(record['notes']))
                record['notes'].append([tick, message.note, message.velocity, 0])
            else:
                for index in [current] + chunk:
                    other = records[index]
                    if other['channel'] == message.channel and other['open'][message.note]:
                        note = other['notes'][other['open'][message.note].popleft()]
                        note[3] = max(tick - note[0], minimum)
                        break
    print('file', path)
    for record in records:
        print('record', record['channel'], record['program'], record['multiple'], record['name'].hex() or '-')
        for note in record['notes']:
            print('note', *note)
)";

// One record as text, in the form the script prints. description holds channel, program, the flag
// for several programs and the name in hex; each note is "tick note velocity length".
struct ScriptRecord {
    std::string description;
    std::vector<std::string> notes;
};

// Runs the script once over all files and splits its output by the first word of each line. The
// keys are the paths exactly as passed in, so the test can look them up again.
std::map<std::string, std::vector<ScriptRecord>> recordsFromScript(const std::vector<std::string>& files)
{
    std::vector<std::string> command = {"/usr/bin/python3", "-c", kRecordsScript};
    command.insert(command.end(), files.begin(), files.end());
    // Starts as a failure, so a status that is never set does not pass for success.
    int status = -1;
    std::istringstream lines(testing_support::RunCommand(command, &status));
    EXPECT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
    std::map<std::string, std::vector<ScriptRecord>> records;
    // Points at the vector of the file being read. The entries of a std::map stay where they are
    // when others are added, so the pointer remains good.
    std::vector<ScriptRecord>* current = nullptr;
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 tests only the start of the line, which makes it a prefix check.
        // The lengths passed to substr below are those of the prefixes with their space.
        if (line.rfind("file ", 0) == 0) {
            current = &records[line.substr(5)];
        } else if (line.rfind("record ", 0) == 0 && current != nullptr) {
            current->push_back({line.substr(7), {}});
        } else if (line.rfind("note ", 0) == 0 && current != nullptr && !current->empty()) {
            current->back().notes.push_back(line.substr(5));
        }
    }
    return records;
}

// The counterpart of name.hex() or '-' in the script. Hex keeps spaces and non-ASCII bytes from
// disturbing the line format, and it reads up to the first zero byte, where the script also cuts a
// name.
std::string hexOf(const PString& text)
{
    std::string hex;
    char digits[3];
    for (const char* c = text.String(); *c != 0; ++c) {
        // Without the step through uint8 a negative char would print as eight digits, ffffffe9
        // instead of e9, and be cut short by the buffer.
        std::snprintf(digits, sizeof digits, "%02x", unsigned(uint8(*c)));
        hex += digits;
    }
    return hex.empty() ? "-" : hex;
}

// Puts the import into the script's text form, so that both sides compare as plain strings. Any
// change of layout has to be made in both.
std::vector<ScriptRecord> recordsOf(const MIDIFileImport& import)
{
    std::vector<ScriptRecord> records;
    for (const MIDIImportTrack* track : import.tracks) {
        ScriptRecord record;
        record.description = std::to_string(track->channel) + " " + std::to_string(track->program) + " "
            + (track->multiplePrograms ? "1" : "0") + " " + hexOf(track->name);
        // Lengths follow the script's rule: a released note gets at least (division + 255) / 256
        // ticks, which is 2 at 480 a quarter, and a note never released keeps 0.
        for (const MIDIImportNote& note : track->notes) {
            record.notes.push_back(std::to_string(note.tick) + " " + std::to_string(note.note) + " "
                + std::to_string(note.velocity) + " " + std::to_string(note.length));
        }
        records.push_back(record);
    }
    return records;
}

std::vector<uint8> cacheOf(const MIDIFileImport& import)
{
    PBuffer buffer;
    import.WriteCache(buffer);
    // Position marks the end of what was written. The bytes are copied out because the buffer goes
    // away with this call.
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// The texts are set by ClassifyTracks, so callers run that first.
std::vector<std::string> kindsOf(const MIDIFileImport& import)
{
    std::vector<std::string> kinds;
    for (const MIDIImportTrack* track : import.tracks)
        kinds.push_back(track->kindText.String());
    return kinds;
}

TEST(MIDIImportRealFiles, HeaderTempoSignatureAndNotesEqualMidicsv)
{
    const std::vector<std::string> files = realFiles();
    ASSERT_EQ(files.size(), 41u);
    int withoutTempo = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(leafOf(path));
        const CsvFacts facts = factsFromMidicsv(path);
        MIDIFileImport import(path.c_str());
        EXPECT_TRUE(import.IsValid());
        EXPECT_EQ(import.format, facts.format);
        EXPECT_EQ(import.trackCount, facts.trackCount);
        EXPECT_EQ(import.division, facts.division);
        if (facts.lastTempo == 0)
            ++withoutTempo;
        // The file stores microseconds per quarter: 500,000 gives 60,000,000 / 500,000 = 120 beats
        // a minute. Without a tempo event 120 is expected as well.
        EXPECT_FLOAT_EQ(import.tempo, facts.lastTempo > 0 ? float(60000000.0 / double(facts.lastTempo)) : 120.0f);
        EXPECT_EQ(import.numerator, facts.numerator);
        EXPECT_EQ(import.denominator, facts.denominator);
        // Collects the notes by channel over all records, since midicsv knows nothing of records.
        // How the notes are divided among them is checked by the next test.
        std::array<std::vector<NoteStart>, 16> starts;
        for (const MIDIImportTrack* track : import.tracks) {
            for (const MIDIImportNote& note : track->notes)
                starts[track->channel].emplace_back(long(note.tick), note.note, note.velocity);
        }
        for (int channel = 0; channel < 16; ++channel) {
            std::sort(starts[size_t(channel)].begin(), starts[size_t(channel)].end());
            EXPECT_EQ(starts[size_t(channel)], facts.starts[size_t(channel)]) << "channel " << channel;
        }
        // Holds both ways: this file has no tempo, and every other file has one.
        EXPECT_EQ(leafOf(path) == "ttsong_iii_imuh3.mid", facts.lastTempo == 0);
    }
    // Shows that the case without a tempo really occurred among the files.
    EXPECT_EQ(withoutTempo, 1);
}

TEST(MIDIImportRealFiles, RecordsAndLengthsEqualTheMidoScript)
{
    const std::vector<std::string> files = realFiles();
    const std::map<std::string, std::vector<ScriptRecord>> expected = recordsFromScript(files);
    // One entry for each path; the lookup with at() below would throw for a path the script did
    // not report.
    ASSERT_EQ(expected.size(), files.size());
    for (const std::string& path : files) {
        SCOPED_TRACE(leafOf(path));
        // ClassifyTracks is not called here: channels, programs, names and notes are compared as
        // the constructor leaves them.
        MIDIFileImport import(path.c_str());
        const std::vector<ScriptRecord> records = recordsOf(import);
        const std::vector<ScriptRecord>& script = expected.at(path);
        // Has to hold before the loop, which uses the same index on both lists.
        ASSERT_EQ(records.size(), script.size());
        for (size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].description, script[i].description) << "record " << i;
            EXPECT_EQ(records[i].notes, script[i].notes) << "record " << i << " " << records[i].description;
        }
    }
}

TEST(MIDIImportRealFiles, NamesKindsProgramsAndMarkers)
{
    const std::vector<std::string> files = realFiles();
    int redfarn = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(leafOf(path));
        MIDIFileImport import(path.c_str());
        import.ClassifyTracks();
        // These files send control and program changes before each chunk's name.
        if (path.find("_redfarn.mid") != std::string::npos) {
            ++redfarn;
            // A record gets its name when its channel's first event arrives. If no name has been
            // read by then, it falls back to "Track".
            EXPECT_TRUE(std::any_of(import.tracks.begin(), import.tracks.end(),
                [](const MIDIImportTrack* track) { return track->name.Equals("Track"); }));
        }
        for (const MIDIImportTrack* track : import.tracks) {
            // Records without notes are passed over, so the kind is only demanded of those that
            // play something on channel 9.
            if (track->channel == 9 && !track->notes.IsEmpty()) {
                EXPECT_STREQ(track->kindText.String(), "Percussion") << track->name.String();
            }
        }
    }
    // Guards the check above, which would pass unnoticed if no file name matched.
    EXPECT_EQ(redfarn, 11);

    const std::string openmsx = kPackages[0].folder;
    MIDIFileImport harp((openmsx + "/harp_harmony.mid").c_str());
    std::vector<std::string> drums;
    for (const MIDIImportTrack* track : harp.tracks) {
        if (track->channel == 9)
            drums.push_back(track->name.String());
    }
    // Comparing the whole list also shows that channel 9 got exactly one record in this file.
    EXPECT_EQ(drums, std::vector<std::string>{"Slagverk"});

    MIDIFileImport noWork((openmsx + "/no_work_song_redfarn.mid").c_str());
    ASSERT_FALSE(noWork.tracks.IsEmpty());
    const MIDIImportTrack& keyboards = *noWork.tracks.First();
    EXPECT_EQ(keyboards.channel, 0);
    // The first program stays in place when others follow; the later change only sets
    // multiplePrograms, and the warning below tells of it.
    EXPECT_EQ(keyboards.program, 3);
    EXPECT_TRUE(keyboards.multiplePrograms);
    const std::string messages = noWork.messages.String();
    const std::string warning = "Multiple program changes in channel #0!\n";
    EXPECT_NE(messages.find(warning), std::string::npos) << messages;
    // The first and the last match are the same, so the warning stands there exactly once however
    // many changes follow.
    EXPECT_EQ(messages.find(warning), messages.rfind(warning)) << messages;

    // Both must exist before AnalyseHarmony runs and stay alive to the end of the test.
    TestChordTypes chordTypes;
    TestScales scales;
    MIDIFileImport theme((openmsx + "/tttheme2.mid").c_str());
    ASSERT_EQ(theme.markers.Count(), 1);
    theme.ClassifyTracks();
    // Set explicitly because the switch is static and other tests change it.
    MIDIFileImport::chordsFromMarkers = true;
    theme.AnalyseHarmony(0, true);
    // The marker's text is one zero byte at tick 43,781 of 480 a quarter: one chord at the
    // nearest sixteenth, the fallback of an empty chord name.
    ASSERT_EQ(theme.chords.Count(), 1);
    // 43,781 * 256 / 480 is about 23,349.9 in units of 256 a quarter. A sixteenth is 64 units, and
    // the nearest multiple is 365 * 64 = 23,360.
    EXPECT_EQ(theme.chords.First()->position, 23360);
    EXPECT_STREQ(theme.chords.First()->name.String(), BasicChord("").name.String());
}

// Writes each import to a cache record, reads that into an empty import and writes it again.
// Comparing the bytes covers the contents of the record without naming its fields.
TEST(MIDIImportRealFiles, CacheRecordsReadBackToTheSameBytesAndKinds)
{
    for (const std::string& path : realFiles()) {
        SCOPED_TRACE(leafOf(path));
        MIDIFileImport import(path.c_str());
        import.ClassifyTracks();
        const std::vector<uint8> written = cacheOf(import);
        PBuffer buffer;
        // The buffer is set to the bytes of written, which stays alive and unchanged for as long
        // as it is read.
        buffer.SetView(written.data(), int32(written.size()));
        MIDIFileImport back;
        ASSERT_EQ(back.ReadCache(buffer), P_OK);
        EXPECT_EQ(cacheOf(back), written);
        // The kinds are worked out afresh from what was read back, so equal kinds show that the
        // record holds what the classification needs.
        back.ClassifyTracks();
        EXPECT_EQ(kindsOf(back), kindsOf(import));
    }
}

} // namespace
