// The General MIDI lists, made from the program and drum-name tables.
#include "music/instruments/GeneralMIDILists.h"

#include <memory>
#include <vector>

#include "core/PString.h"
#include "music/instruments/DrumMap.h"
#include "music/instruments/InstrumentDB.h"

namespace {

// Stored in Instrument::function for the drum sounds; the 128 programs get 0.
constexpr int32 kPercussionFunction = 8;

// Builds an instrument and its record, each pointing at the other, and hands the record to the
// library. The record owns the instrument; the returned pointer is borrowed, for the later save.
Record2* addPreset(InstrumentDB& library, int32 file, int32 position, const char* name, int32 program,
    const char* category, int32 function)
{
    auto instrument = std::make_unique<Instrument>();
    instrument->name.SetTo(name);
    instrument->program = program;
    instrument->category.SetTo(category);
    instrument->function = function;
    auto* record = new Record2();
    record->name.SetTo(name);
    record->file = file;
    record->position = position;
    record->dirty = true;
    // InstrumentDB::WriteRecord skips the base class's part of the line when properties is null,
    // so even an empty list matters.
    record->properties = std::make_unique<TagList>();
    instrument->record = record;
    record->object = instrument.release();
    library.AddRecord(record);
    return record;
}

} // namespace

status_t WriteGeneralMIDILists(const char* folder)
{
    if (folder == nullptr)
        return P_ERROR;
    const PString base = PString(folder).Plus("/");
    // A null folder makes the constructor return before loading, so the lists hold nothing but the
    // presets added here.
    InstrumentDB library(nullptr);
    std::vector<Record2*> records;
    const int32 programs = library.FindOrAddFile(base.Plus(InstrumentDB::kGeneralMIDIFile).String());
    for (int32 program = 0; program < 128; ++program) {
        records.push_back(addPreset(library, programs, program, GetGeneralMIDIProgramName(program), program,
            GetGeneralMIDIFamilyName(program), 0));
    }
    const int32 drums = library.FindOrAddFile(base.Plus(InstrumentDB::kGeneralMIDIPercussionFile).String());
    int32 position = 0;
    for (int32 note = 0; note < 128; ++note) {
        // The position advances only for named notes: note 35 gets 0, 36 gets 1 and 81 gets 46.
        if (const char* drum = GetGeneralMIDIDrumName(note))
            records.push_back(addPreset(library, drums, position++, drum, 0, "Percussion", kPercussionFunction));
    }
    return library.SaveRecords(records);
}
