// Fuzzes soundfont preset names and paths: the classifier answers a category of its table and
// roles within the six bits, and the generated instrument list reads back as one instrument per
// preset, in order, with its program and the soundfont's path, whatever quotes, line breaks or
// backslashes the names and the folder hold.
// The input is the folder, then the names, separated by zero bytes.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/midi/ClassifyPresetName.h"
#include "audio/midi/SF2Roster.h"
#include "fuzz/FuzzCheck.h"
#include "music/instruments/InstrumentDB.h"
#include "music/instruments/InstrumentOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back().push_back(char(data[i]));
    }
    const std::string path = "/fuzz/" + pieces[0] + "/font.sf2";
    std::vector<SoundfontPreset> presets;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const PresetNameClass kind = ClassifyPresetName(pieces[i].c_str());
        FuzzCheck(kind.category != nullptr && kind.function >= 0 && kind.function < 64);
        FuzzCheck(kind.chord >= 0 && kind.chord <= 2);
        FuzzCheck((*kind.category == '\0') == (kind.function == 0));
        presets.push_back({PString(pieces[i].c_str()), 0, int32(i % 128)});
    }
    const PString text = SF2Roster::InstrumentListText(presets, path.c_str(), "#Instruments generated from soundfont:\r\n");
    InstrumentDB library(nullptr);
    library.LoadInternalFile(text.String(), "font.sf2.tfINST", InstrumentDB::kNamedListOptions);
    FuzzCheck(library.CountRecords() == int32(presets.size()));
    // The path comes back as it was, its line breaks as spaces.
    std::string pathRead = path;
    std::replace_if(pathRead.begin(), pathRead.end(), [](char byte) { return byte == '\r' || byte == '\n'; }, ' ');
    for (int32 i = 0; i < library.CountRecords(); ++i) {
        const auto* instrument = static_cast<const Instrument*>(library.GetRecord(i)->object);
        FuzzCheck(instrument != nullptr && instrument->kind == Instrument::kKindSoundfont);
        FuzzCheck(instrument->program == presets[size_t(i)].program && !instrument->name.IsEmpty());
        const PString* folder = InstrumentOutput::Current()->SoundfontFolderAt(instrument->soundfontFolder);
        FuzzCheck(folder != nullptr && folder->Plus("/").Plus(instrument->file.String()).Equals(pathRead.c_str()));
    }
    return 0;
}
