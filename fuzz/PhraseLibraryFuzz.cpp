// Fuzzes the phrase library's readers, which read preset files from anywhere: the first byte
// picks record lines (0) or the packed form (any other); the rest is the library file. The
// library stands in as the engine's phrase lookup with one generator preset, and the generator
// templates are built. Every record read has a definition named as the record; written packed
// it reads back into a fresh record and writes again to the same bytes; its columns, the length
// texts and the generator menu are made.
#include <string>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "core/PBuffer.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseLookups.h"
#include "ui/widgets/UIPopUp.h"

namespace {

PhraseDef* polyrhythmPreset()
{
    auto* preset = new PhraseDef;
    preset->generator = std::make_unique<PhraseController>();
    InitializePolyrhythm(preset);
    preset->name = "Polyrhythm";
    preset->flags |= PhraseDefFlags::Generator;
    return preset;
}

PBuffer packed(PhraseDB& library, Record2* record)
{
    PBuffer buffer;
    library.WriteRecordBinary(record, &buffer);
    buffer.SetPosition(0);
    return buffer;
}

bool sameBytes(const PBuffer& a, const PBuffer& b)
{
    return a.Size() == b.Size() && std::equal(a.Data(), a.Data() + a.Size(), b.Data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const bool templatesBuilt = (BuildGeneratorTemplates(), true);
    FuzzCheck(templatesBuilt);
    const std::string& path = FuzzInputFile(data + 1, size - 1, ".tfPHRS");
    const std::string root = path.substr(0, path.rfind('/'));
    PhraseDB library(root.c_str(), PhraseDB::kFilePattern);
    PhraseLookup::SetEngine(&library);
    library.StorePhrase(true, polyrhythmPreset(), PhraseDef::kGeneratorGroup, false);
    const int32 before = library.CountRecords();
    if (data[0] == 0)
        library.LoadFile(root.c_str(), path.c_str(), 0);
    else
        library.LoadBinaryFile(root.c_str(), path.c_str(), Database2::LOAD_BINARY);

    for (int32 i = before; i < library.CountRecords(); i++) {
        Record2* record = library.GetRecord(i);
        const PhraseDef* definition = library.GetPhrase(i);
        FuzzCheck(definition != nullptr);
        FuzzCheck(record->name.Equals(definition->name.String()));
        FuzzCheck(!definition->IsGenerator() || definition->generator != nullptr);
        for (const char* column : {"phrasekind", "namewithlength", "lengthbeats", "length"}) {
            PString text;
            FuzzCheck(library.GetColumnText(record, column, &text));
        }
        FormatTickLength(definition->length);
        const PBuffer written = packed(library, record);
        Record2 again;
        PBuffer reading = written;
        FuzzCheck(library.ReadRecordBinary(&again, &reading) == Database2::kRecordTaken);
        FuzzCheck(sameBytes(packed(library, &again), written));
        library.FreeRecordObject(&again);
    }
    UIPopUp menu;
    library.PrepareGeneratorMenu(&menu, "Polyrhythm");
    FuzzCheck(menu.CountItems() >= 1);
    PhraseLookup::SetEngine(nullptr);
    return 0;
}
