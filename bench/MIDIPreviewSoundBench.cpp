// The MIDI preview's sound beside fluidsynth, file by file, over the 31 files of
// openttd-openmsx and the 10 of planetblupi-music-midi: each file's song made as the preview
// makes it (the extractor's content record read back, CreateSong, the channels' fresh levels)
// and played by a song player through the mixer offline in 480-frame blocks at 48 kHz with
// TimGM6mb, beside `fluidsynth -ni -F -r 48000` rendering the same file; reverb and chorus on
// both sides, as the program starts them. For each file: the best lag in blocks (within +-16)
// and the correlation of the two envelopes (block RMS in dB, floored 60 dB under the loudest
// block) over the song's length, and the song's length and the extractor's Duration beside the
// last note's end that python3-mido's arithmetic gives through the tempo changes. Goals: every
// lag within +-1 block and correlation at least 0.90, their mean at least 0.97, Duration within
// 1 % of the last note's end. A fresh synthesiser serves each file, as fluidsynth starts fresh.
// With --dry both sides render without reverb and chorus, which sets the events apart from the
// effects.
// Run: build/release/bench/midi_preview_sound_bench [--dry] [file.mid ...] (fluidsynth,
// python3-mido, timgm6mb-soundfont and both packages from scripts/install-deps).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/midi/SongChannelDefaults.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "core/PBuffer.h"
#include "extract/MIDIExtractors.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "platform/ManualAudioOutput.h"
#include "tests/audio/EnvelopeMatch.h"
#include "tests/audio/ProgramPresets.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kFolders[] = {"/usr/share/games/openttd/baseset/openmsx", "/usr/share/planetblupi/music"};
constexpr int32 kRate = 48000;
constexpr int32 kBlock = 480;
constexpr int32 kMaxLag = 16;
// The program's synthesiser gain; the envelopes' correlation does not depend on it.
constexpr float kGain = 0.3f;

// Per file, the seconds at which its last note ends, by mido's tick-to-second arithmetic
// over the merged tracks' tempos.
const char* const kLastNoteScript = R"(
import sys, os, mido
for path in sys.argv[1:]:
    tempo, seconds, last, sounding = 500000, 0.0, 0.0, {}
    midi = mido.MidiFile(path)
    for message in mido.merge_tracks(midi.tracks):
        seconds += mido.tick2second(message.time, midi.ticks_per_beat, tempo)
        if message.type == 'set_tempo':
            tempo = message.tempo
        elif message.type == 'note_on' and message.velocity > 0:
            sounding[(message.channel, message.note)] = sounding.get((message.channel, message.note), 0) + 1
            last = max(last, seconds)
        elif message.type in ('note_on', 'note_off') and sounding.get((message.channel, message.note), 0) > 0:
            sounding[(message.channel, message.note)] -= 1
            last = max(last, seconds)
    print(os.path.basename(path), repr(last))
)";

std::map<std::string, double> lastNoteEnds(const std::vector<std::string>& files)
{
    std::vector<std::string> command = {"/usr/bin/python3", "-c", kLastNoteScript};
    command.insert(command.end(), files.begin(), files.end());
    int status = -1;
    std::istringstream lines(testing_support::RunCommand(command, &status));
    std::map<std::string, double> ends;
    std::string name;
    double seconds = 0;
    while (lines >> name >> seconds)
        ends[name] = seconds;
    return ends;
}

// fluidsynth's render of the whole file as block levels, read from its output as it comes
// (16-bit stereo through a pipe): the long files would take hundreds of megabytes on disk.
std::vector<double> fluidsynthLevels(const std::string& midi, bool effects)
{
    std::vector<std::string> arguments = {"fluidsynth", "-ni", "-q", "-F", "/dev/stdout", "-T", "raw", "-O", "s16",
        "-r", std::to_string(kRate)};
    if (!effects)
        arguments.insert(arguments.end(), {"-R", "0", "-C", "0"});
    arguments.insert(arguments.end(), {kSoundfont, midi});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    envelopes::BlockLevelMeter meter(kBlock);
    std::vector<int16> samples(2 * 4096);
    std::vector<float> stereo(samples.size());
    size_t pending = 0;
    while (started) {
        const ssize_t got = read(pipeEnds[0], reinterpret_cast<char*>(samples.data()) + pending,
            samples.size() * sizeof(int16) - pending);
        if (got <= 0)
            break;
        pending += size_t(got);
        const size_t frames = pending / (2 * sizeof(int16));
        for (size_t i = 0; i < 2 * frames; ++i)
            stereo[i] = float(samples[i]) / 32768.0f;
        meter.Add(stereo.data(), frames);
        const size_t used = frames * 2 * sizeof(int16);
        std::memmove(samples.data(), reinterpret_cast<char*>(samples.data()) + used, pending - used);
        pending -= used;
    }
    close(pipeEnds[0]);
    int status = -1;
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return meter.Levels();
}

double durationOf(const std::string& path)
{
    MetadataValue* values = nullptr;
    int32 count = 0;
    if (ExtractMIDIMetadata(path.c_str(), &values, &count) != 0)
        return -1;
    double duration = -1;
    for (int32 i = 0; i < count; ++i) {
        if (std::string(values[i].name) == "Duration")
            duration = values[i].value.real;
    }
    FreeMetadataValues(values, count);
    return duration;
}

