// Fuzzes the generator bodies: the bytes choose a generator, its option values, a seed (for the
// strum pattern also its stored steps and string mask, for fingerpicking its two texts), a
// length of up to 65,536 ticks, the phrase's rhythm events and a time signature (or no harmony
// context); for the generators that read a note selection, its text and the chord in force (the
// Markov generator learns from the rhythm first). Every run ends with its events inside their
// list: none of negative length, each starting within the list (a last note may sound past its
// end: the phrase cuts its rhythm to its length). The generators with a note-list form run that
// too. Containers and percussion generators get phrase lists and tracks from the bytes, nested
// up to twelve levels deep; the rhythm mapper maps the phrase's rhythm onto a stored copy of it.
// Follow Track runs on a song of two tracks, the other one's phrases from the bytes, and names
// either track or none.
#include <algorithm>
#include <memory>
#include <string>

#include "FuzzBytes.h"
#include "FuzzController.h"
#include "FuzzCheck.h"
#include "music/chords/BasicChord.h"
#include "music/generators/bodies/ArpeggioGenerators.h"
#include "music/generators/bodies/ChordBassGenerators.h"
#include "music/generators/bodies/DummyGenerator.h"
#include "music/generators/bodies/Fingerpicking.h"
#include "music/generators/bodies/FollowTrack.h"
#include "music/generators/bodies/GenericGenerator.h"
#include "music/generators/bodies/GridRhythmGenerators.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "music/generators/bodies/ModernChordPattern.h"
#include "music/generators/bodies/NoteGenerators.h"
#include "music/generators/bodies/OstinatoGenerator.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/generators/bodies/PianoChordPattern.h"
#include "music/generators/bodies/RestGenerator.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/generators/bodies/RunGenerators.h"
#include "music/generators/bodies/StrumPattern.h"
#include "music/notes/NoteList.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kLongest = 65536;
constexpr int32 kMostOptions = 12;
constexpr int32 kMostRhythmEvents = 256;

enum Generator : uint8 {
    kSubdivision,
    kModernRandomRhythm,
    kRest,
    kDummy,
    kManualEditing,
    kProbabilistic,
    kGenericRhythm,
    kSchillinger,
    kPolyrhythm,
    kPianoChordPattern,
    kStrumPattern,
    kModernChordPattern,
    kFingerpicking,
    kChordGenerator,
    kBassGenerator,
    kArpeggiator,
    kStringsStaccato,
    kOstinato,
    kDyadsRun,
    kPianoRun,
    kGenericGenerator,
    // Grid and pattern rhythms.
    kSimpleDivisions,
    kToggleDivisions,
    kRetroRhythm,
    kEuclideanRhythm,
    kSmoothRhythm,
    kModernRhythm,
    kModernRhythmPatterns,
    kModernIrregularRhythm,
    // Generators that combine phrases, and small note generators.
    kPhraseContainer,
    kRhythmMapper,
    kPhraseMorpher,
    kPercussionGenerator,
    kRandomNoteGenerator,
    kMotiveGenerator,
    kMelodyGenerator,
    kMelodyGeneratorV2,
    kRandomMelody,
    kMarkovMelody,
    // The rhythm of another track.
    kFollowTrack,
    kGeneratorCount,
};

