// Songs played by a song player through the mixer beside fluidsynth rendering the same MIDI
// file with the same soundfont: a file of isolated piano notes that python3-mido writes, whose
// onsets must fall within one block of fluidsynth's, and three single-tempo files of
// openttd-openmsx, whose per-block energy envelopes must match best within one block. A file
// of three tempos plays each note at the second mido's arithmetic gives it, and a file of a
// volume fade, a pan sweep, the sustain pedal and a pitch-bend ramp sounds as fluidsynth
// renders it. A held organ note ends when its song is cut off, and a song plays at a fresh
// synthesiser's channel levels, not at those left on its channels, and one whose track has a
// volume curve at its own volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRingBuffer.h"
#include "audio/files/AudioBufferFloat.h"
#include "audio/midi/SongChannelDefaults.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "music/instruments/Instrument.h"
#include "music/notes/MIDICCCurve.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "tests/audio/EnvelopeMatch.h"
#include "tests/audio/ProgramPresets.h"
#include "tests/song/MidoSongFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int32 kBlock = 480;
constexpr int32 kRate = 48000;
const char* const kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kOpenMSX = "/usr/share/games/openttd/baseset/openmsx/";

// Mono magnitudes of interleaved stereo.
std::vector<float> Mono(const float* stereo, size_t frames)
{
    std::vector<float> mono(frames);
    for (size_t frame = 0; frame < frames; ++frame)
        mono[frame] = 0.5f * (std::fabs(stereo[2 * frame]) + std::fabs(stereo[2 * frame + 1]));
    return mono;
}

// fluidsynth's render as interleaved stereo; the options go before the soundfont.
std::vector<float> FluidsynthStereo(const std::string& midiPath, const std::string& wavPath,
    const std::vector<std::string>& options = {})
{
    int status = -1;
    std::vector<std::string> command = {"fluidsynth", "-ni", "-F", wavPath, "-r", "48000"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {kSoundfont, midiPath});
    testing_support::RunCommand(command, &status);
    EXPECT_EQ(status, 0);
    AudioBufferFloat wav(wavPath.c_str(), kRate);
    EXPECT_EQ(wav.channels, 2);
    return std::vector<float>(wav.data, wav.data + 2 * size_t(std::max<int64>(wav.frames, 0)));
}

std::vector<float> FluidsynthRender(const std::string& midiPath, const std::string& wavPath)
{
    const std::vector<float> stereo = FluidsynthStereo(midiPath, wavPath);
    return Mono(stereo.data(), stereo.size() / 2);
}

