// The keyword table of preset names. Order decides: the search stops at the first keyword
// found, so "violins" comes before "violin", "contrabass" before "bass", and the reed's
// "horn" is never reached behind the brass one.
#include "audio/midi/ClassifyPresetName.h"

#include <iterator>
#include <string>

namespace {

// Sorts preset names into instrument categories by plain substring search. ClassifyPresetName
// lowers the name's case, walks the keyword table from the top and returns the values of the first
// row whose text occurs anywhere in the name. Only when no row matches does isElectricPiano look
// for a separate "ep", and a name that fails there too gets a default PresetNameClass.
struct Keyword {
    // Must be in lower case, since only the name is converted. Many are stems, so "glocken" also
    // finds "Glockenspiel".
    const char* text;
    const char* category;
    // Handed to the caller unchanged; nothing here interprets the number.
    int32 function;
    // Not 0 only in three guitar rows: 2 for "overdrive" and "distort", 1 for "guitar".
    int32 chord;
};

constexpr const char* kPiano = "Piano";
constexpr const char* kChromatic = "Chromatic Percussion";
constexpr const char* kOrgan = "Organ";
constexpr const char* kGuitar = "Guitar";
constexpr const char* kStrings = "Strings";
constexpr const char* kEnsemble = "Ensemble";
constexpr const char* kBrass = "Brass";
constexpr const char* kReed = "Reed";
constexpr const char* kPipe = "Pipe";
constexpr const char* kPercussive = "Percussive";
constexpr const char* kEffects = "Sound Effects";

// A row's place matters as much as its text. "Bass Drum" is percussive because "drum" stands far
// above "bass", "Orchestra Hit" gets function 32 because "hit" stands above "orchestr", and
// "Distortion Guitar" gets chord 2 because "distort" stands above "guitar". A new keyword that
// contains an existing one has to go above it, or it is never reached.
constexpr Keyword kKeywords[] = {
    {"piano", kPiano, 19, 0}, {"rhode", kPiano, 19, 0}, {"clavi", kPiano, 19, 0},
    {"celesta", kChromatic, 19, 0}, {"glocken", kChromatic, 19, 0}, {"box", kChromatic, 19, 0},
    {"vibraph", kChromatic, 19, 0}, {"xyloph", kChromatic, 19, 0}, {"marimba", kChromatic, 19, 0},
    {"tubular", kChromatic, 19, 0}, {"dulcimer", kChromatic, 19, 0}, {"clave", kChromatic, 19, 0},
    {"organ", kOrgan, 19, 0}, {"hammond", kOrgan, 19, 0}, {"accordion", kOrgan, 19, 0},
    {"harmonica", kOrgan, 19, 0},
    {"overdrive", kGuitar, 19, 2}, {"distort", kGuitar, 19, 2}, {"guitar", kGuitar, 19, 1},
    {"violins", kStrings, 19, 0}, {"violin", kStrings, 17, 0}, {"violas", kStrings, 19, 0},
    {"viola", kStrings, 17, 0}, {"celli", kStrings, 19, 0}, {"cello", kStrings, 17, 0},
    {"marcato", kStrings, 19, 0}, {"arco", kStrings, 19, 0}, {"contrabass", kStrings, 17, 0},
    {"harp", kStrings, 19, 0},
    {"timpani", kEnsemble, 8, 0}, {"ensemble", kEnsemble, 2, 0}, {"ooh", kEnsemble, 19, 0},
    {"choir", kEnsemble, 2, 0}, {"aah", kEnsemble, 19, 0}, {"voice", kEnsemble, 19, 0},
    {"hit", kEnsemble, 32, 0}, {"orchestr", kEnsemble, 2, 0}, {"pizz", kEnsemble, 2, 0},
    {"quartet", kEnsemble, 19, 0},
    {"brass", kBrass, 19, 0}, {"trombone", kBrass, 19, 0}, {"tuba", kBrass, 17, 0},
    {"horns", kBrass, 19, 0}, {"horn", kBrass, 19, 0}, {"trumpets", kBrass, 19, 0},
    {"trumpet", kBrass, 17, 0},
    {"sax", kReed, 1, 0}, {"oboe", kReed, 1, 0}, {"horn", kReed, 3, 0}, {"bassoon", kReed, 1, 0},
    {"clarinet", kReed, 1, 0},
    {"piccolo", kPipe, 1, 0}, {"flute", kPipe, 1, 0}, {"recorder", kPipe, 1, 0}, {"blow", kPipe, 1, 0},
    {"ocarina", kPipe, 1, 0}, {"shakuh", kPipe, 1, 0}, {"whistle", kPipe, 1, 0},
    {"bell", kPercussive, 33, 0},
    {"drum", kPercussive, 8, 0}, {"agogo", kPercussive, 8, 0}, {"woodbloc", kPercussive, 8, 0},
    {"cymbal", kPercussive, 8, 0}, {"blocks", kPercussive, 8, 0}, {"snare", kPercussive, 8, 0},
    {"rim", kPercussive, 8, 0}, {"kick", kPercussive, 8, 0}, {"tom", kPercussive, 8, 0},
    {"cabasa", kPercussive, 8, 0}, {"bongo", kPercussive, 8, 0}, {"timbale", kPercussive, 8, 0},
    {"wood bloc", kPercussive, 8, 0}, {"guiro", kPercussive, 8, 0}, {"conga", kPercussive, 8, 0},
    {"cuica", kPercussive, 8, 0}, {"maracas", kPercussive, 8, 0}, {"triangle", kPercussive, 8, 0},
    {"hi-hat", kPercussive, 8, 0}, {"hihat", kPercussive, 8, 0}, {"stick", kPercussive, 8, 0},
    {"tambourin", kPercussive, 8, 0},
    {"telepho", kEffects, 32, 0}, {"noise", kEffects, 32, 0}, {"breath", kEffects, 32, 0},
    {"explosi", kEffects, 32, 0}, {"seashore", kEffects, 32, 0}, {"bird", kEffects, 32, 0},
    {"tweet", kEffects, 32, 0}, {"helicopter", kEffects, 32, 0}, {"applaus", kEffects, 32, 0},
    {"gunshot", kEffects, 32, 0}, {"horror", kEffects, 32, 0}, {"wah", kEffects, 32, 0},
    {"gun", kEffects, 32, 0}, {"atmos", kEffects, 32, 0}, {"clap", kEffects, 32, 0},
    {"crash", kEffects, 32, 0}, {"crowd", kEffects, 32, 0}, {"scratch", kEffects, 32, 0},
    {"sci-fi", kEffects, 32, 0}, {"scifi", kEffects, 32, 0},
    {"bass", kGuitar, 4, 0}, {"fretless", kGuitar, 4, 0},
    {"lead", "Synth Lead", 17, 0},
    {"pad", "Synth Pad", 2, 0}, {"crystal", "Synth Pad", 2, 0}, {"dream", "Synth Pad", 3, 0},
    {"fx", kEffects, 32, 0},
    {"string", kEnsemble, 2, 0},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(std::size(kKeywords) == 109);

std::string lowerCased(const char* name)
{
    std::string text(name);
    for (char& byte : text) {
        // Only the letters A to Z change; bytes of accented or multi-byte characters pass through
        // whatever the locale.
        if (byte >= 'A' && byte <= 'Z')
            byte = char(byte - 'A' + 'a');
    }
    return text;
}

// "ep" standing alone where it first occurs: "EP 1", "Warm EP", not "Deep EP".
bool isElectricPiano(const std::string& name)
{
    // Only the first "ep" is examined; it must open the name or follow a space, and a later one is
    // not tried.
    const size_t at = name.find("ep");
    if (at == std::string::npos || (at > 0 && name[at - 1] != ' '))
        return false;
    // When "ep" ends the name, this reads the string's terminating zero, which passes, as do a
    // space and control characters; "EP-1" fails. The casts keep bytes from 0x80 up from counting
    // as negative and passing.
    return uint8(name.c_str()[at + 2]) < uint8('!');
}

} // namespace

PresetNameClass ClassifyPresetName(const char* name)
{
    // The null test is needed because a std::string must not be built from a null pointer.
    const std::string text = lowerCased(name != nullptr ? name : "");
    for (const Keyword& keyword : kKeywords) {
        if (text.find(keyword.text) != std::string::npos)
            return {keyword.category, keyword.function, keyword.chord};
    }
    // Comes after the table so that any keyword wins: "EP Strings" is found by "string" and
    // becomes Ensemble, while "Warm EP" gets here and becomes Piano.
    if (isElectricPiano(text))
        return {kPiano, 19, 0};
    return {};
}
