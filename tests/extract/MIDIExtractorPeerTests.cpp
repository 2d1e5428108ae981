// The MIDI metadata of the 31 files of Debian's openttd-openmsx beside python3-mido: tempo,
// signature, tracks, format and duration as mido reads them, and the scale checked against
// the pitch classes' sounding times mido gives (notes paired as the import pairs them) and,
// for the files with a key signature, against that key. Eight threads extracting all files
// at once get what one thread gets.
#include "extract/MIDIExtractors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "music/chords/Scale.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kFolder = "/usr/share/games/openttd/baseset/openmsx";

// Per file: type, track chunks, ticks per quarter, the last tempo (0 without), the last
// time signature, the latest note end in ticks, the key signatures with their ticks, the
// markers' texts (up to a zero byte) joined by ", ", as 'x' and hexadecimal ("none" without), and how
// long each pitch class sounds as the harmony analysis weighs it: percussion (channel 10)
// left out, each note-off closing the oldest open note of its pitch on its channel in its
// chunk (at least a 256th of a quarter long), starts less than 24/256 of a quarter before a
// beat moved up to it, in 256ths of a quarter.
const char* const kFactsScript = R"(
import sys, os, collections, mido
for path in sys.argv[1:]:
    midi = mido.MidiFile(path)
    division = midi.ticks_per_beat
    minimum = (division + 255) // 256
    tempo, signature, latest, keys, markers, weights = 0, '4/4', 0, [], [], [0] * 12
    for track in midi.tracks:
        tick, open_notes = 0, collections.defaultdict(collections.deque)
        for message in track:
            tick += message.time
            if message.type == 'set_tempo':
                tempo = message.tempo
            elif message.type == 'time_signature':
                signature = '%d/%d' % (message.numerator, message.denominator)
            elif message.type == 'key_signature':
                keys.append('%d:%s' % (tick, message.key))
            elif message.type == 'marker':
                markers.append(message.text.encode('latin1').split(b'\0')[0])
            elif message.type == 'note_on' and message.velocity > 0:
                open_notes[(message.channel, message.note)].append(tick)
                latest = max(latest, tick)
            elif message.type in ('note_on', 'note_off') and open_notes[(message.channel, message.note)]:
                start = open_notes[(message.channel, message.note)].popleft()
                end = start + max(tick - start, minimum)
                latest = max(latest, end)
                if message.channel == 9:
                    continue
                first = start * 256 // division
                if first % 256 and 256 - first % 256 < 24:
                    first += 256 - first % 256
                weights[message.note % 12] += max(0, end * 256 // division - 1 - first)
    print(os.path.basename(path), midi.type, len(midi.tracks), division, tempo, signature, latest,
          ','.join(keys) or '-', 'x' + b', '.join(markers).hex() if markers else 'none', *weights)
)";

struct MidoFacts {
    int format = 0;
    int tracks = 0;
    long division = 0;
    long tempo = 0;
    std::string signature;
    long latestEnd = 0;
    std::vector<std::pair<long, std::string>> keys;
    bool hasMarkers = false;
    std::string markers;
    std::array<long, 12> weights{};
};

std::map<std::string, MidoFacts> midoFacts(const std::vector<std::string>& files)
{
    std::vector<std::string> command = {"/usr/bin/python3", "-c", kFactsScript};
    command.insert(command.end(), files.begin(), files.end());
    int status = -1;
    std::istringstream lines(testing_support::RunCommand(command, &status));
    EXPECT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
    std::map<std::string, MidoFacts> facts;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, keys, markers;
        MidoFacts f;
        fields >> name >> f.format >> f.tracks >> f.division >> f.tempo >> f.signature >> f.latestEnd >> keys >> markers;
        f.hasMarkers = markers != "none";
        for (size_t i = 1; f.hasMarkers && i + 1 < markers.size(); i += 2)
            f.markers += char(std::stoi(markers.substr(i, 2), nullptr, 16));
        for (long& weight : f.weights)
            fields >> weight;
        std::istringstream keyList(keys == "-" ? "" : keys);
        std::string key;
        while (std::getline(keyList, key, ','))
            f.keys.emplace_back(std::stol(key.substr(0, key.find(':'))), key.substr(key.find(':') + 1));
        facts[name] = f;
    }
    return facts;
}

std::vector<std::string> openmsxFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, error)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files.size(), 31u) << "openttd-openmsx is installed by scripts/install-deps";
    return files;
}

// The pitch class of a note name ("C", "F#", "Bb"), -1 for another text.
int32 pitchClassOf(const std::string& name)
{
    static const std::map<char, int32> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.empty() || letters.count(name[0]) == 0 || name.size() > 2)
        return -1;
    const int32 accidental = name.size() == 1 ? 0 : name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 99;
    return accidental == 99 ? -1 : (letters.at(name[0]) + accidental + 12) % 12;
}

