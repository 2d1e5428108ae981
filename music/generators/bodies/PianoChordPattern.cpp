// The "Piano Chord Pattern Generator".
#include "music/generators/bodies/PianoChordPattern.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/TArray.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/PianoBassFigures.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Each number is the place of the option in kOptions. The extension slots alternate between
// placement and drop, which readOptions relies on; slots 13 to 16, the humanize options, are not
// read here.
enum Slot : int32 {
    kPatternSlot = 0,
    kPositionSlot,
    kModeSlot,
    kSeventhSlot,
    kSeventhDropSlot,
    kNinthSlot,
    kNinthDropSlot,
    kEleventhSlot,
    kEleventhDropSlot,
    kThirteenthSlot,
    kThirteenthDropSlot,
    kBassSlot,
    kBassVelocitySlot,
    kRootlessSlot = 17,
};

// The pattern word.
constexpr int32 kNotSetUp = 0x1;
constexpr int32 kLeftHand = 0x80;
constexpr int32 kRightHand = 0x100;
// Equals 384, which a float holds exactly, so the word survives being stored as an option value.
constexpr int32 kBothHands = kLeftHand | kRightHand;

// A chord note that is not sounded when the chord lacks it, and that the editor does not pick.
constexpr uint32 kVoiceFlags = 0x901;

constexpr uint32 kOptionFlags = 65;
constexpr uint32 kDisplayFlags = 57;
constexpr int32 kChoiceKind = 15;
constexpr int32 kOwnEditorKind = 24;

