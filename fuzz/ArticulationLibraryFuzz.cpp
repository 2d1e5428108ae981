// Fuzzes the articulation library's reader and writer: any record lines give articulations
// whose sets and menus can be listed and whose lines write back.
#include <string>

#include "FuzzCheck.h"
#include "music/databases/RecordFile.h"
#include "music/instruments/ArticulationDB.h"
#include "ui/widgets/UIPopUp.h"

// Loads the input as a library, then walks its records, using each articulation's own set numbers
// and name as the keys for the menu and lookup calls. One menu and one writer serve the whole
// walk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // LoadInternalFile gets no length, so the string supplies the terminating zero that the raw
    // input lacks.
    const std::string text(reinterpret_cast<const char*>(data), size);
    ArticulationDB library(nullptr);
    library.LoadInternalFile(text.c_str(), "input.tfCTRL", 0);
    UIPopUp menu;
    library.PrepareControllerSetMenu(&menu, 'Ctrl', 0);
    RecordFile writer(nullptr, true);
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        Record2* record = library.GetRecord(i);
        const auto* articulation = static_cast<const articulationdef*>(record->object);
        FuzzCheck(articulation != nullptr);
        library.PrepareArticulationSetMenu(uint32(articulation->controllerSet), &menu, 'ASet', 0);
        library.PrepareArticulationMenu(uint32(articulation->controllerSet), uint32(articulation->articulationSet),
            &menu, 'Arti', 0);
        // Only a non-null result is asked for, so records that share set numbers and a name hash
        // don't fail the check.
        FuzzCheck(library.FindArticulationName(articulation->controllerSet, articulation->articulationSet,
                  ArticulationNameHash(articulation->name.String()))
            != nullptr);
        library.WriteRecord(record, &writer);
        writer.EndRecord();
    }
    // The written text is dropped without a comparison; the loop only exercises the writing.
    writer.DiscardText();
    return 0;
}
