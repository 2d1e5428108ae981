// MIDIThru: the MIDI-thru target, the track whose instrument plays what arrives at the MIDI
// input. Tracks name the target; the MIDI input of the audio engine installs the function that
// makes it the target (it first ends the notes the old target holds). Until one is installed,
// naming a target does nothing.
// Threads: the function is installed at start-up, before tracks name targets.
#pragma once

class Instrument;
class Track;

class MIDIThru {
public:
    // A null track (and instrument) leaves no target. reserved is passed on; tracks pass null.
    using TargetFunction = void (*)(Track* track, Instrument* instrument, void* reserved);

    static void SetTarget(Track* track, Instrument* instrument, void* reserved);
    // Null uninstalls.
    static void InstallTargetFunction(TargetFunction function);
};
