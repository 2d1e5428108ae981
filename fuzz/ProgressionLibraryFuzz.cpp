// Fuzzes progression-library text through the library's record parser and writer: every
// progression read is written back and read again with the same chords, and its list
// columns are computed.
#include <string>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"

namespace {

constexpr const char* kColumns[] = {"progkind", "chordcount", "length", "namewithlength", "complexity", "chordlist"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallBuiltinChordTypes();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ChordProgressionDB library(nullptr);
    library.LoadInternalFile(text.c_str(), nullptr, ChordProgressionDB::kLoadOptions);
    for (int32 i = 0; i < library.CountProgressions(); ++i) {
        Record2* record = library.GetRecord(i);
        const ChordProgression* progression = library.GetProgressionAt(i);
        FuzzCheck(progression != nullptr);
        for (const char* column : kColumns) {
            PString value;
            FuzzCheck(library.GetColumnText(record, column, &value));
        }
        RecordFile writer(nullptr, true);
        FuzzCheck(library.WriteRecord(record, &writer) == 0);
        writer.EndRecord();
        const std::string line(writer.Text(), size_t(writer.TextLength()));
        writer.DiscardText();
        RecordFile reader(line.c_str(), line.c_str() + line.size());
        Record2 again;
        FuzzCheck(library.ParseRecord(&again, &reader) == Database2::kRecordTaken);
        const auto* reread = static_cast<const ChordProgression*>(again.object);
        FuzzCheck(reread->CountChords() == progression->CountChords());
        library.FreeRecordObject(&again);
    }
    return 0;
}
