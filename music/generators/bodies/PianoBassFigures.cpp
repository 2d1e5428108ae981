// The piano chord patterns' bass figures.
#include "music/generators/bodies/PianoBassFigures.h"

#include <algorithm>
#include <initializer_list>

#include "music/generators/bodies/PianoChordPattern.h"
#include "music/notes/PhraseNoteList.h"

namespace {

// Lengths measured from the cut bar.
constexpr int16 kBar = -1;
// Negative numbers mark lengths that depend on the bar, since real ones are positive tick counts.
// In a bar of 1024 this one becomes 768.
constexpr int16 kBarLess256 = -2;
constexpr int16 kBarLess128 = -3;

// kBass is written with the bass flags, the other three as chord notes with index 0, 1 and 2.
enum Kind : uint8 { kBass, kRoot, kThird, kFifth };
// Resolved against the frame only when a note is written, so the same figure moves with the
// octaves the caller chose.
enum Octave : uint8 { kHigh, kLow };

// One note of a figure, with its start in ticks from the beginning of the bar.
struct FigureNote {
    int16 start;
    int16 length;
    Kind kind;
    Octave octave;
    // Added to the pitch of the note: 7 on a bass note makes the fifth above it.
    int8 semitones = 0;
    // Three quarters of the bass velocity.
    bool softer = false;
};

using Figure = std::initializer_list<FigureNote>;

// The lists are static because a reference is returned and their elements live only as long as the
// list does. Patterns -13 and -19 get the empty list, as code writes them.
const Figure& figureOf(int32 pattern)
{
    static const Figure kNone{};
    static const Figure k10{{0, kBar, kBass, kHigh}};
    static const Figure k11{{0, kBar, kBass, kHigh}, {0, kBar, kBass, kLow}};
    static const Figure k12{{0, 640, kBass, kHigh}, {0, 640, kBass, kLow}, {680, 204, kBass, kHigh},
        {680, 204, kBass, kLow}, {936, 87, kBass, kHigh}};
    // In a bar of 1024 the three notes last 768 ticks each and end at 768, 896 and 1024, the last
    // one exactly on the bar line.
    static const Figure k14{{0, kBarLess256, kBass, kLow}, {128, kBarLess256, kBass, kLow, 7},
        {256, kBarLess256, kBass, kHigh}};
    static const Figure k15{{0, kBar, kBass, kLow}, {512, 512, kBass, kHigh}, {768, 256, kBass, kLow, 7}};
    static const Figure k16{{0, kBar, kBass, kLow}, {128, 256, kBass, kHigh}, {384, 256, kBass, kHigh},
        {640, 256, kBass, kHigh}, {896, 128, kBass, kHigh}};
    static const Figure k17{{0, kBar, kBass, kHigh}, {128, kBarLess128, kBass, kLow, 7}, {256, 256, kBass, kLow},
        {512, 512, kBass, kLow}};
    static const Figure k18{{0, kBar, kBass, kLow}, {128, 256, kBass, kHigh}, {384, 384, kBass, kHigh},
        {768, 256, kBass, kLow, 7}};
    static const Figure k20{{0, kBar, kBass, kLow}, {128, 256, kBass, kHigh}, {512, 256, kBass, kHigh},
        {768, 256, kBass, kHigh}};
    static const Figure k21{{0, 128, kBass, kLow}, {128, kBarLess128, kBass, kLow}, {0, 64, kBass, kHigh},
        {256, 128, kBass, kHigh}, {512, 512, kBass, kHigh}};
    static const Figure k22{{0, kBar, kBass, kLow}, {128, 768, kBass, kHigh}, {896, 128, kBass, kHigh}};
    // From here on several entries are grouped by voice and not by time, which works because the
    // caller sorts the events afterwards.
    static const Figure k23{{0, 640, kRoot, kLow}, {768, 256, kRoot, kLow}, {256, 128, kFifth, kLow},
        {512, 512, kFifth, kLow}, {384, 640, kRoot, kHigh}};
    static const Figure k24{{0, 128, kRoot, kLow}, {128, 256, kRoot, kLow}, {512, 256, kRoot, kLow},
        {256, 256, kFifth, kLow}, {640, 256, kFifth, kLow}, {384, 256, kRoot, kHigh}, {768, 256, kRoot, kHigh}};
    static const Figure k25{{0, 384, kRoot, kLow}, {512, 256, kRoot, kLow}, {128, 384, kFifth, kLow},
        {640, 256, kFifth, kLow}, {256, 384, kRoot, kHigh}, {768, 256, kRoot, kHigh}};
    static const Figure k26{{0, 384, kRoot, kLow}, {512, 384, kRoot, kLow}, {256, 256, kFifth, kLow},
        {512, 384, kFifth, kLow}, {0, 128, kRoot, kHigh}, {256, 128, kRoot, kHigh, 0, true},
        {512, 128, kRoot, kHigh}, {768, 128, kRoot, kHigh, 0, true}};
    static const Figure k27{{0, 64, kRoot, kLow}, {128, 192, kRoot, kLow}, {512, 384, kRoot, kLow},
        {0, 64, kFifth, kLow}, {128, 192, kFifth, kLow}, {512, 384, kFifth, kLow}, {0, 128, kRoot, kHigh},
        {512, 64, kRoot, kHigh}, {640, 192, kRoot, kHigh, 0, true}};
    switch (pattern) {
    case -10: return k10;
    case -11: return k11;
    case -12: return k12;
    case -14: return k14;
    case -15: return k15;
    case -16: return k16;
    case -17: return k17;
    case -18: return k18;
    case -20: return k20;
    case -21: return k21;
    case -22: return k22;
    case -23: return k23;
    case -24: return k24;
    case -25: return k25;
    case -26: return k26;
    case -27: return k27;
    default: return kNone;
    }
}

// Writes the notes of one bar. It keeps references to the frame and the note list, so both must
// outlive it; its bar length is the shortened one in a cut last bar.
class BarWriter {
public:
    BarWriter(const BassFigureFrame& frame, PhraseNoteList& generated, int32 barStart, int32 barLength)
        : fFrame(frame), fGenerated(generated), fBarStart(barStart), fBarLength(barLength)
    {
    }

