// The tempo map beside python3-mido: midnight_snow_run.mid (Debian's openttd-openmsx)
// speeds up and slows down in 65 tempo metas. A song whose chord fragments carry those
// tempos (ticks times 256 / 480) must place every change where mido's tick2second,
// accumulated over the file's tempo map, places it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MidiFileRead.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs mido in a Python process and the project's own MfReader over the same MIDI file, and first
// requires both to agree on the division and on each tempo and its tick. It then builds a song
// with one chord per tempo span and compares TickToSample with the seconds mido printed, for each
// change and for the end of the file. The mido side arrives as text parsed into FileTimes, the
// reader side through callbacks that fill ReadTempos. The song has no tracks, so its samples are
// microseconds and dividing by 1e6 gives seconds.
const char* const kFile = "/usr/share/games/openttd/baseset/openmsx/midnight_snow_run.mid";

// Prints "division N", then "change TICK MICROSECONDS_PER_QUARTER SECONDS" for every tempo
// change in time order (the seconds of its tick under the tempos before it), then "end TICK
// SECONDS" for the file's last tick.
const char* const kTimesScript = R"(
import sys, mido
midi = mido.MidiFile(sys.argv[1])
changes, end = [], 0
for track in midi.tracks:
    tick = 0
    for message in track:
        tick += message.time
        if message.type == 'set_tempo':
            changes.append((tick, message.tempo))
    end = max(end, tick)
changes.sort(key=lambda change: change[0])
print('division', midi.ticks_per_beat)
seconds, last, tempo = 0.0, 0, 500000
for tick, new_tempo in changes:
    seconds += mido.tick2second(tick - last, midi.ticks_per_beat, tempo)
    last, tempo = tick, new_tempo
    print('change', tick, new_tempo, repr(seconds))
seconds += mido.tick2second(end - last, midi.ticks_per_beat, tempo)
print('end', end, repr(seconds))
)";

// One "change" line of the script. The tick is absolute and in the file's division, so it needs
// songTick before it can be used on the song.
struct TempoChange {
    int64 tick;
    int32 microsecondsPerQuarter;
    double seconds;
};

// The zeros stay when the script prints nothing, and the test then stops at its check of the
// division.
struct FileTimes {
    int32 division = 0;
    std::vector<TempoChange> changes;
    int64 end = 0;
    double endSeconds = 0;
};

// Reads word by word, so each keyword decides how many values follow it. A failed run is recorded
// by EXPECT, because ASSERT cannot be used in a function that returns a value; the caller's
// ASSERTs end the test.
FileTimes timesFromMido()
{
    int status = -1;
    std::istringstream lines(testing_support::RunCommand({"/usr/bin/python3", "-c", kTimesScript, kFile}, &status));
    EXPECT_EQ(status, 0) << "python3-mido and openttd-openmsx are installed by scripts/install-deps";
    FileTimes times;
    std::string word;
    while (lines >> word) {
        if (word == "division") {
            lines >> times.division;
        } else if (word == "change") {
            TempoChange change;
            lines >> change.tick >> change.microsecondsPerQuarter >> change.seconds;
            times.changes.push_back(change);
        } else if (word == "end") {
            lines >> times.end >> times.endSeconds;
        }
    }
    return times;
}

// Our own reader's tempo metas by file tick, and the file's division.
struct ReadTempos {
    int32 division = 0;
    // Keyed by absolute file tick, so a second tempo on the same tick would replace the first and
    // make the count differ from mido's.
    std::map<int64, int32> tempos;
    std::vector<uint8> bytes;
    // Index of the byte Mf_getc hands out next.
    size_t next = 0;
};

std::vector<uint8> fileBytes(const char* path)
{
    std::vector<uint8> bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        // The int keeps a 0xFF byte (255) apart from EOF; a char could confuse the two and end the
        // loop early.
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
            bytes.push_back(uint8(c));
        std::fclose(file);
    }
    return bytes;
}

