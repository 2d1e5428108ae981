// Instrument: the General MIDI program names and families, the function names, and the
// guess of a General MIDI program from a preset's kind, program or name.
#include <string>

#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"

namespace {

// The engine's own spelling, which differs from the standard's in places.
constexpr const char* kProgramNames[128] = {"Acoustic Piano", "Bright Piano", "Electric Grand Piano",
    "Honky-tonk Piano", "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi", "Celesta", "Glockenspiel",
    "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bell", "Dulcimer", "Drawbar Organ",
    "Percussive Organ", "Rock Organ", "Church organ", "Reed organ", "Accordion", "Harmonica", "Tango Accordion",
    "Nylon Guitar", "Steel Guitar", "Jazz Guitar", "Clean Guitar", "Muted Guitar", "Overdriven Guitar",
    "Distortion Guitar", "Guitar harmonics", "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)",
    "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2", "Violin", "Viola", "Cello",
    "Double bass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani", "String Ensemble 1",
    "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Voice Aahs", "Voice Oohs", "Synth Voice",
    "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French horn", "Brass Section",
    "Synth Brass 1", "Synth Brass 2", "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe",
    "English Horn", "Bassoon", "Clarinet", "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle",
    "Shakuhachi", "Whistle", "Ocarina", "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)",
    "Lead 4 (chiff)", "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)",
    "Pad 7 (halo)", "Pad 8 (sweep)", "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)", "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell", "Agogo Bells", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal", "Guitar Fret Noise", "Breath Noise", "Seashore",
    "Bird Tweet", "Telephone Ring", "Helicopter", "Applause", "Gunshot"};

// The sixteen families of eight programs each.
constexpr const char* kFamilyNames[16] = {"Piano", "Chromatic Percussion", "Organ", "Guitar", "Bass",
    "Strings", "Ensemble", "Brass", "Reed", "Pipe", "Synth Lead", "Synth Pad", "Synth Effects", "Ethnic",
    "Percussive", "Sound Effects"};

// Each function has its own power of two, so several fit in one int32: Solo and Bass together are
// 1 + 4 = 5. The place in the table is the index GetInstrumentFunctionInfo takes, so a new entry
// in the middle would renumber those after it.
constexpr struct {
    const char* name;
    int32 bit;
} kFunctions[] = {{"Solo", 1}, {"Harmony", 2}, {"Bass", 4}, {"Percussion", 8}, {"Arpeggiated", 16},
    {"Sound FX", 32}};

// Words of a guess: the first word the text holds gives the program.
struct Choice {
    // Up to four alternative spellings; unused places are null. They must be lower case, since the
    // text is lowered before the search. A word may be only a stem: "sopran" finds "soprano" and
    // "saw" finds "sawtooth".
    const char* words[4];
    int32 program;
};

// A family word, then the kinds within it tried in order; a family without a kind found
// gives its own program.
struct Family {
    // The word that picks the family, along with the program used when none of its kinds matches.
    Choice family;
    // Up to nine kinds. Places left out of the initialiser are value-initialised, so their first
    // word is null.
    Choice kinds[9];
};

constexpr int32 kPercussion = Instrument::kPercussionProgram;

// The order of the rows matters, because the first family whose word occurs decides alone. "Bass
// Drum" meets "drum" in the first row and becomes percussion before "bass" is tried. Within a row
// the order of the kinds counts in the same way: a muted jazz guitar gives 26, since "jazz" stands
// before "muted".
constexpr Family kFamilies[] = {
    {{{"drum", "percussion", "beat", "rhythm"}, kPercussion}, {}},
    {{{"piano"}, 0}, {{{"bright"}, 1}, {{"electric"}, 4}, {{"honky"}, 3}}},
    {{{"organ"}, 16},
        {{{"drawbar"}, 16}, {{"percussive"}, 17}, {{"rock"}, 18}, {{"church"}, 19}, {{"reed"}, 20}}},
    {{{"guitar"}, 25},
        {{{"acoustic", "nylon"}, 24}, {{"steel"}, 25}, {{"jazz"}, 26}, {{"clean"}, 27}, {{"muted"}, 28},
            {{"overdrive", "overdriven"}, 29}, {{"distortion", "distorted"}, 30}, {{"harmonics"}, 31}}},
    {{{"bass"}, 32},
        {{{"acoustic", "upright"}, 32}, {{"finger", "electric"}, 33}, {{"pick"}, 34}, {{"fretless"}, 35},
            {{"slap"}, 36}, {{"synth"}, 38}}},
    {{{"string", "strings"}, 48}, {{{"tremolo"}, 44}, {{"pizzicato", "pizz"}, 45}, {{"synth"}, 50}}},
    {{{"sax"}, 65}, {{{"sopran"}, 64}, {{"alt"}, 65}, {{"tenor"}, 66}, {{"baritone"}, 67}}},
    {{{"horn"}, 69}, {{{"english"}, 69}, {{"french"}, 60}}},
    {{{"flute"}, 73}, {{{"pan"}, 75}}},
    {{{"lead"}, 80},
        {{{"square"}, 80}, {{"saw"}, 81}, {{"calliope"}, 82}, {{"chiff"}, 83}, {{"charang"}, 84}, {{"voice"}, 85},
            {{"fifths"}, 86}}},
    {{{"pad"}, 88},
        {{{"new age"}, 88}, {{"warm"}, 89}, {{"polysynth", "poly synth"}, 90}, {{"choir"}, 91}, {{"bowed"}, 92},
            {{"metallic"}, 93}, {{"halo"}, 94}, {{"sweep"}, 95}}},
    {{{"fx"}, 96},
        {{{"rain"}, 96}, {{"soundtrack"}, 97}, {{"crystal"}, 98}, {{"atmosphere"}, 99}, {{"brightness"}, 100},
            {{"goblins"}, 101}, {{"echoes"}, 102}, {{"sci-fi"}, 103}}},
    {{{"trumpet"}, 56}, {{{"muted"}, 59}}},
};

// Tried in order after the families ("harp" before "harpsichord" is meant: it gives 46).
constexpr Choice kSingleWords[] = {{{"violin"}, 40}, {{"viola"}, 41}, {{"cello"}, 42}, {{"tremolo"}, 44},
    {{"pizzicato", "pizz"}, 45}, {{"harp"}, 46}, {{"timpani"}, 47}, {{"hit"}, 55}, {{"orchestra"}, 48},
    {{"choir", "aah"}, 52}, {{"ooh"}, 53}, {{"voice"}, 54}, {{"clavi"}, 7}, {{"celesta"}, 8},
    {{"glockenspiel"}, 9}, {{"musicbox", "music box"}, 10}, {{"vibraphone", "vibes"}, 11}, {{"marimba"}, 12},
    {{"xylo"}, 13}, {{"tubular"}, 14}, {{"dulcimer"}, 15}, {{"trombone"}, 57}, {{"tuba"}, 58}, {{"brass"}, 61},
    {{"vocal"}, 53}, {{"effect"}, 96}, {{"synth"}, 81}, {{"accordion"}, 21}, {{"harmonica"}, 22}, {{"tango"}, 23},
    {{"oboe"}, 68}, {{"clarinet"}, 71}, {{"piccolo"}, 72}, {{"recorder"}, 74}, {{"blown", "bottle"}, 76},
    {{"shakuhachi"}, 77}, {{"whistle"}, 78}, {{"ocarina"}, 79}, {{"sitar"}, 104}, {{"banjo"}, 105},
    {{"shamisen"}, 106}, {{"koto"}, 107}, {{"kalimba"}, 108}, {{"bagpipe"}, 109}, {{"fiddle"}, 110},
    {{"shanai"}, 111}, {{"tinkle"}, 112}, {{"agogo"}, 113}, {{"woodblock"}, 115}, {{"taiko"}, 116}, {{"tom"}, 117},
    {{"reverse cymbal"}, 119}, {{"fret noise"}, 120}, {{"breath noise"}, 121}, {{"seashore"}, 122},
    {{"bird"}, 123}, {{"telephone"}, 124}, {{"helicopter"}, 125}, {{"applause"}, 126}, {{"gunshot"}, 127},
    {{"square"}, 80}, {{"saw"}, 81}, {{"calliope"}, 82}, {{"chiff"}, 83}, {{"charang"}, 84}, {{"fifths"}, 86},
    {{"new age"}, 88}, {{"warm"}, 89}, {{"bowed"}, 92}, {{"metallic"}, 93}, {{"halo"}, 94}, {{"sweep"}, 95},
    {{"rain"}, 96}, {{"soundtrack"}, 97}, {{"crystal"}, 98}, {{"atmosphere"}, 99}, {{"brightness"}, 100},
    {{"goblins"}, 101}, {{"echoes"}, 102}, {{"sci-fi"}, 103}};

// Plain substring search without word boundaries, so a short word also matches inside a longer
// one. Any one of the alternatives is enough.
bool holdsWord(const std::string& text, const Choice& choice)
{
    // Null places are skipped, because passing null to std::string::find is undefined.
    for (const char* word : choice.words) {
        if (word != nullptr && text.find(word) != std::string::npos)
            return true;
    }
    return false;
}

// Looks for a family first, then for a kind within it, and turns to the single words only when no
// family matches. The text must already be in lower case.
int32 guessFromWords(const std::string& text)
{
    // "slap bass" passes the rows for drums, piano, organ and guitar, stops at "bass", skips the
    // kinds up to "fretless" and answers 36 for "slap".
    for (const Family& family : kFamilies) {
        if (!holdsWord(text, family.family))
            continue;
        for (const Choice& kind : family.kinds) {
            // The test for a null first word passes over the unused places of the row; holdsWord
            // would answer false for them as well.
            if (kind.words[0] != nullptr && holdsWord(text, kind))
                return kind.program;
        }
        // The search ends here even without a kind, so later families and the single words are not
        // tried: "my organ" gives 16.
        return family.family.program;
    }
    // The order counts here too: "orchestra hit" gives 55 because "hit" stands before "orchestra",
    // which would give 48. General words such as "synth" are reached only by text that no family
    // claimed.
    for (const Choice& choice : kSingleWords) {
        if (holdsWord(text, choice))
            return choice.program;
    }
    // Text without any known word ends as program 0, the acoustic piano, so a caller can't tell a
    // failed guess from a real piano.
    return 0;
}

} // namespace