// The preview's import: the content block the extractor stores, read back into a fresh import.
std::unique_ptr<MIDIFileImport> previewImport(const std::string& path)
{
    void* block = nullptr;
    uint32 size = 0;
    if (ExtractMIDIContent(path.c_str(), &block, &size, nullptr) != 0)
        return nullptr;
    PBuffer content;
    content.SetView(static_cast<const uint8*>(block) + kContentHeaderSize, int32(size - kContentHeaderSize));
    auto import = std::make_unique<MIDIFileImport>();
    const bool read = import->ReadCache(content) == P_OK;
    std::free(block);
    return read ? std::move(import) : nullptr;
}

struct Row {
    std::string name;
    envelopes::Match match;
    double songSeconds = 0;
    double duration = 0;
    double lastNoteEnd = 0;
};

// The song of the file as the preview plays it, through a fresh synthesiser: block levels for
// the song's length, which goes to songSeconds.
std::vector<double> ourLevels(const std::string& path, bool effects, double& songSeconds)
{
    std::vector<double> levels;
    SoundfontSynth* synth = SoundfontSynth::Instance(kGain, effects, effects, nullptr, kRate);
    if (!synth->IsUsable())
        return levels;
    {
        SoundfontInstrumentOutput output(synth);
        InstrumentOutput::Install(&output);
        std::unique_ptr<MIDIFileImport> import = previewImport(path);
        Song* song = import != nullptr ? import->CreateSong(false) : nullptr;
        if (song != nullptr) {
            song->RenderPhrases();
            AssignTimGM6mbPresetsByProgram(*import, output);
            RestoreSongChannelDefaults(*song, *synth);
            song->ComputeTempoMapSamples(nullptr, kRate);
            songSeconds = double(song->TickToSample(song->GetRootFragment()->length)) / kRate;
            AudioMixer mixer;
            AudioRingBuffer ring(4 * kBlock, 4 * kBlock, 8);
            auto* player = new SongPlayer(song, true, false, false);
            mixer.AddSource(player, &mixer);
            player->Play(0, 0, -1, false);
            const size_t blocks = size_t(songSeconds * kRate / kBlock);
            envelopes::BlockLevelMeter meter(kBlock);
            std::vector<float> stereo(2 * size_t(kBlock));
            for (size_t block = 0; block < blocks; ++block) {
                mixer.Render(&ring, int64(block) * kBlock, kBlock);
                int32 read = 0;
                ring.Read(stereo.data(), kBlock, &read);
                meter.Add(stereo.data(), kBlock);
            }
            mixer.DeleteAllSources();
            levels = meter.Levels();
        }
        InstrumentOutput::Install(nullptr);
    }
    SoundfontSynth::ForgetInstance();
    delete synth;
    return levels;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    bool effects = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--dry")
            effects = false;
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) {
        for (const char* folder : kFolders) {
            std::vector<std::string> found;
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                if (entry.path().extension() == ".mid")
                    found.push_back(entry.path().string());
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "no MIDI files: openttd-openmsx and planetblupi-music-midi are installed by scripts/install-deps\n");
        return 1;
    }
    platform::ManualAudioOutput backend;
    platform::SetAudioOutput(&backend);
    const std::map<std::string, double> ends = lastNoteEnds(files);

    std::printf("%-28s %5s %7s %9s %9s %9s %7s\n", "file", "lag", "corr", "song (s)", "Duration", "last end", "error");
    std::vector<Row> rows;
    for (const std::string& path : files) {
        Row row;
        row.name = std::filesystem::path(path).filename().string();
        const std::vector<double> ours = ourLevels(path, effects, row.songSeconds);
        const std::vector<double> theirs = fluidsynthLevels(path, effects);
        row.match = envelopes::BestMatch(ours, theirs, kMaxLag);
        row.duration = durationOf(path);
        const auto end = ends.find(row.name);
        row.lastNoteEnd = end != ends.end() ? end->second : -1;
        const double error = row.lastNoteEnd > 0 ? (row.duration - row.lastNoteEnd) / row.lastNoteEnd : 0;
        std::printf("%-28s %5d %7.4f %9.2f %9.2f %9.2f %6.2f%%\n", row.name.c_str(), row.match.lag,
            row.match.correlation, row.songSeconds, row.duration, row.lastNoteEnd, 100 * error);
        std::fflush(stdout);
        rows.push_back(row);
    }
    double sum = 0, lowest = 2;
    int32 lagsOff = 0, below = 0, durationsOff = 0;
    for (const Row& row : rows) {
        sum += row.match.correlation;
        lowest = std::min(lowest, row.match.correlation);
        lagsOff += std::abs(row.match.lag) > 1 ? 1 : 0;
        below += row.match.correlation < 0.90 ? 1 : 0;
        durationsOff += std::fabs(row.duration - row.lastNoteEnd) > 0.01 * row.lastNoteEnd ? 1 : 0;
    }
    std::printf("files %zu: mean correlation %.4f (goal >= 0.97), lowest %.4f, below 0.90: %d, lags beyond +-1: %d, "
                "Durations beyond 1 %%: %d\n",
        rows.size(), sum / double(rows.size()), lowest, below, lagsOff, durationsOff);
    platform::SetAudioOutput(nullptr);
    return 0;
}