void define(Generator which, PhraseDef& definition)
{
    PhraseController* controller = definition.generator.get();
    switch (which) {
    case kSubdivision: InitializeSubdivision(&definition); break;
    case kModernRandomRhythm: InitializeModernRandomRhythm(&definition); break;
    case kRest: InitializeRest(&definition); break;
    case kDummy: InitializeDummyGenerator(controller); break;
    case kManualEditing: InitializeManualEditing(controller, nullptr); break;
    case kProbabilistic: InitializeProbabilisticRhythm(&definition); break;
    case kGenericRhythm: InitializeGenericRhythm(&definition); break;
    case kSchillinger: InitializeSchillingersInterference(&definition); break;
    case kPolyrhythm: InitializePolyrhythm(&definition); break;
    case kPianoChordPattern: InitializePianoChordPatternGenerator(&definition); break;
    case kStrumPattern: InitializeStrumPatternGenerator(&definition); break;
    case kModernChordPattern: InitializeModernChordPatternGenerator(&definition); break;
    case kFingerpicking: InitializeFingerpickingGenerator(&definition); break;
    case kChordGenerator: InitializeChordGenerator(&definition); break;
    case kBassGenerator: InitializeBassGenerator(&definition); break;
    case kArpeggiator: InitializeArpeggiator(&definition); break;
    case kStringsStaccato: InitializeStringsStaccatoGenerator(&definition); break;
    case kOstinato: InitializeOstinatoGenerator(&definition); break;
    case kDyadsRun: InitializeDyadsRunGenerator(&definition); break;
    case kPianoRun: InitializePianoRunGenerator(&definition); break;
    case kGenericGenerator: InitializeGenericGenerator(&definition); break;
    case kSimpleDivisions: InitializeSimpleDivisions(&definition); break;
    case kToggleDivisions: InitializeToggleDivisions(&definition); break;
    case kRetroRhythm: InitializeRetroRhythm(&definition); break;
    case kEuclideanRhythm: InitializeEuclideanRhythm(&definition); break;
    case kSmoothRhythm: InitializeSmoothRhythm(&definition); break;
    case kModernRhythm: InitializeModernRhythm(&definition); break;
    case kModernRhythmPatterns: InitializeModernRhythmPatterns(&definition); break;
    case kModernIrregularRhythm: InitializeModernIrregularRhythm(&definition); break;
    case kPhraseContainer: InitializePhraseContainer(&definition); break;
    case kRhythmMapper: InitializeRhythmMapper(&definition); break;
    case kPhraseMorpher: InitializePhraseMorpher(&definition); break;
    case kPercussionGenerator: InitializePercussionGenerator(&definition); break;
    case kRandomNoteGenerator: InitializeRandomNoteGenerator(&definition); break;
    case kMotiveGenerator: InitializeMotiveGenerator(&definition); break;
    case kMelodyGenerator: InitializeMelodyGenerator(&definition); break;
    case kMelodyGeneratorV2: InitializeMelodyGeneratorV2(&definition); break;
    case kRandomMelody: InitializeRandomMelodyGenerator(&definition); break;
    case kMarkovMelody: InitializeMarkovMelodyGenerator(&definition); break;
    case kFollowTrack: InitializeFollowTrack(&definition); break;
    default: break;
    }
}

// The generators that read a note selection text or the chord in force.
bool readsSelection(Generator which)
{
    return which == kChordGenerator || which == kBassGenerator || which == kArpeggiator || which == kDyadsRun ||
           which == kPianoRun || which == kGenericGenerator || which == kMelodyGenerator ||
           which == kMelodyGeneratorV2 || which == kRandomMelody;
}

// Every note selection slot's text: up to 16 characters of the texts' alphabet.
void fuzzSelections(FuzzBytes& bytes, PhraseController& controller)
{
    static constexpr char kAlphabet[] = "#0123456789(),B+-IVXoctCDEFGAb ";
    constexpr int32 kSelectionKind = 32;
    for (PhraseControllerParam& slot : controller.params) {
        if (slot.controlKind != kSelectionKind)
            continue;
        const int32 count = bytes.Next<uint8>() % 17;
        std::string text;
        for (int32 i = 0; i < count; i++)
            text += kAlphabet[bytes.Next<uint8>() % (sizeof(kAlphabet) - 1)];
        slot.format = text.c_str();
    }
}

// A chord of up to eight notes from the bytes at the start of the harmony.
void fuzzChord(FuzzBytes& bytes, HarmonyContext& harmony)
{
    const int32 count = bytes.Next<uint8>() % 9;
    int16 notes[8] = {};
    for (int32 i = 0; i < count; i++)
        notes[i] = int16(24 + bytes.Next<uint8>() % 80);
    harmony.Clear();
    harmony.AddChord(new BasicChord("Fuzz", count, notes, 0, -1, true));
}

// `firstCycle`: events before it may start past the list's end (the rhythm patterns keep their
// whole first cycle).
void checkInside(const PhraseNoteList& list, int32 firstCycle = 0)
{
    for (const PhraseNoteEvent& event : list.events) {
        FuzzCheck(event.start >= 0 && event.length >= 0);
        FuzzCheck(list.len == 0 || event.start < list.len || event.start < firstCycle);
    }
}

constexpr int32 kDeepestNesting = 12;

// A plain phrase of up to four notes; a length of 0 stands for a bar.
PhraseDef* fuzzPlainPhrase(FuzzBytes& bytes)
{
    auto* definition = new PhraseDef;
    definition->length = bytes.Next<uint16>() % 4097;
    definition->notes.Reset(definition->length);
    const int32 count = bytes.Next<uint8>() % 5;
    for (int32 i = 0; i < count; i++) {
        const int32 start = bytes.Next<uint16>() % std::max(definition->length, 1);
        definition->notes.InsertSorted(PhraseNoteEvent(start, 1 + bytes.Next<uint8>(), bytes.Next<uint8>() % 128, 100),
            false);
    }
    return definition;
}

