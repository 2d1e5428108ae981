// MIDIImportTrack: the statistics and kind that Classify finds in the notes of one record.
#include "music/song/midi/MIDIFileImport.h"

#include <algorithm>
#include <iterator>

#include "core/Saturate.h"
#include "core/TickGrid.h"
#include "music/song/midi/MIDIImportTicks.h"

// Condenses the notes of one imported track into statistics and a text for its kind, then joins
// the tracks' results into the length and quarter span of the whole import. ClassifyTracks drives
// it: Classify runs on each track first, and updateQuarterSpan then reads the firstQuarter and
// endQuarter it left. Classify resets its results at the start, so it can run again on changed
// notes. It relies on notes in tick order, since the first and last entries set the span.
MIDIImportTrack::MIDIImportTrack() : name("Track")
{
    std::fill(std::begin(fFirstOpen), std::end(fFirstOpen), -1);
    std::fill(std::begin(fLastOpen), std::end(fLastOpen), -1);
}

void MIDIImportTrack::Classify(int32 division)
{
    kindFlags = 0;
    distinctNotes = 0;
    lowestNote = 0;
    highestNote = 0;
    onsetsPerQuarter = 0;
    averageLength = 0;
    firstQuarter = 0;
    endQuarter = 0;
    const int32 count = notes.Count();
    if (count == 0) {
        kindText.SetTo("Empty");
        return;
    }
    const int64 d = division;

    // One pass over the notes. Two notes that overlap their successor by more than three
    // quarters of a quarter make a part polyphonic (one may be a slip of the hand); notes
    // closer than a thirty-second to the last counted onset sound as one.
    const int64 overlapLimit = (d >> 2) + (d >> 1);
    int32 overlaps = 0;
    bool anyLength = false;
    int32 histogram[128] = {};
    double lengthSum = 0;
    lowestNote = 128;
    highestNote = 0;
    // Starts at 1 for the first note, which the loop does not compare. With a division of 480 the
    // gap is 60 ticks: onsets at 0, 40 and 80 count as two, because 40 does not move lastOnset.
    int32 onsets = 1;
    int64 lastOnset = ClampMIDIImportTick(notes[0].tick);
    int64 previousEnd = 0;
    for (int32 i = 0; i < count; ++i) {
        const MIDIImportNote& note = notes[i];
        const int64 tick = ClampMIDIImportTick(note.tick);
        if (i > 0) {
            if (previousEnd - tick > overlapLimit)
                ++overlaps;
            if (tick >= lastOnset + (d >> 3)) {
                ++onsets;
                lastOnset = tick;
            }
        }
        previousEnd = tick + note.length;
        anyLength = anyLength || note.length > 0;
        // The mask keeps the index inside the 128 entries.
        ++histogram[note.note & 0x7F];
        lengthSum += double(note.length);
        lowestNote = note.note < lowestNote ? note.note : lowestNote;
        highestNote = note.note > highestNote ? note.note : highestNote;
    }
    kindFlags = overlaps >= 2 ? kPolyphonic : kMonophonic;
    if (!anyLength)
        kindFlags |= kNoLengths;
    for (int32 entry : histogram)
        distinctNotes += entry != 0 ? 1 : 0;

    const int64 end = MIDIImportNoteEnd(notes[count - 1]);
    // Without a positive division the averages and the span keep the zeros set above. With 480,
    // lengths of 480 and 240 average 720 / 960 = 0.75 quarters.
    if (division > 0) {
        averageLength = float(lengthSum / (double(count) * double(d)));
        if (end > 0)
            onsetsPerQuarter = float(double(onsets) * double(d) / double(end));
        firstQuarter = FloorTickToGrid(FileTicksToQuarterTicks(notes[0].tick, division), 256);
        endQuarter = CeilTickToGrid(FileTicksToQuarterTicks(end, division), 256);
    }

    // The channel overrides the text alone; kindFlags still says what the notes showed.
    if (channel == 9)
        kindText.SetTo("Percussion");
    else if (kindFlags & kNoLengths)
        kindText.SetTo("Probably percussion");
    else if (kindFlags & kMonophonic)
        kindText.SetTo("Monophonic");
    else
        kindText.SetTo("Polyphonic");
}

void MIDIFileImport::ClassifyTracks()
{
    for (MIDIImportTrack* track : tracks) {
        track->Classify(division);
        for (const MIDIImportNote& note : track->notes) {
            const int32 noteEnd = SaturateToInt32(MIDIImportNoteEnd(note));
            length = noteEnd > length ? noteEnd : length;
        }
    }
    updateQuarterSpan(false);
}

void MIDIFileImport::updateQuarterSpan(bool analysedOnly)
{
    int32 first = 0;
    int32 end = 0;
    bool anyTrack = false;
    for (const MIDIImportTrack* track : tracks) {
        if (analysedOnly && track->useForAnalysis == 0)
            continue;
        // The first track counted sets both bounds, as an initial 0 would otherwise win every
        // minimum.
        first = !anyTrack || track->firstQuarter < first ? track->firstQuarter : first;
        end = !anyTrack || track->endQuarter > end ? track->endQuarter : end;
        anyTrack = true;
    }
    firstQuarter = end == 0 ? 0 : first;
    endQuarter = end;
}
