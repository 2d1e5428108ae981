// Fuzzes progression rule files through the rule library's parser: the set read is written
// and read again (the second text equals the first where names and weights pass the writer
// unchanged), its tickets are prepared and progressions of eight chords are generated from a
// fixed random state, from the start rules, around its own chords and in the pattern mode.
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "core/RandomNumbers.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/progressions/ChordProgressionRuleDB.h"
#include "music/progressions/RuleFile.h"

namespace {

constexpr const char* kFilePath = "/fuzz/Fuzzed.tfCPRL";
// Beyond this many hundredths a weight read back may lose one to the float's precision.
constexpr int32 kExactHundredths = 25000;

// Text the record writer keeps as it stands: it writes quotes as apostrophes, drops trailing
// backslashes and folds the later items of a key to ASCII; names beginning with "?" are not
// written at all.
bool plainName(const char* name)
{
    if (name[0] == '?')
        return false;
    for (const char* at = name; *at != 0; ++at) {
        const uint8 byte = uint8(*at);
        if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\')
            return false;
    }
    return true;
}

bool writtenUnchanged(const ChordProgressionRule& set)
{
    for (const TObjectList<cprule*>* list : {&set.start_rules, &set.rules, &set.end_rules}) {
        for (const cprule* rule : *list) {
            const int32 hundredths = RuleWeightHundredths(rule->weight);
            if (hundredths > kExactHundredths || hundredths < -kExactHundredths)
                return false;
            for (const char* name : {rule->before2, rule->before1, rule->chord, rule->next}) {
                if (!plainName(name))
                    return false;
            }
        }
    }
    return true;
}

std::string writtenText(ChordProgressionRuleDB& library, Record2& record)
{
    RecordFile writer(nullptr, true);
    FuzzCheck(library.WriteRecord(&record, &writer) == 0);
    writer.EndRecord();
    std::string text(writer.Text(), size_t(writer.TextLength()));
    writer.DiscardText();
    return text;
}

ChordProgressionRule* parse(ChordProgressionRuleDB& library, Record2& record, const std::string& text)
{
    record.file = library.FindOrAddFile(kFilePath);
    RecordFile reader(text.c_str(), text.c_str() + text.size());
    FuzzCheck(library.ParseRecord(&record, &reader) == Database2::kRecordTaken);
    auto* set = static_cast<ChordProgressionRule*>(record.object);
    FuzzCheck(set != nullptr && set->name.Equals("Fuzzed"));
    return set;
}

void generate(ChordProgressionRule& set, const char* previous, const char* following, const char* leadIn,
    int32 pattern, bool consume)
{
    static const rnd_context kFixedState = {0x9E3779B97F4A7C15ULL, 0x2545F4914F6CDD1DULL};
    SetGlobalRandomState(&kFixedState);
    ChordProgression progression;
    const int32 status = set.GenerateProgression(&progression, 8, consume, 1.0f, 0.25f, previous, following, leadIn,
        pattern);
    FuzzCheck(status == 0 || status == -100 || status == -101 || status == -102 || status == -110);
    FuzzCheck(progression.CountChords() <= 8);
    if (status == 0 || status == -100)
        FuzzCheck(progression.CountChords() == 8);
    if (status == -101)
        FuzzCheck(progression.CountChords() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    // Held in memory: nothing is written.
    static ChordProgressionRuleDB* library = new ChordProgressionRuleDB(nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);

    Record2 record;
    ChordProgressionRule* set = parse(*library, record, text);
    const std::string first = writtenText(*library, record);
    Record2 again;
    const ChordProgressionRule* reread = parse(*library, again, first);
    if (writtenUnchanged(*set))
        FuzzCheck(writtenText(*library, again) == first);
    FuzzCheck(reread->start_rules.Count() <= set->start_rules.Count());
    FuzzCheck(reread->rules.Count() <= set->rules.Count());
    FuzzCheck(reread->end_rules.Count() <= set->end_rules.Count());
    library->FreeRecordObject(&again);

    set->PrepareTickets(0.0f);
    set->SortRules();
    const char* opening = set->start_rules.IsEmpty() ? nullptr : set->start_rules.First()->next;
    const char* closing = set->end_rules.IsEmpty() ? nullptr : set->end_rules.Last()->chord;
    const char* inner = set->rules.IsEmpty() ? nullptr : set->rules.Last()->next;
    generate(*set, nullptr, nullptr, nullptr, 0, true);
    generate(*set, inner, closing, nullptr, 0, false);
    generate(*set, nullptr, opening, inner, 0, true);
    generate(*set, nullptr, nullptr, nullptr, 4, true);
    generate(*set, nullptr, nullptr, nullptr, 13, false);
    library->FreeRecordObject(&record);
    return 0;
}