// The callbacks capture nothing and reach the result through Mf_user, which points at the local
// read; that is enough because mfread finishes before the function returns.
ReadTempos temposFromOurReader()
{
    ReadTempos read;
    read.bytes = fileBytes(kFile);
    MfReader reader;
    reader.Mf_user = &read;
    reader.Mf_getc = [](MfReader* r) {
        auto* state = static_cast<ReadTempos*>(r->Mf_user);
        // Bytes come back as 0 to 255, which leaves -1 free to mean the end.
        return state->next < state->bytes.size() ? int(state->bytes[state->next++]) : -1;
    };
    reader.Mf_inputsize = [](MfReader* r) { return int64(static_cast<ReadTempos*>(r->Mf_user)->bytes.size()); };
    reader.Mf_onheader = [](MfReader* r, int, int, int division) {
        static_cast<ReadTempos*>(r->Mf_user)->division = division;
        return 0;
    };
    reader.Mf_ontempo = [](MfReader* r, int32 microseconds) {
        static_cast<ReadTempos*>(r->Mf_user)->tempos[r->Mf_tick] = microseconds;
        return 0;
    };
    reader.Mf_onerror = [](MfReader*, const char*) { return 0; };
    mfread(&reader);
    return read;
}

TEST(SongTempoPeer, TempoChangesOfARealFileLandWhereMidoPutsThem)
{
    const FileTimes mido = timesFromMido();
    const ReadTempos ours = temposFromOurReader();
    // These must be ASSERTs: songTick divides by our division, and the lookups below need both
    // tempo maps to match.
    ASSERT_EQ(mido.division, 480);
    ASSERT_EQ(ours.division, 480);
    ASSERT_EQ(mido.changes.size(), 65u);
    ASSERT_EQ(ours.tempos.size(), mido.changes.size());
    for (const TempoChange& change : mido.changes)
        ASSERT_EQ(ours.tempos.at(change.tick), change.microsecondsPerQuarter) << change.tick;

    // One line of chords, each running from one tempo change to the next at that tempo.
    const auto songTick = [&](int64 fileTick) { return int32(fileTick * 256 / ours.division); };
    Song song;
    auto* part = new SongFragment;
    auto* line = new SongFragment;
    song.GetRootFragment()->AddChild(part);
    part->AddChild(line);
    for (auto it = ours.tempos.begin(); it != ours.tempos.end(); ++it) {
        const auto next = std::next(it);
        auto* chord = new SongFragment;
        // The difference of two rounded absolute ticks, so rounding never adds up along the line.
        // File ticks 700, 1400 and 2100 become 373, 746 and 1120, giving lengths 373 and 374 that
        // still end on 1120.
        chord->length = songTick(next != ours.tempos.end() ? next->first : mido.end) - songTick(it->first);
        // Microseconds per quarter become quarters per minute: 500000 gives 120.
        chord->tempo = float(60000000.0 / it->second);
        line->AddChild(chord);
    }
    song.MarkTreeChanged();
    song.UpdateTree();
    // The lengths add up to the end's tick minus the first change's tick, so this also needs the
    // first tempo to stand at song tick 0.
    ASSERT_EQ(song.GetRootFragment()->length, songTick(mido.end));
    EXPECT_EQ(song.tempoMap.First()->rate, 1000000) << "a song without tracks counts in microseconds";

    double worst = 0;
    for (const TempoChange& change : mido.changes) {
        const double ourSeconds = double(song.TickToSample(songTick(change.tick))) / 1e6;
        const double difference = std::fabs(ourSeconds - change.seconds);
        // At 120 quarters per minute a song tick lasts about 1.95 ms, so there a change one tick
        // off already breaks the 1 ms limit.
        EXPECT_LT(difference, 0.001) << "change at file tick " << change.tick << ": ours " << ourSeconds
                                     << " s, mido " << change.seconds << " s";
        worst = std::max(worst, difference);
    }
    // The last change says nothing about the chord after it; only the end's time checks that
    // chord's tempo.
    const double ourEnd = double(song.TickToSample(songTick(mido.end))) / 1e6;
    EXPECT_LT(std::fabs(ourEnd - mido.endSeconds), 0.001);
    std::printf("tempo changes: %zu, end: ours %.6f s, mido %.6f s, largest difference %.1f us\n",
        mido.changes.size(), ourEnd, mido.endSeconds, worst * 1e6);
    RecordProperty("largest_difference_us", std::to_string(worst * 1e6));
}

} // namespace