// Lets a caller list the functions by counting the index up from 0 until the answer is null. Index
// 3 gives "Percussion" and the bit 8.
const char* GetInstrumentFunctionInfo(int32 index, int32* bit)
{
    // Outside the table bit is left as it was, so it must not be read after a null answer.
    if (index < 0 || index >= int32(std::size(kFunctions)))
        return nullptr;
    // A caller that wants only the name may pass null for bit.
    if (bit != nullptr)
        *bit = kFunctions[index].bit;
    return kFunctions[index].name;
}

// Never answers null: a number outside 0..127 gives the text "No PRG".
const char* GetGeneralMIDIProgramName(int32 program)
{
    return program >= 0 && program < 128 ? kProgramNames[program] : "No PRG";
}

const char* GetGeneralMIDIFamilyName(int32 program)
{
    // A family is eight programs in a row, so the division finds it: 56, the trumpet, gives 56 / 8
    // = 7, "Brass". The range test must come first, since 128 / 8 = 16 would lie past the sixteen
    // names.
    return program >= 0 && program < 128 ? kFamilyNames[program / 8] : "";
}

// Goes from the surest source to the weakest: the program of a MIDI preset, then the bank or
// program of a soundfont preset, and last the words in the name and in extra.
int32 Instrument::GuessGeneralMIDIProgram(const char* extra) const
{
    // Channels count from 0 here, so 9 is the tenth one, which General MIDI reserves for
    // percussion. The channel pointer of a MIDI preset must be set. The cast to uint8 keeps the
    // answer within 0..255.
    if (kind == kKindMIDI)
        return *channel == 9 ? kPercussionProgram : int32(uint8(program));
    if (kind == kKindSoundfont) {
        // The bank is tested before the library is asked, so a preset in a high bank counts as
        // percussion whatever its program or name.
        if (bank >= 120)
            return kPercussionProgram;
        const InstrumentDB* library = InstrumentDB::Engine();
        // With 128 or more records from the same file, the preset's own program number is taken as
        // the General MIDI one. A smaller file, or a missing library, leaves the guess to the
        // words.
        if (library != nullptr && library->CountRecordsInSameFile(this) > 127)
            return int32(uint8(program));
    }
    // The space keeps the end of the name and the start of extra from running together into a word
    // that neither holds. A null extra counts as empty.
    std::string text = name.String();
    text += ' ';
    text += extra != nullptr ? extra : "";
    // The word tables are in lower case. Only A to Z are changed, so the bytes of other UTF-8
    // characters stay intact and the result does not depend on the locale.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return guessFromWords(text);
}
