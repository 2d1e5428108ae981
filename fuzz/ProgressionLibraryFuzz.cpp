// Fuzzes progression-library text through the library's record parser and writer: every
// progression read is written back and read again with the same name, chord names, voicings
// (where they are plain ASCII) and lengths (when the first chord has one), and its list columns
// are computed.
#include <string>

#include "FuzzCheck.h"
#include "FuzzChordTypes.h"
#include "music/databases/RecordFile.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"

namespace {

constexpr const char* kColumns[] = {"progkind", "chordcount", "length", "namewithlength", "complexity", "chordlist"};

// Text the record writer keeps as it stands: it writes quotes as apostrophes, line breaks as
// blanks, drops backslashes that would escape the closing quote, and folds the later items of a
// key to ASCII.
bool plainText(const PString& text)
{
    for (int32 i = 0; i < text.Length(); ++i) {
        const uint8 byte = uint8(text.String()[i]);
        if (byte < 0x20 || byte >= 0x7F || byte == '"' || byte == '\\')
            return false;
    }
    return true;
}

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
        if (plainText(PString(progression->GetName())))
            FuzzCheck(PString(reread->GetName()).Equals(progression->GetName()));
        FuzzCheck(reread->CountChords() == progression->CountChords());
        const bool lengthsWritten = progression->CountChords() > 0 && progression->GetChord(0)->length > 0;
        for (int32 c = 0; c < progression->CountChords(); ++c) {
            BasicChord* chord = progression->GetChord(c);
            BasicChord* back = reread->GetChord(c);
            PString name;
            PString backName;
            chord->GetName(name, 15, nullptr, true, false);
            back->GetName(backName, 15, nullptr, true, false);
            FuzzCheck(name.EqualsString(backName));
            if (plainText(chord->GetVoicingName()))
                FuzzCheck(chord->GetVoicingName().EqualsString(back->GetVoicingName()));
            FuzzCheck(back->length == (lengthsWritten ? chord->length : 0));
        }
        library.FreeRecordObject(&again);
    }
    return 0;
}