// The pitch classes (C in bit 11) of a major or a natural minor scale on a note name;
// -1 for a root that is no note name.
int32 diatonicMask(const std::string& root, bool minor)
{
    const int32 pitchClass = pitchClassOf(root);
    if (pitchClass < 0)
        return -1;
    Scale scale;
    scale.SetMajorOrMinor(pitchClass, minor);
    return scale.GetPitchClassMask();
}

// A key signature as mido names it: "G", "Cm".
int32 keyMask(const std::string& key)
{
    const bool minor = key.ends_with('m');
    return diatonicMask(key.substr(0, key.size() - (minor ? 1 : 0)), minor);
}

// A scale's display name "Bb Major" or "E Minor"; -1 for any other scale.
int32 nameMask(const std::string& displayName)
{
    const size_t space = displayName.find(' ');
    const std::string kind = space == std::string::npos ? "" : displayName.substr(space + 1);
    if (kind != "Major" && kind != "Minor")
        return -1;
    return diatonicMask(displayName.substr(0, space), kind == "Minor");
}

// The sounding time the scale's pitch classes leave out (masks have C in bit 11).
long missingTime(int32 mask, const std::array<long, 12>& weights)
{
    long missing = 0;
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if ((mask & (1 << (11 - pitchClass))) == 0)
            missing += weights[size_t(pitchClass)];
    }
    return missing;
}

// The least any major scale (or its relative minor) leaves out.
long leastMissingTime(const std::array<long, 12>& weights)
{
    long least = -1;
    for (int32 root = 0; root < 12; ++root) {
        Scale major;
        major.SetMajorOrMinor(root, false);
        const long missing = missingTime(major.GetPitchClassMask(), weights);
        least = least < 0 ? missing : std::min(least, missing);
    }
    return least;
}

// The scales the analysis names. In a file with a key signature (as mido reads it) a scale
// other than that key's carries the reason: the sounding times of the pitch classes where the
// two scales differ, as shares of all pitched sounding time (percussion left out).
struct ScaleRow {
    const char* file;
    const char* scale;
    const char* reason;
};

const ScaleRow kScales[] = {
    {"5432gone_redfarn.mid", "Bb Major", "a blues in G: B-flat (9.6%) and F (8.1%) outsound B (0.2%) and F-sharp (1.6%)"},
    {"be_sharp_bw_redfarn.mid", "C Minor", nullptr},
    {"boogi_marabi_redfarn.mid", "F Major", "a boogie in C: its seventh B-flat (10.6%) outsounds B (3.3%)"},
    {"busy_schedule.mid", "B Major", nullptr},
    {"careless_perc_redfarn.mid", "F Major", "C with a flat seventh: B-flat (7.5%) outsounds B (3.5%)"},
    {"chemistry_lab.mid", "E Minor", nullptr},
    {"chuggachugga.mid", "D Major", nullptr},
    {"city_blues_redfarn.mid", "F Major", "a blues in G: B-flat (16.5%) and F (11.6%) outsound B (1.1%) and F-sharp (1.9%)"},
    {"coconut_run2.mid", "D Major", nullptr},
    {"flying_scotsman.mid", "Bb Major", nullptr},
    {"harp_harmony.mid", "F Major", nullptr},
    {"keep_on_rolling.mid", "Bb Major", nullptr},
    {"linns_basket.mid", "D Minor", nullptr},
    {"midnight_snow_run.mid", "D Major", nullptr},
    {"mighty_giant_run.mid", "C Major", nullptr},
    {"modern_motion.mid", "A Minor", nullptr},
    {"moo_redfarn.mid", "C Major", "G with a flat seventh: F (3.1%) outsounds F-sharp (1.5%)"},
    {"mosey_along_redfarn.mid", "Bb Major",
        "C with a minor third and seventh: E-flat (17.5%) and B-flat (9.8%) outsound E (5.7%) and B (2.0%)"},
    {"no_work_song_redfarn.mid", "Bb Major", "C minor with a major sixth: A (7.3%) outsounds A-flat (3.6%)"},
    {"relax_song.mid", "C Major", nullptr},
    {"run_for_your_life.mid", "D Major", nullptr},
    {"say_what_redfarn.mid", "Bb Major",
        "F with a flat seventh: E-flat (11.6%) outsounds E (4.7%); the key changes to G at tick 36,864"},
    {"slow_neasy_redfarn.mid", "Bb Major", "F with a flat seventh: E-flat (9.6%) outsounds E (8.7%)"},
    {"the_fast_route.mid", "F Major", nullptr},
    {"the_hobo_redfarn.mid", "F Major", "G with a minor third and seventh: B-flat (10.5%) and F (9.7%) outsound B (3.1%) and F-sharp (5.1%)"},
    {"train_filled_with_cash.mid", "D Minor", nullptr},
    {"ttsong_iii_imuh3.mid", "F Major", nullptr},
    {"ttsong_iv_imuh3.mid", "G Major", nullptr},
    {"tttheme2.mid", "Eb Major", nullptr},
    {"ultimate_run.mid", "A Major", nullptr},
    {"wood_whistles.mid", "F Major", nullptr},
};

