// Fuzzes scale-library text through the scale library's record parser: the text is loaded as
// a library, each scale read stays within what a scale holds and is written back and read
// again the same, and the searches and harmony of the first scales run on it.
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "core/TArray.h"
#include "music/chords/ScaleDB.h"
#include "music/databases/RecordFile.h"

namespace {

// The searches try every scale on twelve roots: the first ones are enough to reach each path.
constexpr int32 kSearchedScales = 32;

bool sameNotes(const Scale& a, const Scale& b)
{
    if (a.CountNotes() != b.CountNotes() || a.CountNameAccordingTo() != b.CountNameAccordingTo()
        || a.CountNoChordBase() != b.CountNoChordBase())
        return false;
    for (int32 i = 0; i < a.CountNotes(); ++i) {
        if (a.NoteAt(i) != b.NoteAt(i))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScaleDB library(nullptr);
    library.LoadInternalFile(text.c_str(), nullptr, ScaleDB::kLoadOptions);
    for (int32 i = 0; i < library.CountScales(); ++i) {
        const Scale* scale = library.GetScaleAt(i);
        FuzzCheck(scale != nullptr && scale->CountNotes() >= 1 && scale->CountNotes() <= Scale::kMaxNotes);
        FuzzCheck(scale->CountNameAccordingTo() <= Scale::kMaxNotes && scale->CountNoChordBase() <= Scale::kMaxNoChordBase);
        RecordFile writer(nullptr, true);
        FuzzCheck(library.WriteRecord(library.GetRecord(i), &writer) == 0);
        writer.EndRecord();
        const std::string line(writer.Text(), size_t(writer.TextLength()));
        writer.DiscardText();
        RecordFile reader(line.c_str(), line.c_str() + line.size());
        Record2 again;
        FuzzCheck(library.ParseRecord(&again, &reader) == Database2::kRecordTaken);
        FuzzCheck(sameNotes(*static_cast<const Scale*>(again.object), *scale));
        library.FreeRecordObject(&again);
    }
    SetScaleDB(&library);
    int64 weights[12] = {};
    for (size_t i = 0; i < size && i < 12; ++i)
        weights[i] = data[i];
    const BasicChord triad("tmp");
    for (int32 i = 0; i < library.CountScales() && i < kSearchedScales; ++i) {
        Scale scale(*library.GetScaleAt(i));
        TArray<BasicChord> chords;
        scale.GetDegreeChordsWithBorrowed(chords);
        FuzzCheck(chords.Count() <= scale.CountNotes());
        uint8 triads[Scale::kMaxNotes];
        scale.GetDegreeTriads(triads);
        BasicChord tonic;
        scale.GetTonicChord(tonic);
        scale.FromChord(&triad);
    }
    if (library.CountScales() <= kSearchedScales) {
        Scale guess;
        library.GuessScaleFromWeights(weights, &guess, 0xFF, nullptr);
        TObjectList<Scale*> scales;
        library.CollectScalesByWeights(weights, scales, 0xFF, nullptr);
        library.FindScalesForChord(&triad, scales, false, true);
    }
    SetScaleDB(nullptr);
    return 0;
}
