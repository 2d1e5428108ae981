// MIDI files python3-mido writes for the tests of songs made from imports, and what mido reads
// of them: a file of three tempos and a change from 3/4 to 4/4, and a piano part with a volume
// fade, a pan sweep, the sustain pedal down and up and a pitch-bend ramp. Shared by the song,
// export, extractor and player tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace midofixtures {

// 480 ticks a quarter. The conductor sets 3/4 at 100 BPM, then 4/4 at 150 BPM at bar 4 (tick
// 4,320); the piano's own chunk slows to 72 BPM at tick 8,160, mid-bar. Thirteen short
// notes, one every two quarters from tick 480; the last, a quarter long, ends on the 26th
// quarter. The script prints "note <tick> <seconds>" for each note-on (seconds by mido's
// tick-to-second arithmetic over the merged tracks' tempos), "tempo <tick> <microseconds>",
// "signature <tick> <numerator> <denominator>" and "end <seconds>" (the last note's end).
inline constexpr const char* kTempoChangesScript = R"(
import sys, mido
midi = mido.MidiFile(type=1, ticks_per_beat=480)
def track(events):
    t, now = mido.MidiTrack(), 0
    for tick, message in sorted(events, key=lambda e: e[0]):
        t.append(message.copy(time=tick - now))
        now = tick
    midi.tracks.append(t)
track([(0, mido.MetaMessage('time_signature', numerator=3, denominator=4)),
       (0, mido.MetaMessage('set_tempo', tempo=600000)),
       (4320, mido.MetaMessage('set_tempo', tempo=400000)),
       (4320, mido.MetaMessage('time_signature', numerator=4, denominator=4))])
piano = [(0, mido.MetaMessage('track_name', name='Piano')), (0, mido.Message('program_change', program=0)),
         (8160, mido.MetaMessage('set_tempo', tempo=833333))]
for i in range(13):
    start = 480 + 960 * i
    length = 480 if i == 12 else 60
    piano.append((start, mido.Message('note_on', note=60 + i % 7, velocity=100)))
    piano.append((start + length, mido.Message('note_off', note=60 + i % 7, velocity=0)))
track(piano)
midi.save(sys.argv[1])
tempo, seconds, tick, last = 500000, 0.0, 0, 0.0
for message in mido.merge_tracks(midi.tracks):
    seconds += mido.tick2second(message.time, 480, tempo)
    tick += message.time
    if message.type == 'set_tempo':
        tempo = message.tempo
        print('tempo', tick, message.tempo)
    elif message.type == 'time_signature':
        print('signature', tick, message.numerator, message.denominator)
    elif message.type == 'note_on':
        print('note', tick, repr(seconds))
    elif message.type == 'note_off':
        last = seconds
print('end', repr(last))
)";

// 480 ticks a quarter at 120 BPM, one piano chunk on channel 0: a note each quarter for 16
// quarters; the volume at 100 until tick 480, then 110 falling by 3 every 120 ticks from tick
// 960; the pan from 0 at tick 960 rising by 16 each quarter; the sustain pedal down at tick
// 4,800 and up at 6,240; the wheel rising from 8192 by 256 every 40 ticks from tick 5,760 to
// 12,288, then centred at 7,440. Every tick is a multiple of 5, so that the 96 ticks a quarter
// of an exported file hold it exactly. The script prints "cc <tick> <controller> <value>" and
// "bend <tick> <value 0..16383>" for each change in file order.
inline constexpr const char* kControllersScript = R"(
import sys, mido
midi = mido.MidiFile(type=1, ticks_per_beat=480)
conductor = mido.MidiTrack()
conductor.append(mido.MetaMessage('set_tempo', tempo=500000))
midi.tracks.append(conductor)
events = [(0, mido.MetaMessage('track_name', name='Piano')), (0, mido.Message('program_change', program=0)),
          (480, mido.Message('control_change', control=7, value=110))]
for i in range(16):
    events.append((480 * i, mido.Message('note_on', note=60 + (i * 5) % 12, velocity=100)))
    events.append((480 * i + 400, mido.Message('note_off', note=60 + (i * 5) % 12, velocity=0)))
for step in range(25):
    events.append((960 + 120 * step, mido.Message('control_change', control=7, value=107 - 3 * step)))
for step in range(8):
    events.append((960 + 480 * step, mido.Message('control_change', control=10, value=min(127, 16 * step))))
events.append((4800, mido.Message('control_change', control=64, value=127)))
events.append((6240, mido.Message('control_change', control=64, value=0)))
for step in range(17):
    events.append((5760 + 40 * step, mido.Message('pitchwheel', pitch=256 * step)))
events.append((7440, mido.Message('pitchwheel', pitch=0)))
track, now = mido.MidiTrack(), 0
for tick, message in sorted(events, key=lambda e: e[0]):
    track.append(message.copy(time=tick - now))
    now = tick
midi.tracks.append(track)
midi.save(sys.argv[1])
tick = 0
for message in midi.tracks[1]:
    tick += message.time
    if message.type == 'control_change':
        print('cc', tick, message.control, message.value)
    elif message.type == 'pitchwheel':
        print('bend', tick, message.pitch + 8192)
)";

// Runs the script on the path (Debian's interpreter, which has python3-mido); its lines.
inline std::vector<std::string> RunMidoScript(const char* script, const std::string& path)
{
    int status = -1;
    std::istringstream output(testing_support::RunCommand({"/usr/bin/python3", "-c", script, path}, &status));
    std::vector<std::string> lines;
    if (status != 0)
        return lines;
    std::string line;
    while (std::getline(output, line))
        lines.push_back(line);
    return lines;
}

// The words of the lines that start with the kind, without it.
inline std::vector<std::vector<std::string>> LinesOfKind(const std::vector<std::string>& lines, const std::string& kind)
{
    std::vector<std::vector<std::string>> found;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first != kind)
            continue;
        std::vector<std::string> rest;
        for (std::string word; words >> word;)
            rest.push_back(word);
        found.push_back(rest);
    }
    return found;
}

} // namespace midofixtures
