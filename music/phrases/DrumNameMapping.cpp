// Matching recorded drum names against a drum map's presets, and moving a placed phrase's
// notes onto the matches.
#include "music/phrases/DrumNameMapping.h"

#include <algorithm>
#include <cctype>

#include "music/instruments/DrumMap.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/track/Track.h"

namespace {

// A score at or below this is no match: one shared keyword alone does not identify a drum.
constexpr int32 kLeastMatchingScore = 3;
// A generated phrase takes over a transposition only below this amount.
constexpr int32 kNoTransposition = 128;

// One rewriting rule: a word equal to the first field becomes the second, and the third, unless
// null, joins the name as a further word.
struct Abbreviation {
    const char* word;
    const char* becomes;
    const char* appended;
};

// Applied in order, each to the word the earlier ones left.
constexpr Abbreviation kAbbreviations[] = {
    {"hi", "high", nullptr},
    {"lo", "low", nullptr},
    {"sd", "snare", nullptr},
    {"hh", "hi-hat", nullptr},
    {"bd", "bass", nullptr},
    {"electric", "elec", nullptr},
    {"bd1", "bass", "1"},
    {"bd2", "bass", "2"},
    {"lo-mid", "low", "mid"},
    {"low-mid", "low", "mid"},
    {"hi-mid", "high", "mid"},
    {"chh", "closed", "hi-hat"},
    {"ohh", "open", "hi-hat"},
};

// Runs of spaces, also at either end, give no empty words.
std::vector<std::string> splitAtSpaces(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* at = text; *at != 0; ++at) {
        if (*at != ' ') {
            word += *at;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Every word normalised, words appended on the way included.
void normalizeAll(std::vector<std::string>& words)
{
    // The size is read anew on each pass because normalising may append: "chh" becomes "closed"
    // and adds "hi-hat", which gets its own turn. No appended word matches a rule itself, so the
    // loop ends.
    for (size_t i = 0; i < words.size(); ++i)
        NormalizeDrumWord(words, i);
}

bool contains(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Each word of one name against the other name: shared keywords and the word "drum" weigh
// little, other shared words much; missing ones cost.
int32 scoreWords(const DrumNameMatchState& state, const std::vector<std::string>& words,
    const std::vector<std::string>& other)
{
    int32 score = 0;
    for (const std::string& word : words) {
        const bool found = contains(other, word);
        // The keyword test comes first, so a word in both lists would weigh as a keyword.
        if (contains(state.keywords, word))
            score += found ? 3 : -2;
        else if (contains(state.drumWords, word))
            score += found ? 1 : -1;
        else
            score += found ? 10 : -5;
    }
    return score;
}

DrumNameEntryList parseDrumNames(const PString& text)
{
    DrumNameEntryList entries;
    for (const PString& item : text.SplitArray(';')) {
        const TArray<PString> parts = item.SplitArray('=');
        // Pieces that do not split into exactly a name and a note are dropped.
        if (parts.Count() != 2)
            continue;
        DrumNameEntry entry;
        entry.name = parts[0];
        entry.note = int16(parts[1].ToInt32());
        entries.push_back(std::move(entry));
    }
    return entries;
}

// With several entries for one note the first one counts.
const DrumNameEntry* findEntry(const DrumNameEntryList& entries, int32 note)
{
    for (const DrumNameEntry& entry : entries) {
        if (entry.note == note)
            return &entry;
    }
    return nullptr;
}

void findTargets(DrumNameEntryList& entries, const drummap* map)
{
    // One state serves all entries, so its word lists are built once; the best score and preset
    // must be reset for each entry, or an earlier match would carry over.
    DrumNameMatchState state;
    for (DrumNameEntry& entry : entries) {
        state.bestScore = 0;
        state.bestPreset = nullptr;
        state.entry = &entry;
        if (map != nullptr) {
            for (const auto& preset : map->presets) {
                if (preset != nullptr)
                    ScoreDrumNameMatch(state, *preset);
            }
        }
        // Without a good enough preset the entry's target is left untouched.
        if (state.bestPreset != nullptr && state.bestScore > kLeastMatchingScore)
            entry.target = state.bestPreset->note;
    }
}

// A generated phrase keeps its notes and follows the drum of its first note by transposition.
void transposeGenerated(PhraseInstance& instance, const DrumNameEntryList& entries)
{
    // Only the first working note is looked up; if it has no entry, the transposition stays as it
    // was.
    const TArray<PhraseNoteEvent>& events = instance.workingNotes.events;
    if (events.IsEmpty() || events[0].note_index < 0)
        return;
    const DrumNameEntry* entry = findEntry(entries, events[0].note_index);
    if (entry == nullptr)
        return;
    // Note 60 stands for no transposition, so a target of 38 gives -22.
    const int32 amount = entry->target - 60;
    if (amount < kNoTransposition)
        instance.transposeAmount = amount;
    if (Track* track = instance.GetTrack())
        track->InvalidateAll(true);
}

void remapAbsoluteNotes(PhraseInstance& instance, const DrumNameEntryList& entries)
{
    for (PhraseNoteEvent& event : instance.def.notes.events) {
        // Notes that are not absolute, deleted ones and negative indices keep their value.
        if ((event.flags & NOTE_ABSOLUTE) == 0 || event.flags == NOTE_DELETED || event.note_index < 0)
            continue;
        // Each event is looked up once by its old note, so entries 36 to 38 and 38 to 40 do not
        // chain: a 36 ends at 38.
        if (const DrumNameEntry* entry = findEntry(entries, event.note_index))
            event.note_index = int8(uint8(entry->target & 0xFF));
    }
}

} // namespace

DrumNameMatchState::DrumNameMatchState()
    : drumWords {"drum"},
      keywords {"open", "close", "closed", "mute", "low", "mid", "high", "short", "long", "pedal", "room", "floor",
          "elec", "808", "1", "2", "3", "4"}
{
}

// Rewrites the word at the index in lower case and puts extra words at the end, so the indices of
// the other words stay valid for a caller that is looping.
void NormalizeDrumWord(std::vector<std::string>& words, size_t index)
{
    std::string word = words[index];
    // The unsigned parameter matters: tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<std::string> appended;
    for (const Abbreviation& abbreviation : kAbbreviations) {
        // The rules compare with the word as rewritten so far, so their order in the table counts.
        if (word != abbreviation.word)
            continue;
        word = abbreviation.becomes;
        if (abbreviation.appended != nullptr)
            appended.emplace_back(abbreviation.appended);
    }
    words[index] = word;
    words.insert(words.end(), appended.begin(), appended.end());
}

void ScoreDrumNameMatch(DrumNameMatchState& state, const drumpreset& preset)
{
    if (state.entry == nullptr)
        return;
    std::vector<std::string> presetWords = splitAtSpaces(preset.name);
    std::vector<std::string> entryWords = splitAtSpaces(state.entry->name.String());
    normalizeAll(entryWords);
    normalizeAll(presetWords);
    // Scored from both sides, so a shared word counts twice and an extra word on either side
    // costs. "BD1" against "Bass Drum" gives 10 - 1 for bass and drum, plus 10 - 2 for bass and 1,
    // in total 17.
    const int32 score = scoreWords(state, presetWords, entryWords) + scoreWords(state, entryWords, presetWords);
    // Strict, so the earlier preset wins a tie, and with the score starting at 0 a preset needs a
    // positive one.
    if (score > state.bestScore) {
        state.bestScore = score;
        state.bestPreset = &preset;
    }
}

void GuessDrumMapping(PhraseInstance* instance, drummap* map)
{
    if (instance == nullptr || instance->drumNames.IsEmpty())
        return;
    DrumNameEntryList entries = parseDrumNames(instance->drumNames);
    findTargets(entries, map);
    // A generator without working notes has no first note to follow and takes the other path.
    if (instance->def.IsGenerator() && !instance->workingNotes.events.IsEmpty())
        transposeGenerated(*instance, entries);
    else
        remapAbsoluteNotes(*instance, entries);
    // Clearing the names makes the mapping happen once: a second call returns early instead of
    // moving the already moved notes again.
    instance->drumNames = PString();
}

// Writes the text that GuessDrumMapping later parses. Each played note is looked up at most once,
// in ascending order, however often it sounds.
void PhraseInstance::RecordDrumNames(drummap* map)
{
    drumNames = PString();
    if (map == nullptr)
        return;
    bool played[128] = {};
    for (const PhraseNoteEvent& event : workingNotes.events) {
        // As an unsigned value a negative note becomes large, so one comparison rejects both ends
        // of the range.
        const uint16 note = uint16(event.note_rendered);
        if (note < 128)
            played[note] = true;
    }
    const int32 presetCount = int32(map->presets.size());
    for (int32 note = 0; note < 128; ++note) {
        if (!played[note])
            continue;
        const int32 slot = map->IndexOfNote(note);
        // Played notes without a preset are left out of the text, so they get no entry when it is
        // parsed.
        if (slot < 0 || slot >= presetCount || map->presets[size_t(slot)] == nullptr)
            continue;
        const drumpreset& preset = *map->presets[size_t(slot)];
        // The number is the preset's own note, giving for example "Snare=38;".
        drumNames.AppendString(PString::Format("%s=%d;", preset.name, int32(preset.note)));
    }
}