    void Write(int32 start, int32 length, Kind kind, int32 octave, int32 semitones, bool softer)
    {
        PhraseNoteEvent event;
        const uint32 flags = kind == kBass ? kBassNoteFlags : kFigureChordFlags;
        const int32 noteIndex = kind == kFifth ? 2 : kind == kThird ? 1 : 0;
        // The product is computed as int, so it cannot overflow uint8: 90 becomes 270 / 4 = 67.
        const uint8 level = softer ? uint8(fFrame.velocity * 3 / 4) : fFrame.velocity;
        // The bar length is passed as the longest allowed length, so no note outlasts one bar.
        MakePatternEvent(event, fBarLength, fBarStart + start, length, flags, noteIndex, level, octave, semitones);
        // With a length of 1536 and bars of 1024, the second bar starts at 1024 and a note at 640
        // in it would start at 1664, so it is dropped. A bar of 256 ticks or fewer turns
        // kBarLess256 into 0 or less, which is dropped too.
        if (event.length > 0 && event.start < fFrame.length)
            fGenerated.events += event;
    }

    void Write(const FigureNote& note)
    {
        int32 length = note.length;
        if (note.length == kBar)
            length = fBarLength;
        else if (note.length == kBarLess256)
            length = fBarLength - 256;
        else if (note.length == kBarLess128)
            length = fBarLength - 128;
        Write(note.start, length, note.kind, note.octave == kHigh ? fFrame.high : fFrame.low, note.semitones,
            note.softer);
    }

    // Quarter notes of the bass, alternating from the upper octave.
    void WriteWalkingOctaves()
    {
        // A bar of 1024 gets notes at 0, 256, 512 and 768 in the octaves high, low, high, low. A
        // bar shorter than 256 gets none.
        for (int32 start = 0, i = 0; start < fBarLength && fBarLength >= 256; start += 256, i++)
            Write(start, 256, kBass, i % 2 == 0 ? fFrame.high : fFrame.low, 0, false);
    }

    // Root, fifth, third, fifth in groups of a whole note, each cut to what is left of the bar.
    void WriteRootFifthGroups()
    {
        static constexpr Kind kGroup[] = {kRoot, kFifth, kThird, kFifth};
        // A group starts only where at least 256 ticks are left, so a bar of 1280 begins a second
        // group at 1024 and one of 1279 does not.
        for (int32 group = 0; fBarLength - group > 255; group += 1024) {
            for (int32 i = 0; i < 4; i++) {
                const int32 start = group + 256 * i;
                // Past the end of the bar the length turns 0 or negative and Write drops the note.
                // A bar of 640 gets 256, 256 and 128 ticks, and the fourth note comes out at -128.
                Write(start, std::min(256, fBarLength - start), kGroup[i], fFrame.low, 0, false);
            }
        }
    }

private:
    const BassFigureFrame& fFrame;
    PhraseNoteList& fGenerated;
    int32 fBarStart;
    int32 fBarLength;
};

} // namespace

void WriteBassFigures(int32 pattern, const BassFigureFrame& frame, PhraseNoteList& generated)
{
    const Figure& figure = figureOf(pattern);
    // The two patterns written by code have no table, so an empty figure alone does not mean there
    // is nothing to do.
    if (figure.size() == 0 && pattern != -13 && pattern != -19)
        return;
    // A bar length of 0 or less would keep the loop below from ever reaching the end.
    if (frame.barLength <= 0)
        return;
    // Counted in 64 bits, so the step past the end cannot overflow when the length is close to the
    // int32 limit.
    for (int64 barStart = 0; barStart < frame.length; barStart += frame.barLength) {
        // A length of 2560 with bars of 1024 gives bars at 0, 1024 and 2048, the last with 512
        // ticks.
        BarWriter bar(frame, generated, int32(barStart), int32(std::min<int64>(frame.barLength, frame.length - barStart)));
        if (pattern == -13)
            bar.WriteWalkingOctaves();
        else if (pattern == -19)
            bar.WriteRootFifthGroups();
        // Empty for the two patterns written above, so they get no further notes.
        for (const FigureNote& note : figure)
            bar.Write(note);
    }
}