// The phrase list of a container: plain phrases, and last a chain of containers nested up to
// twelve deep, each as long as the outer one and playing a plain phrase and then the next.
void fuzzContainerList(FuzzBytes& bytes, PhraseController& controller, int32 length)
{
    controller.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
    const int32 plain = bytes.Next<uint8>() % 5;
    for (int32 i = 0; i < plain; i++)
        controller.phraseList->Add(fuzzPlainPhrase(bytes));
    const int32 depth = bytes.Next<uint8>() % (kDeepestNesting + 1);
    PhraseDef* nested = nullptr;
    for (int32 level = 0; level < depth; level++) {
        auto* definition = new PhraseDef;
        definition->generator = std::make_unique<PhraseController>();
        InitializePhraseContainer(definition);
        definition->flags |= PhraseDefFlags::Generator;
        definition->length = length;
        PhraseController& inner = *definition->generator;
        inner.params[3].value = 1; // in list order: a plain phrase, then the next level
        inner.params[1].random = rnd_context{uint64(level) + 1, 7};
        inner.phraseList = std::make_unique<TObjectList<PhraseDef*>>();
        inner.phraseList->Add(fuzzPlainPhrase(bytes));
        if (nested != nullptr)
            inner.phraseList->Add(nested);
        nested = definition;
    }
    if (nested != nullptr)
        controller.phraseList->Add(nested);
}

// Up to four percussion tracks, each a drum, chord or bass code with a shift on a grid rhythm;
// the first track of a level may be a percussion generator of its own, down to twelve levels.
void fuzzPercussionTracks(FuzzBytes& bytes, PhraseController& controller, int32 depth)
{
    controller.percussionTracks = std::make_unique<PhraseController::PercussionTrackList>();
    const int32 count = bytes.Next<uint8>() % 5;
    for (int32 i = 0; i < count; i++) {
        auto* track = new PhraseController::PercussionTrackInfo;
        track->note = bytes.Next<int16>();
        track->offset = bytes.Next<int16>();
        track->muted = (bytes.Next<uint8>() & 0x80) != 0;
        PhraseDef holder;
        holder.generator = std::make_unique<PhraseController>();
        const uint8 kind = bytes.Next<uint8>() % 4;
        if (kind == 3 && i == 0 && depth < kDeepestNesting) {
            InitializePercussionGenerator(&holder);
            fuzzPercussionTracks(bytes, *holder.generator, depth + 1);
        } else if (kind == 2) {
            InitializeModernRhythm(&holder);
        } else if (kind == 1) {
            InitializeEuclideanRhythm(&holder);
        } else {
            InitializeSimpleDivisions(&holder);
        }
        FuzzControllerOptions(bytes, *holder.generator, kMostOptions);
        track->generator = std::move(holder.generator);
        controller.percussionTracks->Add(track);
    }
}

constexpr int32 kOwnTrackId = 1;
constexpr int32 kOtherTrackId = 2;

// A song of one part with the phrase's track and another instrument or rhythm track holding up
// to three plain phrases where the bytes put them; the generator names one of the two tracks or
// neither.
std::unique_ptr<Song> fuzzFollowedSong(FuzzBytes& bytes, PhraseInstance& phrase, PhraseController& controller,
    int32 length)
{
    auto song = std::make_unique<Song>();
    song->AppendPart(std::max(length, 256), nullptr);
    song->UpdateTree();
    auto* own = new Track(Track::kKindInstrument, kOwnTrackId, nullptr, song.get(), false);
    song->AppendTrack(own);
    const int32 kind = (bytes.Next<uint8>() & 1) != 0 ? Track::kKindRhythm : Track::kKindInstrument;
    auto* other = new Track(kind, kOtherTrackId, nullptr, song.get(), false);
    song->AppendTrack(other);
    const int32 count = bytes.Next<uint8>() % 4;
    for (int32 i = 0; i < count; i++) {
        const std::unique_ptr<PhraseDef> definition(fuzzPlainPhrase(bytes));
        auto* placed = new PhraseInstance(definition.get());
        placed->position = int32(bytes.Next<uint16>() % (length + 1)) - 256;
        placed->track = other;
        other->phrases.Add(placed);
    }
    other->needsSort = true;
    other->InvalidateAll(false);
    phrase.track = own;
    phrase.position = int32(bytes.Next<uint16>() % (length + 1));
    controller.params[0].layoutHint = bytes.Next<uint8>() % 4;
    return song;
}

void checkInside(const NoteList& notes)
{
    for (int32 i = 0; i < notes.CountNotes(); i++) {
        const NoteList::Note& note = notes.NoteAt(i);
        FuzzCheck(note.pos >= 0 && note.pos < notes.length && note.len >= 0);
    }
}

// The arguments of a note-list form.
struct NoteListArguments {
    int32 count;
    float value;
    uint8 choices;
};

