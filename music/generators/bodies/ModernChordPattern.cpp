// The "Modern Chord Pattern Generator".
#include "music/generators/bodies/ModernChordPattern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// These numbers must follow the order of kOptions: the slots are added along that table and
// readOptions looks them up by number.
enum Slot : int32 {
    kChordPlacementSlot = 0,
    kChordNotesSlot,
    kPolyphonySlot,
    kChordLengthSlot,
    kBassPlacementSlot,
    kBassNoteSlot,
    kBassOctaveSlot,
    kBassLengthSlot,
};

// The values are the positions of the choices in the option texts, so reordering a text means
// changing its enum as well.
enum Placement : int32 { kNone = 0, kAuto = 1, kAll = 2 };
// Shared by the chord and the bass length options, whose choices come in the same order.
enum NoteLength : int32 { kAsInRhythm = 0, kUntilNext = 1, kUntilNextLess16th = 2, kSixteenth = 3 };
enum Polyphony : int32 { kFullPolyphony = 0, kOneAtATime = 1 };

constexpr uint32 kOptionFlags = 1;
constexpr uint32 kDisplayFlags = 57;
constexpr int32 kChoiceKind = 15;
constexpr int32 kBitMaskKind = 17;
constexpr int32 kSixteenthTicks = 64;
// Events at least this long are chords under Auto, shorter ones bass notes.
constexpr int32 kLongEvent = 128;
// A chord note that is not sounded when the chord lacks it, and that the editor does not pick.
constexpr uint32 kChordNoteFlags = 0x901;
constexpr uint32 kBassNoteFlags = 0x801;
// Bits 0 to 4 are root, 3rd, 5th, 7th and 9th in the chord's own octave, bits 5 to 9 the same five
// an octave lower.
constexpr int32 kChordNoteChoices = 10;
// Bit n of the octave mask stands for octave -1 - n.
constexpr int32 kBassOctaves = 3;