class OpenMSXFiles : public testing::Test {
protected:
    TestChordTypes fChordTypes;
    TestScales fScales;
};

TEST_F(OpenMSXFiles, ValuesEqualWhatMidoReads)
{
    const std::vector<std::string> files = openmsxFiles();
    std::map<std::string, MidoFacts> facts = midoFacts(files);
    ASSERT_EQ(facts.size(), std::size(kScales));
    int keyFiles = 0;
    for (const ScaleRow& row : kScales) {
        SCOPED_TRACE(row.file);
        ASSERT_EQ(facts.count(row.file), 1u);
        const MidoFacts& f = facts[row.file];
        const ExtractedValues values = ExtractMetadata(std::string(kFolder) + "/" + row.file, ExtractMIDIMetadata);
        ASSERT_EQ(values.status, 0);

        const double tempo = f.tempo > 0 ? 60000000.0 / double(f.tempo) : 120.0;
        EXPECT_NEAR(std::strtod(values.Value("Tempo").c_str(), nullptr), tempo, tempo * 1e-5);
        EXPECT_EQ(values.Value("Signature"), f.signature);
        EXPECT_EQ(values.Value("Tracks"), std::to_string(f.tracks));
        EXPECT_EQ(values.Value("Format"), std::to_string(f.format));
        const double duration = double((f.latestEnd + f.division - 1) / f.division) * 60.0 / tempo;
        EXPECT_NEAR(std::strtod(values.Value("Duration").c_str(), nullptr), duration, duration * 1e-5);
        EXPECT_EQ(values.Has("Markers"), f.hasMarkers);
        EXPECT_EQ(values.Value("Markers"), f.markers);

        // The scale leaves out no more sounding time than the best-fitting major scale.
        const std::string scale = values.Value("Scale");
        EXPECT_EQ(scale, row.scale);
        EXPECT_EQ(missingTime(nameMask(scale), f.weights), leastMissingTime(f.weights)) << scale;
        if (f.keys.empty()) {
            EXPECT_EQ(row.reason, nullptr) << "a reason belongs to a file with a key signature";
            continue;
        }
        ++keyFiles;
        const int32 key = keyMask(f.keys.front().second);
        if (row.reason == nullptr) {
            EXPECT_EQ(nameMask(scale), key) << "the key is " << f.keys.front().second;
        } else {
            EXPECT_NE(nameMask(scale), key) << "the reason no longer applies: " << row.reason;
            EXPECT_LT(missingTime(nameMask(scale), f.weights), missingTime(key, f.weights)) << row.reason;
        }
    }
    EXPECT_EQ(keyFiles, 11);
    const MidoFacts& sayWhat = facts["say_what_redfarn.mid"];
    ASSERT_EQ(sayWhat.keys.size(), 3u);
    EXPECT_EQ(sayWhat.keys.back(), (std::pair<long, std::string>{36864, "G"}));
}

// What the file list gets of a file: every value line, and the content block's bytes.
struct Extracted {
    std::vector<std::string> lines;
    std::string content;
};

std::vector<Extracted> extractAll(const std::vector<std::string>& files, size_t first)
{
    std::vector<Extracted> results(files.size());
    for (size_t n = 0; n < files.size(); ++n) {
        const size_t i = (first + n) % files.size();
        results[i].lines = ExtractMetadata(files[i], ExtractMIDIMetadata).lines;
        void* block = nullptr;
        uint32 size = 0;
        if (ExtractMIDIContent(files[i].c_str(), &block, &size, nullptr) == 0)
            results[i].content.assign(static_cast<const char*>(block), size);
        std::free(block);
    }
    return results;
}

TEST_F(OpenMSXFiles, EightThreadsAtOnceGetWhatOneThreadGets)
{
    const std::vector<std::string> files = openmsxFiles();
    const std::vector<Extracted> alone = extractAll(files, 0);
    for (const Extracted& result : alone) {
        ASSERT_GE(result.lines.size(), 8u);
        ASSERT_FALSE(result.content.empty());
    }
    std::vector<std::vector<Extracted>> together(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < together.size(); ++t)
        threads.emplace_back([&, t] { together[t] = extractAll(files, t * 4); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < together.size(); ++t) {
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(together[t][i].lines, alone[i].lines) << files[i] << " on thread " << t;
            EXPECT_TRUE(together[t][i].content == alone[i].content) << files[i] << " on thread " << t;
        }
    }
}

} // namespace
