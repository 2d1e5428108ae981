// The instrument lists of soundfonts: one record line per preset, classified by its name.
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "audio/midi/ClassifyPresetName.h"
#include "audio/midi/SF2Roster.h"
#include "audio/midi/SoundfontSynth.h"
#include "core/FileFunctions.h"
#include "music/databases/RecordText.h"
#include "music/instruments/InstrumentDB.h"

namespace {

constexpr const char* kMemoryTitle = "#Instruments generated from soundfont:\r\n";
constexpr const char* kFormatLine =
    "#format: name=<name>; kind=<MIDI|VSTI|SF2>; program=<prg>; category=<cat>; function=<fn>;\r\n";
constexpr const char* kListSuffix = ".tfINST";

// Quoted values are written without the backslashes they end with: one before the closing
// quote would escape it and run the value on over the next fields.
std::vector<char> withoutTrailingBackslashes(const char* text)
{
    const int32 length = QuotableLength(text, int32(std::strlen(text)));
    std::vector<char> kept(text, text + length);
    kept.push_back('\0');
    return kept;
}

// A value between double quotes: its quotes escaped, which the instrument library undoes,
// and its line breaks as spaces, since the library keeps the other backslashes of a value as
// they stand (Windows paths hold "\n" and "\r").
PString quotedValue(const char* text)
{
    std::vector<char> kept = withoutTrailingBackslashes(text);
    std::replace_if(kept.begin(), kept.end(), [](char byte) { return byte == '\r' || byte == '\n'; }, ' ');
    std::vector<char> escaped(2 * kept.size() + 1);
    EscapeRecordText(kept.data(), escaped.data(), int32(escaped.size()));
    return PString(escaped.data());
}

// The name a preset's line gives: cleaned for a record line, without the backslashes it ends
// with and its line breaks as spaces, as its quoted value reads back; "Preset #n" when nothing
// is left.
PString shownName(const std::vector<char>& name, int32 program)
{
    if (name[0] == '\0')
        return PString::Format("Preset #%d", program);
    std::vector<char> shown(name);
    std::replace_if(shown.begin(), shown.end(), [](char byte) { return byte == '\r' || byte == '\n'; }, ' ');
    return PString(shown.data());
}

// Presets often share a name (one sound in several banks, empty names of one program), and the
// library keeps one record of a name from one file: a name given before takes the number of
// its turn, so that every preset has its instrument.
PString unusedName(const PString& shown, std::unordered_set<std::string>& used)
{
    PString name = shown;
    for (int32 turn = 2; !used.insert(name.String()).second; ++turn)
        name = PString::Format("%s (%d)", shown.String(), turn);
    return name;
}

PString presetLine(const PString& presetName, const PString& file, int32 program, int32 bank,
    std::unordered_set<std::string>& usedNames)
{
    std::vector<char> sanitized(presetName.String(), presetName.String() + presetName.Length() + 1);
    SanitizeRecordText(sanitized.data());
    const std::vector<char> name = withoutTrailingBackslashes(sanitized.data());
    PresetNameClass kind;
    if (name[0] != '\0')
        kind = ClassifyPresetName(name.data());
    const PString nameValue = quotedValue(unusedName(shownName(name, program), usedNames).String());
    const PString categoryValue = quotedValue(kind.category);
    if (kind.chord != 0) {
        return PString::Format(
            "name=\"%s\"; _file=\"%s\"; kind=SF2; _program=%d; _bank=%d; category=\"%s\"; function=%d; _chord=%d\r\n",
            nameValue.String(), file.String(), program, bank, categoryValue.String(), kind.function, kind.chord);
    }
    return PString::Format(
        "name=\"%s\"; _file=\"%s\"; kind=SF2; _program=%d; _bank=%d; category=\"%s\"; function=%d; \r\n",
        nameValue.String(), file.String(), program, bank, categoryValue.String(), kind.function);
}

bool inSoundfontsFolder(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        return false;
    const char* folder = slash;
    while (folder > path && folder[-1] != '/')
        --folder;
    return slash - folder == 10 && std::strncmp(folder, "Soundfonts", 10) == 0;
}

// The folder and the folders above it that are missing.
void createFolders(const PString& folder)
{
    const char* text = folder.String();
    for (const char* slash = std::strchr(text + 1, '/'); slash != nullptr; slash = std::strchr(slash + 1, '/'))
        CreateDirectoryUTF8(PString(text, int32(slash - text)).String());
    CreateDirectoryUTF8(text);
}

} // namespace

std::vector<SoundfontPreset> SF2Roster::ListPresets(SoundfontSynth& synth, int32 soundfontId)
{
    std::vector<SoundfontPreset> presets;
    if (synth.PresetIterationStart(soundfontId) != 0)
        return presets;
    SoundfontPreset preset;
    while (synth.NextPreset(soundfontId, &preset.name, &preset.bank, &preset.program))
        presets.push_back(preset);
    return presets;
}

PString SF2Roster::InstrumentListText(const std::vector<SoundfontPreset>& presets, const char* path, const char* title)
{
    PString text(title);
    text.Append(kFormatLine);
    const PString file = quotedValue(path);
    std::unordered_set<std::string> usedNames;
    for (const SoundfontPreset& preset : presets)
        text.Append(presetLine(preset.name, file, preset.program, preset.bank, usedNames).String());
    return text;
}

PString SF2Roster::GenerateInstrumentList(int32 soundfontId, const char* path)
{
    if (!SoundfontSynth::HasInstance())
        return PString();
    // The instance exists: the arguments are not used.
    SoundfontSynth* synth = SoundfontSynth::Instance(0, false, false, nullptr, 0);
    return InstrumentListText(ListPresets(*synth, soundfontId), path, kMemoryTitle);
}

void SF2Roster::GenerateInstrumentFile(int32 soundfontId, const char* path)
{
    const char* fileName = FileNamePart(path);
    PString target;
    if (inSoundfontsFolder(path))
        target = PString(path).Plus(kListSuffix);
    else if (*defaultFolder() != '\0') {
        createFolders(PString(defaultFolder()));
        target = PString(defaultFolder()).Plus("/").Plus(fileName).Plus(kListSuffix);
    } else
        return;
    const PString title = PString::Format("#Instruments generated from Soundfont \"%s\" programs:\r\n",
        quotedValue(fileName).String());
    const PString text = InstrumentListText(ListPresets(fSynth, soundfontId), path, title.String());
    WriteWholeFile(target.String(), text.String(), text.Length());
}