// The order decides the slot numbers, so an entry added or moved here has to be matched in Slot.
constexpr std::array<RhythmOptionSpec, 18> kOptions{{
    {"pianopattern", "UI", 1, 100, 1, 1, kDisplayFlags, kOwnEditorKind},
    {"position", "Position", 0, 3, 0, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Decide if the root note, the 3rd or 5th should be in the bass."},
    {"mode", "Mode", 0, 10, 8, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Decide between rhythmic chords or arpeggiated chords.\nThe rhythm generator will be used in both cases "
        "for the left hand."},
    {"7th", "7th note placement", 0, 1, -2, kOptionFlags, kDisplayFlags, kChoiceKind,
        "7th note placement (if the chord includes the note, otherwise this is ignored)."},
    {"7thdrop", "7th note drop by one octavee", 0, 1, 1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Drop the 7th note by one octave."},
    {"9th", "9th note placement", 0, 1, -1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "9th note placement (if the chord includes the note, otherwise this is ignored)."},
    {"9thdrop", "9th note drop by one octavee", 0, 1, 1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Drop the 9th note by one octave."},
    {"11th", "11th note placement", 0, 1, -1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "11th note placement (if the chord includes the note, otherwise this is ignored)."},
    {"11thdrop", "11th note drop by one octavee", 0, 1, 1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Drop the 11th note by one octave."},
    {"13th", "13th note placement", 0, 1, -1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "13th note placement (if the chord includes the note, otherwise this is ignored)."},
    {"13thdrop", "13th note drop by one octavee", 0, 1, 1, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Drop the 13th note by one octave."},
    {"bass", "Bass Pattern", 0, 1, -10, kOptionFlags, kDisplayFlags, kChoiceKind, "Specify Bass Pattern."},
    {"bassvelo", "Bass Velocity", 0, 127, 90, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Specify Bass Velocity from 0 to 127 (max)."},
    {"humanstart", "Humanize Note Start Times", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Humanize Note Start Times."},
    {"humanstart2", "Humanize Note Start Times For Simultaneous Notes", 0, 1, 0, kOptionFlags, kDisplayFlags,
        kChoiceKind, "Humanize Simultaneous Note Start Times."},
    {"humanlength", "Humanize Note Length", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Humanize Note Lengths."},
    {"humanvelo", "Humanize Note Velocities", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Humanize Note Velocities."},
    {"rootless", "Rootless", 0, 1, 0, kOptionFlags, kDisplayFlags, kChoiceKind,
        "Omit the root note.\nIgnored for patterns without the root note, e.g. 3-5-7"},
}};

// The arpeggio patterns of modes 1 to 29: voicing positions, repeated.
constexpr std::array<std::array<int8, 5>, 29> kArpeggios{{
    {0, 1, 2, -1}, {0, 2, 1, -1}, {1, 0, 2, -1}, {1, 2, 0, -1}, {2, 0, 1, -1}, {2, 1, 0, -1},
    {0, 1, 2, 1, -1}, {0, 2, 1, 2, -1}, {1, 0, 2, 0, -1}, {1, 2, 0, 2, -1}, {2, 0, 1, 0, -1},
    {2, 1, 0, 1, -1}, {1, 0, 2, 1, 0}, {0, 1, 2, 3, -1}, {0, 2, 1, 3, -1}, {3, 2, 1, 0, -1},
    {3, 1, 2, 0, -1}, {1, 2, 3, -1}, {1, 3, 2, -1}, {2, 1, 3, -1}, {2, 3, 1, -1}, {3, 1, 2, -1},
    {3, 2, 1, -1}, {1, 2, 3, 2, -1}, {1, 3, 2, 3, -1}, {2, 1, 3, 1, -1}, {2, 3, 1, 3, -1},
    {3, 1, 2, 1, -1}, {3, 2, 1, 2, -1},
}};

// A chord note by index (0 root, 1 third, 2 fifth, 3 seventh and so on) and the octave it is
// shifted by.
struct Voice {
    uint32 flags = kVoiceFlags;
    int8 noteIndex = 0;
    int8 octave = 0;
};

// The order carries meaning: the chord note index of an extension is 3 plus its number, and its
// option slots lie 2 times its number after those of the 7th.
enum Extension : int32 { kSeventh, kNinth, kEleventh, kThirteenth, kExtensionCount };

// The option values read once for a whole run, so every note of the phrase follows the same
// settings.
struct Options {
    int32 word = 0;
    int32 position = 0;
    int32 mode = 0;
    std::array<int32, kExtensionCount> placement{};
    std::array<Voice, kExtensionCount> extensions{};
    int32 bass = 0;
    uint8 bassVelocity = 0;
    bool rootless = false;
};

Options readOptions(PhraseController& controller, int32 tick)
{
    Options options;
    options.word = ReadOptionInt(controller, kPatternSlot, tick);
    // A pattern word that was not set up counts as both hands. It is also written back, so the
    // option itself holds the usable word from then on.
    if ((options.word & kNotSetUp) != 0) {
        options.word = kBothHands;
        controller.SetParamValue(kPatternSlot, float(kBothHands));
    }
    options.position = ReadOptionInt(controller, kPositionSlot, tick);
    options.mode = ReadOptionInt(controller, kModeSlot, tick);
    for (int32 i = 0; i < kExtensionCount; i++) {
        // For the 9th, i is 1, which reads slot 5 for the placement and slot 6 for the drop.
        options.placement[i] = ReadOptionInt(controller, kSeventhSlot + 2 * i, tick);
        const bool drop = ReadOptionInt(controller, kSeventhDropSlot + 2 * i, tick) != 0;
        // Gives note indices 3, 4, 5 and 6 for the 7th, 9th, 11th and 13th, one octave down when
        // dropped.
        options.extensions[i] = Voice{kVoiceFlags, int8(3 + i), int8(drop ? -1 : 0)};
    }
    options.bass = ReadOptionInt(controller, kBassSlot, tick);
    // A velocity, never an accent code.
    options.bassVelocity = uint8(std::clamp(ReadOptionInt(controller, kBassVelocitySlot, tick), 0, 127));
    // The flag is on from 1 upwards, so zero and negative values leave the root in.
    options.rootless = ReadOptionInt(controller, kRootlessSlot, tick) >= 1;
    return options;
}

// The four voices of the right hand, as note index and octave.
TArray<Voice> buildVoicing(int32 mode, int32 position, bool rootless)
{
    // Moves every index up by one: root, 3rd, 5th become 3rd, 5th, 7th. The rows for modes from 18
    // on do not use it, since their patterns never play voice 0, where the root sits.
    const int8 r = rootless ? 1 : 0;
    using Row = std::array<std::array<int8, 2>, 4>;
    Row row;
    // Chords and the arpeggios up to mode 13 use voices 0 to 2 only, so the inversion turns three
    // notes and the fourth stays last. Position 1 gives 3rd and 5th at octave -1 and the root at
    // octave 0.
    if (mode < 14) {
        switch (position) {
        case 0: row = {{{r, -1}, {int8(r + 1), -1}, {int8(r + 2), -1}, {int8(r + 3), -1}}}; break;
        case 1: row = {{{int8(r + 1), -1}, {int8(r + 2), -1}, {r, 0}, {int8(r + 3), -1}}}; break;
        case 2: row = {{{int8(r + 2), -1}, {r, 0}, {int8(r + 1), 0}, {int8(r + 3), -1}}}; break;
        // Position 3, and any value outside 0 to 2, is the root position again, an octave higher
        // than position 0.
        default: row = {{{r, 0}, {int8(r + 1), 0}, {int8(r + 2), 0}, {int8(r + 3), 0}}}; break;
        }
    } else if (mode < 18) {
        // The patterns of modes 14 to 17 play all four voices, so the 7th takes part in the
        // inversion: position 1 gives 3rd, 5th, 7th and then the root an octave up.
        switch (position) {
        case 0: row = {{{r, -1}, {int8(r + 1), -1}, {int8(r + 2), -1}, {int8(r + 3), -1}}}; break;
        case 1: row = {{{int8(r + 1), -1}, {int8(r + 2), -1}, {int8(r + 3), -1}, {r, 0}}}; break;
        case 2: row = {{{int8(r + 2), -1}, {int8(r + 3), -1}, {r, 0}, {int8(r + 1), 0}}}; break;
        default: row = {{{r, 0}, {int8(r + 1), 0}, {int8(r + 2), 0}, {int8(r + 3), 0}}}; break;
        }
    } else {
        // The root stays at voice 0 in every position and only the other three are turned, because
        // the patterns of modes 18 to 29 run over voices 1 to 3.
        switch (position) {
        case 0: row = {{{0, -1}, {1, -1}, {2, -1}, {3, -1}}}; break;
        case 1: row = {{{0, -1}, {2, -1}, {3, -1}, {1, 0}}}; break;
        case 2: row = {{{0, -1}, {3, -1}, {1, 0}, {2, 0}}}; break;
        default: row = {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}; break;
        }
    }
    TArray<Voice> voicing;
    // The order of the row has to be kept, as the arpeggio patterns address voices by their place
    // in it.
    for (const auto& [index, octave] : row)
        voicing.Add(Voice{kVoiceFlags, index, octave});
    return voicing;
}

// The rhythm event's timing and level with the voice's note.
PhraseNoteEvent voiceEvent(const PhraseNoteEvent& rhythm, const Voice& voice)
{
    // Built from a fresh event and not from a copy, so nothing of the rhythm event but its timing
    // and level reaches the note.
    PhraseNoteEvent event;
    event.start = rhythm.start;
    event.offset = rhythm.offset;
    event.length = rhythm.length;
    event.level = rhythm.level;
    event.expr = 1.0f;
    event.flags = voice.flags;
    event.note_index = voice.noteIndex;
    event.oct = voice.octave;
    return event;
}

// With rootless, the voicing's 7th is the 7th voice (which carries its own drop).
const Voice& rootlessVoice(const Voice& voice, const Options& options)
{
    // The result refers to one of the two arguments, so both must outlive its use.
    return options.rootless && voice.noteIndex == 3 ? options.extensions[kSeventh] : voice;
}

// Sounds the whole voicing on every rhythm event: seven notes, or six with rootless. The
// placements of the extensions play no part here; notes the chord lacks are left to the voice
// flags.
void playChords(const Options& options, const TArray<Voice>& voicing, const PhraseNoteList& rhythm,
    TArray<PhraseNoteEvent>& out)
{
    for (const PhraseNoteEvent& beat : rhythm.events) {
        for (int32 i = 0; i < 3; i++)
            out += voiceEvent(beat, rootlessVoice(voicing[i], options));
        // With rootless the third voice of the voicing is already the 7th, so adding it here would
        // double it.
        if (!options.rootless)
            out += voiceEvent(beat, options.extensions[kSeventh]);
        for (int32 e = kNinth; e < kExtensionCount; e++)
            out += voiceEvent(beat, options.extensions[e]);
    }
}

// The pattern of a mode; modes outside 1..29 play the first.
const std::array<int8, 5>& arpeggioOf(int32 mode)
{
    // Mode 1 is entry 0 and mode 29 entry 28. The fallback matters for negative modes as well,
    // which also end up in playArpeggio.
    return mode >= 1 && mode <= int32(kArpeggios.size()) ? kArpeggios[mode - 1] : kArpeggios[0];
}

// Plays one voice per rhythm event and adds the extensions in two ways, by the note they follow
// and by counting events. The second pass appends after all arpeggio notes, so the result still
// needs sorting.
void playArpeggio(const Options& options, const TArray<Voice>& voicing, const PhraseNoteList& rhythm,
    TArray<PhraseNoteEvent>& out)
{
    const std::array<int8, 5>& pattern = arpeggioOf(options.mode);
    // The pattern ends at its first -1. The five-note pattern of mode 13 has none, so the search
    // runs to the end and gives 5. No pattern starts with -1, so the length is never 0 in the
    // modulo below.
    const size_t patternLength = size_t(std::find(pattern.begin(), pattern.end(), int8(-1)) - pattern.begin());
    size_t step = 0;
    for (const PhraseNoteEvent& beat : rhythm.events) {
        out += voiceEvent(beat, rootlessVoice(voicing[pattern[step]], options));
        // The pattern runs on over the whole phrase and does not restart at bar lines.
        step = (step + 1) % patternLength;
        // A negative placement follows the root (-1), the 3rd (-2) or the 5th (-3).
        for (int32 e = options.rootless ? kNinth : kSeventh; e < kExtensionCount; e++) {
            const int32 placement = options.placement[e];
            // A 3rd has index 1, and -(1 + 1) is -2, so an extension placed at -2 joins it at the
            // same start.
            if (placement < 0 && placement == -(out[out.Count() - 1].note_index + 1))
                out += voiceEvent(beat, options.extensions[e]);
        }
    }
    // A positive placement P sounds on rhythm events 0, P, 2P ...
    for (int32 e = kSeventh; e < kExtensionCount; e++) {
        const int32 every = options.placement[e];
        // A placement of 0 matches neither rule, which leaves the extension silent in arpeggio
        // modes.
        if (every <= 0)
            continue;
        for (int32 i = 0; i < rhythm.events.Count(); i++) {
            // A placement of 3 over seven rhythm events sounds on events 0, 3 and 6.
            if (i % every == 0)
                out += voiceEvent(rhythm.events[i], options.extensions[e]);
        }
    }
}

// Keeps the timing of the source but replaces its flags, so a copy of a deleted right-hand note is
// a sounding bass note.
PhraseNoteEvent bassCopy(const PhraseNoteEvent& source, int32 octave, uint8 velocity)
{
    PhraseNoteEvent event(source);
    event.flags = kBassNoteFlags;
    event.note_index = 0;
    event.oct = int8(octave);
    event.level = velocity;
    return event;
}

void playLeftHand(const Options& options, const PhraseNoteList& rhythm, const BassFigureFrame& frame,
    PhraseNoteList& generated)
{
    if ((options.word & kLeftHand) == 0 || options.bass == 0)
        return;
    // Patterns -1 to -4 double one chord note of the right hand: -1 the root with index 0, -4 the
    // 7th with index 3.
    if (options.bass >= -4 && options.bass <= -1) {
        // The right hand's root, 3rd, 5th or 7th events, counted even when they are deleted.
        const int32 wanted = -options.bass - 1;
        // Taken before anything is appended. The copies have note index 0, so with pattern -1 a
        // live count would find them again and the loop would not end.
        const int32 count = generated.events.Count();
        for (int32 i = 0; i < count; i++) {
            if (generated.events[i].note_index == wanted)
                generated.events += bassCopy(generated.events[i], frame.high, frame.velocity);
        }
    } else if (options.bass >= 1) {
        for (int32 i = 0; i < rhythm.events.Count(); i++) {
            // Pattern 2 puts a bass note on rhythm events 0, 2, 4 and so on; pattern 1 on every
            // event.
            if (i % options.bass == 0)
                generated.events += bassCopy(rhythm.events[i], frame.high, frame.velocity);
        }
    } else {
        // Reached for patterns below -4; those without a figure write nothing.
        WriteBassFigures(options.bass, frame, generated);
    }
}

} // namespace

// Sets up an event for the bass figures from explicit values, with the start counted from the
// beginning of the phrase and not of the bar.
void MakePatternEvent(PhraseNoteEvent& event, int32 longest, int32 start, int32 length, uint32 flags, int32 noteIndex,
    uint8 level, int32 octave, int32 semitones)
{
    event.start = start;
    // Limits only the upper end. A length of 0 or less passes through, and BarWriter relies on
    // that to drop the note.
    event.length = std::min(length, longest);
    event.offset = 0;
    event.expr = 1.0f;
    event.steps = 0;
    event.flags = flags;
    event.note_index = int8(noteIndex);
    event.level = level;
    event.oct = int8(octave);
    event.semi = int8(semitones);
}

void InitializePianoChordPatternGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Piano Chord Pattern Generator";
    controller.flags = 0x4020000;
    // Added in table order, which is what makes the Slot numbers valid.
    for (const RhythmOptionSpec& option : kOptions)
        AddRhythmOption(controller, option);
    controller.apply = ApplyPianoChordPatternGenerator;
}

void ApplyPianoChordPatternGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (controller == nullptr || instance == nullptr)
        return;
    // Declared at function level because harmony may point to it until the function returns.
    HarmonyContext defaults;
    if (harmony == nullptr) {
        defaults.SetDefaults();
        harmony = &defaults;
    }
    const Options options = readOptions(*controller, instance->GetPosition());
    BassFigureFrame frame;
    frame.velocity = options.bassVelocity;
    // Position 0 puts the bass at octaves -2 and -3, every higher position at -1 and -2.
    frame.high = options.position > 0 ? -1 : -2;
    frame.low = frame.high - 1;
    frame.barLength = harmony->TimeSignature.GetTicksPerBar();
    frame.length = instance->GetLength();

    const TArray<Voice> voicing = buildVoicing(options.mode, options.position, options.rootless);
    const PhraseNoteList& rhythm = instance->GetPhraseDef()->rhythmNotes;
    PhraseNoteList& generated = instance->GetPhraseDef()->notes;
    // Only the notes are emptied; the rhythm they are built from is a separate list of the same
    // phrase.
    generated.Reset(frame.length);
    if (options.mode == 0)
        playChords(options, voicing, rhythm, generated.events);
    else
        playArpeggio(options, voicing, rhythm, generated.events);
    const bool rightHand = (options.word & kRightHand) != 0;
    // A silent right hand is still generated and only marked, because bass patterns -1 to -4 take
    // their timing from its notes.
    if (!rightHand)
        generated.MarkDeletedInRange(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
    // Has to run between the marking and the purge: earlier, the bass would be marked as deleted
    // too; later, the right-hand notes it copies would be gone.
    playLeftHand(options, rhythm, frame, generated);
    if (!rightHand)
        generated.PurgeDeleted();
    // Chord notes, counted extensions and bass were appended in separate passes, so the time order
    // is made here.
    generated.SortEvents();
}
