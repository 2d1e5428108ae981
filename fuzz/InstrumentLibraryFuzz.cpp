// Fuzzes the instrument library's reader and writer: any bytes loaded as an instrument list
// give records whose instruments write back as record lines, answer the lookups and fill
// their property tags.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "music/databases/RecordFile.h"
#include "music/instruments/InstrumentDB.h"
#include "music/instruments/InstrumentOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A folder list of this input alone.
    SilentInstrumentOutput output;
    InstrumentOutput::Install(&output);
    const std::string& path = FuzzInputFile(data, size, ".tfINST");
    const std::string root = path.substr(0, path.rfind('/'));
    {
        InstrumentDB library(nullptr);
        library.LoadFile(root.c_str(), path.c_str(), InstrumentDB::kNamedListOptions);
        const PString title = library.GetRecordFileTitle(library.GetRecord(0));
        RecordFile writer(nullptr, true);
        for (int32 i = 0; i < library.CountRecords(); ++i) {
            Record2* record = library.GetRecord(i);
            auto* instrument = static_cast<Instrument*>(record->object);
            FuzzCheck(instrument != nullptr && instrument->record == record);
            FuzzCheck(instrument->kind == Instrument::kKindMIDI || instrument->kind == Instrument::kKindSoundfont);
            FuzzCheck(library.FindNthInFile(title.String(), i, nullptr) == instrument);
            instrument->GuessGeneralMIDIProgram("extra");
            library.WriteRecord(record, &writer);
            writer.EndRecord();
            library.WriteInstrumentTags(record);
        }
        library.FindPercussionPreset(title.String());
        library.GetDefaultInstrument();
        library.FindGeneralMIDISoundfontName();
        for (int32 i = 0; i < library.CountFiles(); ++i)
            library.GetFileTitle(i);
        writer.DiscardText();
    }
    InstrumentOutput::Install(nullptr);
    return 0;
}
