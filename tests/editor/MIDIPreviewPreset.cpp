// The "MIDI preview" column preset, written as the column presets panel stores one.
#include "tests/editor/MIDIPreviewPreset.h"

#include <filesystem>

#include "core/PBuffer.h"
#include "files/FolderSettings.h"
#include "tests/support/TempFolder.h"

// Builds the preset in memory, writes it to its own file, and adds the rule for "*.mid" only once
// that succeeded, so a failed write leaves no new rule naming a missing preset.
bool WriteMIDIPreviewPreset(const std::string& presetsFolder)
{
    std::filesystem::create_directories(presetsFolder);
    FolderSettings preset("MIDI preview");
    preset.verticalZoom = 48;
    FileHeaders::FileHeader* name = preset.headers.AddHeader(FileHeaders::kName, nullptr, 0, false);
    name->width = 230;
    name->sortOrder = 1;
    const struct {
        const char* tag;
        uint16 type;
        int16 width;
    } columns[] = {{"Tempo", 0x03, 80}, {"Signature", 0x01, 80}, {"Scale", 0x01, 100}, {"Duration", 0x43, 80}};
    for (const auto& column : columns)
        preset.headers.AddHeader(FileHeaders::kCustomTag, column.tag, column.type, false)->width = column.width;
    // Added last, after widths of 230 + 80 + 80 + 100 + 80 = 570; the preview tests click at fixed
    // positions from x 571, so changed widths or order move their targets.
    preset.headers.AddHeader(FileHeaders::kContent, nullptr, 0, false)->width = 600;
    PBuffer buffer;
    preset.Write(buffer);
    if (buffer.WriteToFile((presetsFolder + "/MIDI preview.columns").c_str()) != P_OK)
        return false;
    testing_support::WriteFile(presetsFolder + "/AutoColumns.txt", "masks=\"*.mid\"; preset=\"MIDI preview\";\n");
    return true;
}
