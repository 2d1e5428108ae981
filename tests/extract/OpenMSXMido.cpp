// The openttd-openmsx files through python3-mido, and the scales of their MIDI metadata.
#include "tests/extract/OpenMSXMido.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace {

// Per file: type, track chunks, ticks per quarter, the last tempo in time (0 without; of one
// tick the last in file order), the last time signature in time, the latest note end in ticks,
// the seconds to the quarter that end lies in (through the tempo changes of all tracks, by
// mido's tick-to-second arithmetic), the key signatures with their ticks in time order, the
// markers' texts (up to a zero byte) joined by ", " as 'x' and hexadecimal ("none" without),
// and how long each pitch class sounds as the harmony analysis weighs it: percussion (channel
// 10) left out, each note-off closing the oldest open note of its pitch on its channel in its
// chunk (at least a 256th of a quarter long), starts less than 24/256 of a quarter before a
// beat moved up to it, in 256ths of a quarter.
const char* const kFactsScript = R"(
import sys, os, collections, mido
for path in sys.argv[1:]:
    midi = mido.MidiFile(path)
    division = midi.ticks_per_beat
    minimum = (division + 255) // 256
    tempos, signatures, latest, keys, markers, weights = [], [], 0, [], [], [0] * 12
    for track in midi.tracks:
        tick, open_notes = 0, collections.defaultdict(collections.deque)
        for message in track:
            tick += message.time
            if message.type == 'set_tempo':
                tempos.append((tick, message.tempo))
            elif message.type == 'time_signature':
                signatures.append((tick, '%d/%d' % (message.numerator, message.denominator)))
            elif message.type == 'key_signature':
                keys.append((tick, message.key))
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
    tempos.sort(key=lambda t: t[0])
    signatures.sort(key=lambda s: s[0])
    keys.sort(key=lambda k: k[0])
    target = (latest + division - 1) // division * division
    tempo, seconds, tick = 500000, 0.0, 0
    for message in mido.merge_tracks(midi.tracks):
        if tick + message.time > target:
            break
        seconds += mido.tick2second(message.time, division, tempo)
        tick += message.time
        if message.type == 'set_tempo':
            tempo = message.tempo
    seconds += mido.tick2second(target - tick, division, tempo)
    print(os.path.basename(path), midi.type, len(midi.tracks), division, tempos[-1][1] if tempos else 0,
          signatures[-1][1] if signatures else '4/4', latest, repr(seconds),
          ','.join('%d:%s' % key for key in keys) or '-', 'x' + b', '.join(markers).hex() if markers else 'none',
          *weights)
)";

} // namespace

std::map<std::string, MidoFacts> OpenMSXMidoFacts(const std::vector<std::string>& files)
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
        fields >> name >> f.format >> f.tracks >> f.division >> f.tempo >> f.signature >> f.latestEnd >> f.duration >> keys
            >> markers;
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

std::vector<std::string> ListOpenMSXFiles()
{
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kOpenMSXFolder, error)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files.size(), 31u) << "openttd-openmsx is installed by scripts/install-deps";
    return files;
}

const OpenMSXScaleRow kOpenMSXScales[31] = {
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