// The defaults give chords of root, 3rd and 5th (mask 7), each lasting until the next chord, and
// sixteenth bass notes one octave down (mask 1) on a randomly drawn chord note.
constexpr std::array<RhythmOptionSpec, 8> kOptions{{
    {"chordplacement", "Chord Placement|None|Auto|All", 0, 2, 1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Select which events represent chord notes."},
    {"chordnote", "Chord Notes|Root|3rd|5th|7th|9th|Root -1 Octave|3rd -1 Octave|5th -1 Octave|7th -1 Octave|9th -1 Octave",
        0, 1023, 7, kOptionFlags, kDisplayFlags, kBitMaskKind,
        "Select the usable chord notes. You can select multiple values."},
    {"chordpolyphony", "Chord Polyphony|Full Polyphony|One Chord Note At A Time", 0, 3, 0, kOptionFlags, kDisplayFlags,
        kChoiceKind, "Chord notes usage: polyphonic or monophonic."},
    {"chordnotelen", "Chord Note Length|As In Rhythm|Until Next Chord|Until Next Chord-16th Note|16th Note", 0, 3, 2,
        kOptionFlags, kDisplayFlags, kChoiceKind, "Chord notes length option"},
    {"bassplacement", "Bass Placement|None|Auto|All", 0, 2, 1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Select which events represent bass notes."},
    {"bassnote", "Bass Note|Random|Chord Root|3rd|5th", 0, 3, 0, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Select the bass note. You can specify octave offset below."},
    {"bassoctave", "Bass Note Octave|-1|-2|-3", 0, 15, 1, kOptionFlags, kDisplayFlags, kBitMaskKind,
        "Select the bass note octave offset. You can select multiple values."},
    {"bassnotelen", "Bass Note Length|As In Rhythm|Until Next Bass|Until Next Bass-16th Note|16th Note", 0, 3, 3,
        kOptionFlags, kDisplayFlags, kChoiceKind, "Chord notes length option"},
}};

// Among k choices: the integer part of k times the draw, k - 1 past 0.99, 0 for not a number.
int32 randomIndex(int32 k, rnd_context& random)
{
    return IndexFromFraction(k, RandomDouble(&random));
}

// Timing and level come from the rhythm event; the pitch is only a chord note index and an octave
// offset, so the note follows whatever chord is in force.
PhraseNoteEvent patternNote(const PhraseNoteEvent& beat, int32 length, uint32 flags, int32 index, int32 octave)
{
    PhraseNoteEvent note;
    note.start = beat.start;
    note.offset = beat.offset;
    note.level = beat.level;
    note.expr = 1.0f;
    note.length = length;
    note.flags = flags;
    note.note_index = int8(index);
    note.oct = int8(octave);
    return note;
}

// The length of a note stretched from its start to the end, less a sixteenth (never under one)
// when asked.
int32 stretchedLength(int32 start, int32 end, bool lessSixteenth)
{
    // Subtracted in 64 bits so that far apart ticks cannot overflow before the clamp.
    const int64 length = int64(end) - start;
    if (!lessSixteenth)
        return int32(std::clamp<int64>(length, 0, INT32_MAX));
    // A gap of 256 gives 192; a gap of 96 would give 32 and is raised to 64.
    return int32(std::clamp<int64>(length - kSixteenthTicks, kSixteenthTicks, INT32_MAX));
}

// For these two choices the length first written is provisional, because the end is known only
// when a later event arrives.
bool isStretching(int32 lengthOption)
{
    return lengthOption == kUntilNext || lengthOption == kUntilNextLess16th;
}

struct Options {
    int32 chordPlacement = 0;
    uint32 chordNotes = 0;
    int32 polyphony = 0;
    int32 chordLength = 0;
    int32 bassPlacement = 0;
    int32 bassNote = 0;
    uint32 bassOctaves = 0;
    int32 bassLength = 0;
};

// Reads every option once at a single tick, so all events of a phrase are treated by the same
// settings.
Options readOptions(const PhraseController& controller, int32 tick)
{
    Options options;
    options.chordPlacement = ReadOptionInt(controller, kChordPlacementSlot, tick);
    // Keeps the ten known bits, so the count of set bits taken later matches what the loops over
    // the choices can find.
    options.chordNotes = uint32(ReadOptionInt(controller, kChordNotesSlot, tick)) & ((1u << kChordNoteChoices) - 1);
    options.polyphony = ReadOptionInt(controller, kPolyphonySlot, tick);
    options.chordLength = ReadOptionInt(controller, kChordLengthSlot, tick);
    options.bassPlacement = ReadOptionInt(controller, kBassPlacementSlot, tick);
    // Within its choices: the pattern takes the chord note one below it.
    options.bassNote = ReadOptionIndex(controller, kBassNoteSlot, tick);
    options.bassOctaves = uint32(ReadOptionInt(controller, kBassOctaveSlot, tick)) & ((1u << kBassOctaves) - 1);
    options.bassLength = ReadOptionInt(controller, kBassLengthSlot, tick);
    return options;
}

} // namespace

void InitializeModernChordPatternGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Modern Chord Pattern Generator";
    controller.flags = 0x20000;
    for (const RhythmOptionSpec& option : kOptions)
        AddRhythmOption(controller, option);
    controller.apply = ApplyModernChordPatternGenerator;
}

// Makes one pass over the rhythm, where an event may become a chord, a bass note, both or nothing.
// Notes that stretch are written with their event's length and remembered by index, then corrected
// when the next event of their sort comes. The indices hold only while notes are appended and not
// moved.
void ApplyModernChordPatternGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (controller == nullptr || instance == nullptr)
        return;
    const Options options = readOptions(*controller, instance->GetPosition());
    // The order of draws is part of the result: a random bass note is drawn before any chord note,
    // so an extra draw up here would change every later choice.
    rnd_context random = SeededRandomCopy(*controller, kChordPlacementSlot);
    const int32 length = instance->GetLength();
    PhraseNoteList& generated = instance->GetPhraseDef()->notes;
    // Only the generated notes are emptied; the rhythm is a separate list of the same definition
    // and is just read.
    generated.Reset(length);
    const PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;

    // Options 1, 2, 3 are the root, 3rd and 5th; Random draws one for the whole phrase.
    int32 bassIndex = std::clamp(options.bassNote - 1, 0, 2);
    if (options.bassNote == 0)
        bassIndex = randomIndex(3, random);

    const bool bothAuto = options.chordPlacement == kAuto && options.bassPlacement == kAuto;
    // A rhythm that opens with two long events would give Auto no bass at its start, so the first
    // event becomes the bass: lengths 256, 256, 256 play bass, chord, chord.
    const bool firstIsBass = bothAuto && rhythm.events.Count() >= 2 && rhythm.events[0].length >= kLongEvent
        && rhythm.events[1].length >= kLongEvent;
    // Indices of the chord notes waiting for the next chord, and of the last bass event's first
    // note.
    std::vector<int32> openChordNotes;
    int32 lastBassNote = -1;
    for (int32 i = 0; i < rhythm.events.Count(); i++) {
        const PhraseNoteEvent& beat = rhythm.events[i];
        const int32 h = beat.length;
        const bool exception = i == 0 && firstIsBass;
        // The two Auto tests split at the same length, so with both on Auto each event has exactly
        // one role. With chords on All and bass on Auto, an event of 64 plays both.
        const bool chordEvent = !exception
            && (options.chordPlacement == kAll || (options.chordPlacement == kAuto && h >= kLongEvent));
        const bool bassEvent = exception || options.bassPlacement == kAll
            || (options.bassPlacement == kAuto && h < kLongEvent);

        if (chordEvent) {
            if (isStretching(options.chordLength)) {
                // The earlier chord ends where this one starts, so this must run before the new
                // notes are added to the open list. Chords at 0 and 512 give the first 512 ticks,
                // or 448 less a sixteenth.
                for (int32 index : openChordNotes) {
                    PhraseNoteEvent& note = generated.events[index];
                    note.length = stretchedLength(note.start, beat.start, options.chordLength == kUntilNextLess16th);
                }
                openChordNotes.clear();
            }
            const int32 noteLength = options.chordLength == kSixteenth ? kSixteenthTicks : h;
            auto writeChordNote = [&](int32 bit) {
                // The count before the append is the index the new note will get, so this has to
                // precede the line that adds it.
                if (isStretching(options.chordLength))
                    openChordNotes.push_back(generated.events.Count());
                // Bit 6 gives index 1 and octave -1, the 3rd an octave down.
                generated.events += patternNote(beat, noteLength, kChordNoteFlags, bit % 5, bit < 5 ? 0 : -1);
            };
            if (options.polyphony == kOneAtATime) {
                const int32 k = std::popcount(options.chordNotes);
                // With no chord note selected nothing is drawn and the event has no chord.
                if (k > 0) {
                    int32 r = randomIndex(k, random);
                    for (int32 bit = 0; bit < kChordNoteChoices; bit++) {
                        // The countdown runs only on set bits, since the mask is tested first.
                        // With mask 21 (bits 0, 2 and 4) and r = 1, bit 0 lowers r to 0 and bit 2
                        // is written.
                        if ((options.chordNotes & (1u << bit)) != 0 && r-- == 0) {
                            writeChordNote(bit);
                            break;
                        }
                    }
                }
            } else {
                for (int32 bit = 0; bit < kChordNoteChoices; bit++) {
                    if ((options.chordNotes & (1u << bit)) != 0)
                        writeChordNote(bit);
                }
            }
        }

        if (bassEvent) {
            // Closes the previous bass event before lastBassNote is moved to this one.
            if (isStretching(options.bassLength) && lastBassNote >= 0) {
                PhraseNoteEvent& note = generated.events[lastBassNote];
                note.length = stretchedLength(note.start, beat.start, options.bassLength == kUntilNextLess16th);
            }
            const int32 noteLength = options.bassLength == kSixteenth ? kSixteenthTicks : h;
            bool first = true;
            for (int32 octave = 0; octave < kBassOctaves; octave++) {
                if ((options.bassOctaves & (1u << octave)) == 0)
                    continue;
                // Remembered once per event; with no octave selected the index stays at the
                // earlier bass note.
                if (first)
                    lastBassNote = generated.events.Count();
                first = false;
                generated.events += patternNote(beat, noteLength, kBassNoteFlags, bassIndex, -1 - octave);
            }
        }
    }
    // No bass event follows the last one, so the phrase end takes its place: a note at 768 in a
    // phrase of 1024 gets 256, or 192 less a sixteenth.
    if (isStretching(options.bassLength) && lastBassNote >= 0) {
        PhraseNoteEvent& note = generated.events[lastBassNote];
        note.length = stretchedLength(note.start, length, options.bassLength == kUntilNextLess16th);
    }
    // Sorting may move notes, so it waits until the last stored index has been used.
    generated.SortEvents();
}
