// Fuzzes melody harmonisation: melodies decoded from bytes (notes, position and length, time
// signature, sectioning mode, method, options, variation, sevenths, voicing, scale root and
// kind) are cut into sections and harmonised by either harmoniser. Every run ends, the
// sections stay in start order without overlapping, and their notes lie within 0..127. Then
// the same melody is harmonised into a small song, into a chord line of a decoded length or
// placed over the song's line: every chord fragment keeps a positive length, and a chord line
// is filled to its length exactly.
#include "FuzzBytes.h"
#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "core/RandomNumbers.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Harmonize.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/SongHarmonize.h"

namespace {

// Enough notes and bars to reach every path while one input stays quick.
constexpr int32 kMostNotes = 64;
constexpr int32 kMostLength = 32 * 1024;

const char* const kScaleNames[] = {"Major", "Minor", "Chromatic"};

// The song's settings follow the section ones in the input; an input that ends before them
// places chords by the rules over a song in 4/4.
void harmoniseIntoSong(FuzzBytes& bytes, PhraseInstance& melody, const Scale& scale, int32 mode, int32 options,
    int32 variation, int32 sevenths, int32 voicing)
{
    Signature signature;
    signature.numerator = bytes.Next<int8>();
    signature.denominator = bytes.Next<int8>();
    const int32 method = bytes.Next<uint8>() % 4;
    const int32 chordLineLength = bytes.Next<uint16>() % kMostLength;

    Song song;
    auto* part = new SongFragment;
    part->timeSignature = signature;
    song.GetRootFragment()->AddChild(part);
    auto* line = new SongFragment;
    part->AddChild(line);
    auto* chord = new SongFragment;
    chord->chord.SetTriad(2, true);
    chord->tempo = -1.0f;
    chord->length = 1024 + bytes.Next<uint16>() % (2 * kMostLength);
    line->AddChild(chord);
    SongFragment* chordLine = nullptr;
    if (chordLineLength > 0) {
        chordLine = new SongFragment;
        chordLine->length = chordLineLength;
        part->AddChild(chordLine);
    }
    song.MarkTreeChanged();
    song.UpdateTree();

    PString report;
    HarmonizeMelodyIntoSong(&song, method, &scale, PString(), &melody, options, mode, voicing, variation, sevenths,
        0, chordLine, report);
    song.MarkTreeChanged();
    song.UpdateTree();
    for (int32 l = 0; l < part->CountChildren(); ++l) {
        const SongFragment* each = part->ChildAt(l);
        int64 sum = 0;
        for (int32 c = 0; c < each->CountChildren(); ++c) {
            FuzzCheck(each->ChildAt(c)->length > 0);
            sum += each->ChildAt(c)->length;
        }
        if (each == chordLine)
            FuzzCheck(sum == chordLineLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    FuzzBytes bytes(data, size);
    Signature signature;
    signature.numerator = bytes.Next<int8>();
    signature.denominator = bytes.Next<int8>();
    const int32 mode = bytes.Next<uint8>() % 5;
    const int32 method = bytes.Next<uint8>() & 1;
    const int32 options = bytes.Next<uint16>();
    const int32 variation = bytes.Next<uint8>() % 9;
    const int32 sevenths = bytes.Next<uint8>() % 9;
    const int32 voicing = bytes.Next<uint8>() % 6;
    Scale scale(kScaleNames[bytes.Next<uint8>() % 3], 0, nullptr);
    scale.SetRoot(bytes.Next<uint8>() % 12);
    const int32 position = bytes.Next<uint16>();
    const int32 length = bytes.Next<uint16>() % kMostLength;
    const int32 start = bytes.Next<int16>();

    PhraseInstance melody(nullptr);
    melody.SetPosition(position);
    melody.SetLength(length);
    const int32 count = bytes.Next<uint8>() % (kMostNotes + 1);
    for (int32 i = 0; i < count && !bytes.AtEnd(); ++i) {
        const int32 noteStart = bytes.Next<int16>();
        const int32 noteLength = bytes.Next<uint16>() % 4096;
        PhraseNoteEvent event(noteStart, noteLength, 60, 100);
        event.note_rendered = bytes.Next<int16>();
        melody.workingNotes.AddEvent(event);
    }

    TList<note_section_harm*> sections;
    SplitMelodyIntoSections(&melody, sections, signature, start);
    PrepareHarmonySections(sections, mode, scale, signature);
    rnd_context random{bytes.Next<uint64>(), bytes.Next<uint64>() | 1};
    PString report;
    if (method == 0)
        HarmonizeMelodyByRules(scale, sections, &random, options, variation, sevenths, voicing, report);
    else
        HarmonizeMelodyAdaptive(scale, sections, &random, options, variation, sevenths, voicing, report);
    for (int32 i = 0; i < sections.Count(); ++i) {
        const note_section_harm* section = sections.ItemAt(i);
        FuzzCheck(section->length > 0);
        if (i > 0) {
            const note_section_harm* previous = sections.ItemAt(i - 1);
            FuzzCheck(int64(previous->start) + previous->length <= section->start);
        }
        for (const harm_note* note : section->notes)
            FuzzCheck(note->pitch >= 0 && note->pitch <= 127);
    }
    DeleteHarmonySections(sections);
    harmoniseIntoSong(bytes, melody, scale, mode, options, variation, sevenths, voicing);
    return 0;
}
