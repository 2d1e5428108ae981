// The MIDI metadata of the 31 files of Debian's openttd-openmsx beside python3-mido: tempo,
// signature, tracks, format and duration (through the tempo changes) as mido reads them, and
// the scale checked against the pitch classes' sounding times mido gives (notes paired as the
// import pairs them) and, for the files with a key signature, against that key. Eight threads
// extracting all files at once get what one thread gets.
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
#include "tests/extract/OpenMSXMido.h"
#include "tests/support/TempFolder.h"

namespace {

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

class OpenMSXFiles : public testing::Test {
protected:
    TestChordTypes fChordTypes;
    TestScales fScales;
};

TEST_F(OpenMSXFiles, ValuesEqualWhatMidoReads)
{
    const std::vector<std::string> files = ListOpenMSXFiles();
    std::map<std::string, MidoFacts> facts = OpenMSXMidoFacts(files);
    ASSERT_EQ(facts.size(), std::size(kOpenMSXScales));
    int keyFiles = 0;
    for (const OpenMSXScaleRow& row : kOpenMSXScales) {
        SCOPED_TRACE(row.file);
        ASSERT_EQ(facts.count(row.file), 1u);
        const MidoFacts& f = facts[row.file];
        const ExtractedValues values = ExtractMetadata(std::string(kOpenMSXFolder) + "/" + row.file, ExtractMIDIMetadata);
        ASSERT_EQ(values.status, 0);

        const double tempo = f.tempo > 0 ? 60000000.0 / double(f.tempo) : 120.0;
        EXPECT_NEAR(std::strtod(values.Value("Tempo").c_str(), nullptr), tempo, tempo * 1e-5);
        EXPECT_EQ(values.Value("Signature"), f.signature);
        EXPECT_EQ(values.Value("Tracks"), std::to_string(f.tracks));
        EXPECT_EQ(values.Value("Format"), std::to_string(f.format));
        EXPECT_NEAR(std::strtod(values.Value("Duration").c_str(), nullptr), f.duration, f.duration * 1e-5);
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
    const std::vector<std::string> files = ListOpenMSXFiles();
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