// The file imported as a song whose tracks play TimGM6mb presets by their programs (bank
// 128 for the percussion channel).
Song* ImportedSong(const std::string& midiPath, SoundfontInstrumentOutput& output)
{
    std::ifstream in(midiPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MIDIFileImport import;
    EXPECT_TRUE(import.LoadFromMemory(reinterpret_cast<const uint8*>(bytes.data()), int64(bytes.size())) >= 0);
    Song* song = import.CreateSong(false);
    AssignTimGM6mbPresetsByProgram(import, output);
    return song;
}

// A song played from the start by a player in a mixer, block by block.
struct MixerPlayback {
    explicit MixerPlayback(Song* song)
    {
        auto* player = new SongPlayer(song, true, false, false);
        mixer.AddSource(player, &mixer);
        player->Play(0, 0, -1, false);
    }
    ~MixerPlayback() { mixer.DeleteAllSources(); }
    // The interleaved stereo of the next blocks of 480 frames.
    std::vector<float> Render(size_t blocks)
    {
        std::vector<float> stereo(2 * kBlock * blocks);
        for (size_t block = 0; block < blocks; ++block, position += kBlock) {
            mixer.Render(&ring, position, kBlock);
            int32 read = 0;
            ring.Read(stereo.data() + 2 * kBlock * block, kBlock, &read);
        }
        return stereo;
    }

    AudioMixer mixer;
    AudioRingBuffer ring{4 * kBlock, 4 * kBlock, 8};
    int64 position = 0;
};

// The file played through a mixer in 480-frame blocks for the seconds.
std::vector<float> PlayerRender(const std::string& midiPath, SoundfontInstrumentOutput& output, double seconds)
{
    MixerPlayback playback(ImportedSong(midiPath, output));
    const std::vector<float> stereo = playback.Render(size_t(seconds * kRate / kBlock));
    return Mono(stereo.data(), stereo.size() / 2);
}

// A file of one track that python3-mido writes at 480 ticks a quarter: the script's lines
// append to the track t.
void WriteWithMido(const std::string& trackLines, const std::string& path)
{
    const std::string script = "import mido, sys\n"
                               "f = mido.MidiFile(ticks_per_beat=480)\n"
                               "t = mido.MidiTrack(); f.tracks.append(t)\n"
        + trackLines + "f.save(sys.argv[1])\n";
    int status = -1;
    // Debian's interpreter, which has python3-mido.
    testing_support::RunCommand({"/usr/bin/python3", "-c", script, path}, &status);
    ASSERT_EQ(status, 0);
}

// Four piano notes one after the other, for WriteWithMido.
const char* const kFourPianoNotes = "t.append(mido.Message('program_change', program=0, time=0))\n"
                                    "for n in [60, 64, 67, 72]:\n"
                                    "    t.append(mido.Message('note_on', note=n, velocity=100, time=0))\n"
                                    "    t.append(mido.Message('note_off', note=n, velocity=0, time=400))\n";

// Frames where the signal rises above a tenth of its peak after 2400 quieter frames.
std::vector<size_t> Onsets(const std::vector<float>& mono)
{
    const float peak = *std::max_element(mono.begin(), mono.end());
    const float threshold = 0.1f * peak;
    std::vector<size_t> onsets;
    size_t quiet = 2400;
    for (size_t frame = 0; frame < mono.size(); ++frame) {
        if (mono[frame] > threshold) {
            if (quiet >= 2400)
                onsets.push_back(frame);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return onsets;
}

std::vector<double> BlockEnergies(const std::vector<float>& mono, size_t from, size_t blocks)
{
    std::vector<double> energies(blocks, 0.0);
    for (size_t block = 0; block < blocks; ++block) {
        for (size_t at = from + block * kBlock; at < from + (block + 1) * kBlock && at < mono.size(); ++at)
            energies[block] += double(mono[at]) * mono[at];
    }
    return energies;
}

// The lag in blocks (within ±8) at which b's envelope correlates best with a's.
int32 BestLag(const std::vector<double>& a, const std::vector<double>& b)
{
    int32 best = 0;
    double bestScore = -2.0;
    for (int32 lag = -8; lag <= 8; ++lag) {
        double sum = 0, sumA = 0, sumB = 0;
        for (size_t index = 8; index + 8 < a.size(); ++index) {
            const double x = a[index], y = b[size_t(int64(index) + lag)];
            sum += x * y;
            sumA += x * x;
            sumB += y * y;
        }
        const double score = sum / std::sqrt(sumA * sumB + 1e-30);
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

class SongPlayerBesideFluidsynth : public testing::Test {
protected:
    void SetUp() override
    {
        synth = SoundfontSynth::Instance(1.0f, false, false, nullptr, kRate);
        ASSERT_TRUE(synth->IsUsable());
        output = std::make_unique<SoundfontInstrumentOutput>(synth);
        InstrumentOutput::Install(output.get());
    }
    // Each comparison starts from a fresh synthesiser, as the fluidsynth command does: the
    // songs here are cut off mid-play, and the next test (in any order) must not hear them.
    void TearDown() override
    {
        InstrumentOutput::Install(nullptr);
        output.reset();
        SoundfontSynth::ForgetInstance();
        delete synth;
    }

    testing_support::TempFolder temp;
    SoundfontSynth* synth = nullptr;
    std::unique_ptr<SoundfontInstrumentOutput> output;
};

TEST_F(SongPlayerBesideFluidsynth, IsolatedPianoOnsetsLieWithinOneBlock)
{
    const std::string midi = (temp / "isolated.mid");
    // Eight piano notes of a tenth of a second, 1.3 s apart, at 100 BPM, after a rest.
    ASSERT_NO_FATAL_FAILURE(WriteWithMido("t.append(mido.MetaMessage('set_tempo', tempo=600000, time=0))\n"
                                          "t.append(mido.Message('program_change', program=0, time=0))\n"
                                          "rest = 480\n"
                                          "for i, n in enumerate([60, 64, 67, 72, 55, 62, 69, 76]):\n"
                                          "    t.append(mido.Message('note_on', note=n, velocity=100, time=rest))\n"
                                          "    t.append(mido.Message('note_off', note=n, velocity=0, time=80))\n"
                                          "    rest = 1040 - 80 + 7 * i\n",
        midi));
    const std::vector<float> theirs = FluidsynthRender(midi, (temp / "fluidsynth.wav"));
    const std::vector<float> ours = PlayerRender(midi, *output, 12.0);
    const std::vector<size_t> theirOnsets = Onsets(theirs);
    const std::vector<size_t> ourOnsets = Onsets(ours);
    ASSERT_EQ(theirOnsets.size(), 8u);
    ASSERT_EQ(ourOnsets.size(), 8u);
    for (size_t index = 0; index < 8; ++index) {
        const int64 theirs = int64(theirOnsets[index] - theirOnsets[0]);
        const int64 ours = int64(ourOnsets[index] - ourOnsets[0]);
        EXPECT_LE(std::abs(theirs - ours), kBlock) << "onset " << index;
    }
}

// A song cut off as a new preview does it (every player stopped and deleted at once) leaves
// no note sounding on the synthesiser: a held organ note ends with the cut.
TEST_F(SongPlayerBesideFluidsynth, ASongCutOffByStoppingEverySongLeavesNoNoteSounding)
{
    const std::string midi = (temp / "organ.mid");
    ASSERT_NO_FATAL_FAILURE(WriteWithMido("t.append(mido.Message('program_change', program=19, time=0))\n"
                                          "t.append(mido.Message('note_on', note=60, velocity=100, time=0))\n"
                                          "t.append(mido.Message('note_off', note=60, velocity=0, time=480 * 16))\n",
        midi));
    MixerPlayback playback(ImportedSong(midi, *output));
    const auto peak = [](const std::vector<float>& stereo) {
        float loudest = 0;
        for (float sample : stereo)
            loudest = std::max(loudest, std::fabs(sample));
        return loudest;
    };
    EXPECT_GT(peak(playback.Render(100)), 0.01f) << "the organ sounds";
    playback.mixer.StopSourceAt(0);
    playback.mixer.DeleteAllSources();
    playback.Render(100);
    EXPECT_LT(peak(playback.Render(50)), 1e-4f) << "a second after the cut";
}

// The levels another window's controllers left on the channel of a song (an imported file
// carries none of its own): with the song's channels put back to their fresh values first,
// the song renders as on a fresh synthesiser.
TEST_F(SongPlayerBesideFluidsynth, ASongAfterLevelsLeftOnItsChannelPlaysAsOnAFreshSynthesiser)
{
    const std::string midi = (temp / "song.mid");
    ASSERT_NO_FATAL_FAILURE(WriteWithMido(kFourPianoNotes, midi));
    const size_t blocks = 250;
    const std::vector<float> fresh = MixerPlayback(ImportedSong(midi, *output)).Render(blocks);
    // Volume, pan, expression, balance, modulation, sustain, a sound controller, the effect
    // sends and the bend with its range, all moved.
    for (const auto [controller, value] : {std::pair{7, 30}, {10, 0}, {11, 70}, {8, 10}, {1, 100}, {64, 127},
             {74, 10}, {91, 127}, {93, 127}})
        synth->SendControlChange(0, controller, value);
    synth->SetPitchBendRange(0, 12);
    synth->PitchBend(0, 12000);
    synth->SendControlChange(1, 7, 0);
    Song* song = ImportedSong(midi, *output);
    RestoreSongChannelDefaults(*song, *synth);
    const std::vector<float> after = MixerPlayback(song).Render(blocks);
    double energy = 0, difference = 0;
    for (size_t at = 0; at < fresh.size(); ++at) {
        energy += double(fresh[at]) * fresh[at];
        difference += (double(after[at]) - fresh[at]) * (double(after[at]) - fresh[at]);
    }
    ASSERT_GT(energy, 1.0);
    EXPECT_LT(difference, 1e-4 * energy) << "energy " << energy;
    // A channel the song does not play keeps the level set on it; the next one sounds.
    const int32 soundfont = synth->LoadSoundfont(kSoundfont);
    for (const auto [channel, sounds] : {std::pair{1, false}, {2, true}}) {
        ASSERT_EQ(synth->ProgramSelect(soundfont, 0, 0, channel), 0);
        synth->NoteOn(channel, 60, 100);
        std::vector<float> stereo(2 * 4800);
        synth->Render(stereo.data(), 4800);
        synth->NoteOff(channel, 60);
        const float peak = std::fabs(*std::max_element(stereo.begin(), stereo.end(),
            [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_EQ(peak > 1e-3f, sounds) << "channel " << channel << " peak " << peak;
    }
}

// A song whose track carries its own volume curve sounds at that volume after its channel
// was put back to the fresh levels: the restore goes out before the player's first block.
TEST_F(SongPlayerBesideFluidsynth, ASongWithItsOwnVolumeCurveKeepsItAfterItsChannelIsRestored)
{
    const std::string midi = (temp / "song.mid");
    ASSERT_NO_FATAL_FAILURE(WriteWithMido(kFourPianoNotes, midi));
    const auto quietSong = [&] {
        Song* song = ImportedSong(midi, *output);
        song->GetTrack(0)->AddCurve(7, 0)->InsertPoint(0, 0.3f, 1.0f, MIDICCCurve::kShapePower, false);
        return song;
    };
    const auto energy = [](const std::vector<float>& stereo) {
        double sum = 0;
        for (float sample : stereo)
            sum += double(sample) * sample;
        return sum;
    };
    const size_t blocks = 250;
    const double fresh = energy(MixerPlayback(ImportedSong(midi, *output)).Render(blocks));
    const std::vector<float> own = MixerPlayback(quietSong()).Render(blocks);
    ASSERT_GT(fresh, 1.0);
    EXPECT_LT(energy(own), 0.5 * fresh) << "the curve's volume sounds";
    // Levels another window left on the channel; then the preview's restore and its song.
    for (const auto [controller, value] : {std::pair{7, 127}, {11, 127}, {10, 0}})
        synth->SendControlChange(0, controller, value);
    Song* song = quietSong();
    RestoreSongChannelDefaults(*song, *synth);
    const std::vector<float> after = MixerPlayback(song).Render(blocks);
    double difference = 0;
    for (size_t at = 0; at < own.size(); ++at)
        difference += (double(after[at]) - own[at]) * (double(after[at]) - own[at]);
    EXPECT_LT(difference, 1e-4 * energy(own)) << "energy " << energy(own);
}

TEST_F(SongPlayerBesideFluidsynth, EnergyEnvelopesOfOpenMSXSongsMatchWithinOneBlock)
{
    for (const char* name : {"busy_schedule.mid", "chemistry_lab.mid", "coconut_run2.mid"}) {
        SCOPED_TRACE(name);
        const std::string midi = std::string(kOpenMSX) + name;
        if (!testing_support::PathExists(midi))
            GTEST_SKIP() << midi << " is missing (openttd-openmsx)";
        const std::vector<float> theirs = FluidsynthRender(midi, (temp / "fluidsynth.wav"));
        const std::vector<float> ours = PlayerRender(midi, *output, 20.0);
        const std::vector<size_t> theirOnsets = Onsets(theirs);
        const std::vector<size_t> ourOnsets = Onsets(ours);
        ASSERT_FALSE(theirOnsets.empty());
        ASSERT_FALSE(ourOnsets.empty());
        const size_t blocks = 15 * kRate / kBlock;
        const std::vector<double> a = BlockEnergies(ours, ourOnsets[0], blocks);
        const std::vector<double> b = BlockEnergies(theirs, theirOnsets[0], blocks + 16);
        EXPECT_LE(std::abs(BestLag(a, b)), 1);
    }
}

// Three tempos, one of them in the piano's own chunk: every onset lies where mido's seconds
// put its note, within one block.
TEST_F(SongPlayerBesideFluidsynth, NotesOfAFileOfThreeTemposStartAtMidosSeconds)
{
    const std::string midi = temp / "tempos.mid";
    const std::vector<std::string> facts = midofixtures::RunMidoScript(midofixtures::kTempoChangesScript, midi);
    ASSERT_FALSE(facts.empty()) << "python3-mido is installed by scripts/install-deps";
    const auto notes = midofixtures::LinesOfKind(facts, "note");
    ASSERT_EQ(notes.size(), 13u);
    const std::vector<size_t> onsets = Onsets(PlayerRender(midi, *output, 17.0));
    ASSERT_EQ(onsets.size(), notes.size());
    const double first = std::stod(notes[0][1]);
    for (size_t i = 0; i < notes.size(); ++i) {
        const int64 expected = std::llround((std::stod(notes[i][1]) - first) * kRate);
        EXPECT_LE(std::llabs(int64(onsets[i] - onsets[0]) - expected), kBlock) << "note " << i;
    }
}

// Volume, pan, sustain and pitch bends as the file makes them: block by block the loudness
// follows fluidsynth's at the same lag; the song without its curves does not.
TEST_F(SongPlayerBesideFluidsynth, ControllerChangesAndPitchBendsSoundAsFluidsynthRendersThem)
{
    const std::string midi = temp / "controllers.mid";
    ASSERT_FALSE(midofixtures::RunMidoScript(midofixtures::kControllersScript, midi).empty())
        << "python3-mido is installed by scripts/install-deps";
    // Reverb and chorus off, as the synthesiser of these tests has them.
    const std::vector<double> theirs =
        envelopes::BlockLevels(FluidsynthStereo(midi, temp / "fluidsynth.wav", {"-R", "0", "-C", "0"}), kBlock);
    // The song's 16 quarters: where it ends, fluidsynth's player silences every voice at once
    // and the song player lets them fade as their note-offs do.
    const size_t blocks = 8 * kRate / kBlock;
    ASSERT_GE(theirs.size(), blocks);
    const std::vector<double> ours = envelopes::BlockLevels(MixerPlayback(ImportedSong(midi, *output)).Render(blocks), kBlock);
    const envelopes::Match match = envelopes::BestMatch(ours, theirs, 8);
    EXPECT_LE(std::abs(match.lag), 1);
    EXPECT_GE(match.correlation, 0.95);

    Song* flat = ImportedSong(midi, *output);
    ASSERT_GT(flat->GetTrack(0)->CountCurves(), 0);
    flat->GetTrack(0)->ClearCurves();
    const envelopes::Match without =
        envelopes::BestMatch(envelopes::BlockLevels(MixerPlayback(flat).Render(blocks), kBlock), theirs, 8);
    EXPECT_LT(without.correlation, match.correlation - 0.05) << "with " << match.correlation;
}

} // namespace