void runNoteListForm(Generator which, PhraseController& controller, int32 length, const NoteListArguments& arguments)
{
    NoteList notes(length);
    const int32 count = arguments.count;
    const float value = arguments.value;
    const uint8 choices = arguments.choices;
    if (which == kSubdivision)
        GenerateSubdivisionRhythm(&controller, notes);
    else if (which == kModernRandomRhythm)
        GenerateModernRandomRhythm(&controller, notes, count, value, (choices & 1) != 0, (choices & 2) != 0, choices >> 6);
    else if (which == kProbabilistic)
        GenerateProbabilisticRhythm(&controller, notes, 3 + (choices & 1), count, choices >> 4, value, (choices >> 1) & 7);
    else
        return;
    checkInside(notes);
}

// Stored strum steps (string code, strum flags, delay) and the string mask.
void readStrumSteps(FuzzBytes& bytes, PhraseController& controller)
{
    const int32 steps = bytes.Next<uint8>() % 17;
    for (int32 i = 0; i < steps; i++) {
        const StrumStep step{bytes.Next<uint32>(), bytes.Next<uint8>(), bytes.Next<uint8>()};
        controller.params[0].curve.AppendPointCopy(step.ToPoint());
    }
    controller.params[0].layoutHint = bytes.Next<uint8>();
}

// The note selection and the custom picking pattern: up to 23 bytes each (a zero byte read as
// a space).
void readPickingTexts(FuzzBytes& bytes, PhraseController& controller)
{
    for (int32 slot : {0, 4}) {
        std::string text(bytes.Next<uint8>() % 24, ' ');
        for (char& c : text)
            c = char(std::max<uint8>(bytes.Next<uint8>(), ' '));
        controller.params[slot].format = text.c_str();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes(data, size);
    const Generator which = Generator(bytes.Next<uint8>() % kGeneratorCount);
    // Outlives the phrase, which refers to one of its tracks without belonging to it.
    std::unique_ptr<Song> song;
    PhraseInstance phrase(nullptr);
    phrase.def.generator = std::make_unique<PhraseController>();
    define(which, phrase.def);
    PhraseController& controller = *phrase.def.generator;

    FuzzControllerOptions(bytes, controller, kMostOptions);
    if (which == kStrumPattern)
        readStrumSteps(bytes, controller);
    if (which == kFingerpicking)
        readPickingTexts(bytes, controller);
    // The piano pattern's velocity, humanize and rootless options lie past the common ones.
    for (int32 i = kMostOptions; which == kPianoChordPattern && i < controller.CountParams(); i++)
        controller.params[i].value = bytes.Next<float>();

    const int32 length = int32(bytes.Next<uint32>() % (kLongest + 1));
    const int8 bars = bytes.Next<int8>();
    // Positive: ticks; negative: up to four bars of the signature.
    controller.patternLength = bars > 0 ? int32(bars) * 512 : std::max<int32>(bars, -4);
    const uint8 numerator = bytes.Next<uint8>();
    const uint8 denominator = bytes.Next<uint8>();
    const bool withHarmony = (numerator & 0x80) == 0;
    HarmonyContext harmony;
    harmony.SetDefaults();
    harmony.TimeSignature = Signature{int8(numerator % 18), int8(denominator % 18)};
    NoteListArguments noteList;
    noteList.count = bytes.Next<int8>();
    noteList.value = bytes.Next<float>();
    noteList.choices = bytes.Next<uint8>();
    if (readsSelection(which)) {
        fuzzSelections(bytes, controller);
        fuzzChord(bytes, harmony);
    }

    if (which == kPhraseContainer)
        fuzzContainerList(bytes, controller, length);
    if (which == kPercussionGenerator)
        fuzzPercussionTracks(bytes, controller, 1);
    if (which == kFollowTrack)
        song = fuzzFollowedSong(bytes, phrase, controller, length);

    phrase.resizedLength = length;
    PhraseNoteList& rhythm = phrase.def.rhythmNotes;
    rhythm.Reset(length);
    for (int32 i = 0; i < kMostRhythmEvents && !bytes.AtEnd() && length > 0; i++) {
        const int32 start = int32(bytes.Next<uint16>() % length);
        const int32 eventLength = std::min<int32>(bytes.Next<uint16>(), length - start);
        rhythm.AddEvent(PhraseNoteEvent(start, eventLength, 60, bytes.Next<uint8>()));
    }
    if (which == kRhythmMapper)
        phrase.mapperNotes = rhythm;
    // The Markov generator first learns from the rhythm's absolute notes.
    if (which == kMarkovMelody) {
        controller.sourceDef->notes = rhythm;
        LearnMarkovWeights(&controller, 36);
    }
    controller.Apply(&phrase, withHarmony ? &harmony : nullptr);
    checkInside(phrase.def.rhythmNotes, which == kModernRhythmPatterns ? 2048 : 0);
    if (which == kFollowTrack && controller.params[0].layoutHint != kOtherTrackId)
        FuzzCheck(phrase.def.rhythmNotes.CountEvents() == 0);
    checkInside(phrase.def.notes);
    runNoteListForm(which, controller, length, noteList);
    return 0;
}
