// InstrumentDB: loading the lists, and reading and writing a preset's record line.
#include "music/instruments/InstrumentDB.h"

#include <cstring>
#include <string>

#include "music/databases/RecordFile.h"
#include "music/instruments/InstrumentOutput.h"

namespace {

// Not owned: SetEngine stores the pointer, and the library's destructor clears it.
InstrumentDB* sEngine = nullptr;

// The keys an instrument writes itself, with those of older lists it no longer holds.
constexpr const char* kInstrumentKeys[] = {"name", "kind", "_program", "category", "function", "_chord",
    "_lowestnote", "_highestnote", "_polyphony", "_bending", "_wave", "_envlength", "_file", "_chunk", "_chunkchn",
    "_bank", "_midibankmsb", "_midibanklsb", "_note"};

// The CHUNK forms tell that the line also carries a saved plug-in state, the same test as
// hasPluginChunk. A kind outside the enumeration is written as MIDI.
const char* kindText(const Instrument& instrument)
{
    switch (instrument.kind) {
    case Instrument::kKindVSTi:
        return instrument.chunk.IsEmpty() ? "VSTI" : "VSTICHUNK";
    case Instrument::kKindSoundfont:
        return "SF2";
    case Instrument::kKindVST3:
        return instrument.chunk.IsEmpty() ? "VST3" : "VST3CHUNK";
    default:
        return "MIDI";
    }
}

bool hasPluginChunk(const Instrument& instrument)
{
    return (instrument.kind == Instrument::kKindVSTi || instrument.kind == Instrument::kKindVST3)
        && !instrument.chunk.IsEmpty();
}

// The position of the last backslash or slash; -1 when there is neither.
int32 lastSeparator(const PString& path)
{
    const int32 backslash = path.LastIndexOfChar('\\');
    const int32 slash = path.LastIndexOfChar('/');
    // Paths may mix both signs: in "D:\sf/rock.sf2" the backslash is at 2 and the slash at 5, so 5
    // wins and the file is "rock.sf2".
    return backslash > slash ? backslash : slash;
}

// A preset's name or soundfont path; -1 when the line has no such field. Between double
// quotes a backslash-quote stands for a quote, as the record scanner reads it when it looks
// for the field's end: the soundfont lists and WriteRecord write the quotes of a path so.
// Every other backslash stands for itself, as in the Windows paths of older lists
// ("D:\new\rock.sf2").
status_t readText(const RecordFile& line, const char* key, PString* out)
{
    // Settles whether the field exists and fills in the plain value, which stands when the field
    // turns out not to be quoted.
    if (line.GetPString(key, out) != P_OK)
        return P_ERROR;
    const char* lineEnd = line.GetLineEnd();
    const char* field = line.FindField(key);
    // The search is bounded by the line's end, so an equals sign of a later line is not picked up.
    // Without one, p starts at the end and the plain value is kept.
    const void* equals = field != nullptr ? std::memchr(field, '=', size_t(lineEnd - field)) : nullptr;
    const char* p = equals != nullptr ? static_cast<const char*>(equals) + 1 : lineEnd;
    while (p < lineEnd && (*p == ' ' || *p == '\t'))
        ++p;
    if (p >= lineEnd || *p != '"')
        return P_OK;
    std::string text;
    for (++p; p < lineEnd && *p != '"'; ++p) {
        // Skips the backslash so that only the quote is added: "a\"b" gives a"b, while the
        // backslash in "D:\new" is kept. The quote taken here is also stepped over by the loop and
        // does not end the text.
        if (*p == '\\' && p + 1 < lineEnd && p[1] == '"')
            ++p;
        text.push_back(*p);
    }
    out->SetChars(text.data(), int32(text.size()));
    return P_OK;
}

} // namespace

const char* FileNamePart(const char* path)
{
    const char* part = FileNamePartOrNull(path);
    // A path without a separator is already a file name and comes back unchanged; null comes back
    // as null. The result points into the caller's string.
    return part != nullptr ? part : path;
}

const char* FileNamePartOrNull(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const char* backslash = std::strrchr(path, '\\');
    // Any backslash takes precedence, even over a later slash: "C:\a/b" gives "a/b". The slash
    // counts only in a path without backslashes.
    if (backslash != nullptr)
        return backslash + 1;
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : nullptr;
}

InstrumentDB::InstrumentDB(const char* folder, const char* userFolder) : Database2(0)
{
    // Gives an empty library with no path or extension set, which WriteGeneralMIDILists uses to
    // build its lists.
    if (folder == nullptr)
        return;
    // The user's folder, when given, becomes the default path although the shipped lists are
    // loaded from the other one.
    SetDefaultPath(userFolder != nullptr ? userFolder : folder, false);
    SetExtension(kExtension);
    const PString shipped(folder);
    LoadFile(folder, shipped.Plus("/").Plus(kGeneralMIDIFile).String(), kNamedListOptions);
    LoadFile(folder, shipped.Plus("/").Plus(kGeneralMIDIPercussionFile).String(), kNamedListOptions);
    Load(folder, "MIDI_*.tfINST", 0);
    Load(folder, "Custom*.tfINST", 0);
    // When both are the same folder, a second load would add each of its presets twice.
    if (userFolder != nullptr && !shipped.Equals(userFolder)) {
        Load(userFolder, "MIDI_*.tfINST", 0);
        Load(userFolder, "Custom*.tfINST", 0);
    }
}

InstrumentDB::~InstrumentDB()
{
    // Saving must come before Clear, which takes away the records to be written.
    SaveDirty();
    Clear();
    // A short-lived library, such as the one WriteGeneralMIDILists makes, must not clear the
    // engine's pointer when it goes.
    if (sEngine == this)
        sEngine = nullptr;
}

InstrumentDB* InstrumentDB::Engine()
{
    return sEngine;
}

void InstrumentDB::SetEngine(InstrumentDB* library)
{
    sEngine = library;
}

const InstrumentDB::PluginDeclaration* InstrumentDB::findPlugin(const char* fileName) const
{
    if (fileName == nullptr)
        return nullptr;
    for (const auto& declaration : fPlugins) {
        // Compared without regard to case and by bare file name, so callers strip the folder
        // first.
        if (StrCaseCmp(declaration->fileName.String(), fileName) == 0)
            return declaration.get();
    }
    return nullptr;
}

// Reads one line into a new instrument. A plug-in declaration is only remembered, for WriteRecord;
// for a preset the base class parses first, and its verdict is passed on unless it took the
// record. The instrument stays in a unique_ptr until the end, so every early return frees it.
int8 InstrumentDB::ParseRecord(Record2* record, RecordFile* line)
{
    if (record == nullptr || line == nullptr)
        return kRecordSkipped;
    PString text;
    if (line->GetPString("vstiplugin", &text) == P_OK) {
        const char* fileName = FileNamePart(text.String());
        // The first declaration of a file name is kept and later ones are ignored.
        if (findPlugin(fileName) == nullptr) {
            auto declaration = std::make_unique<PluginDeclaration>();
            declaration->fileName.SetTo(fileName);
            declaration->path = text;
            declaration->libraryFile.SetTo(GetFilePath(record->file));
            const char* start = line->GetCurrentLine();
            // The line is copied as it stands, so WriteRecord can put it back word for word. The
            // length is passed because the text ends at the line's end, not at a zero.
            declaration->line = PString(start, int32(line->GetLineEnd() - start));
            fPlugins.push_back(std::move(declaration));
        }
        return kRecordSkipped;
    }
    const int8 base = Database2::ParseRecord(record, line);
    if (base != kRecordTaken)
        return base;
    auto instrument = std::make_unique<Instrument>();
    if (readText(*line, "name", &instrument->name) != P_OK)
        return kStopFile;
    // Starts empty, so a line without a kind matches no name below and stays a MIDI preset.
    char kind[16] = "";
    line->GetString("kind", kind, int32(sizeof(kind)));
    if (std::strcmp(kind, "VSTI") == 0 || std::strcmp(kind, "VSTICHUNK") == 0)
        return kStopFile;
    if (std::strcmp(kind, "SF2") == 0) {
        instrument->kind = Instrument::kKindSoundfont;
        PString path;
        if (readText(*line, "file", &path) != P_OK)
            return kRecordSkipped;
        PString folder;
        const int32 separator = lastSeparator(path);
        if (separator >= 0) {
            // For "D:\sf\rock.sf2" the separator is at 5: the first five characters, "D:\sf", are
            // the folder and the text from 6 is the file.
            folder = PString(path.String(), separator);
            instrument->file = path.Mid(separator + 1);
        } else {
            // A bare name lies beside the list that holds it.
            const PString library(GetFilePath(record->file));
            const int32 librarySeparator = lastSeparator(library);
            if (librarySeparator < 0)
                return kRecordSkipped;
            folder = PString(library.String(), librarySeparator);
            instrument->file = path;
        }
        // The instrument keeps an index into the output's folder list, not the path; soundfontPath
        // turns it back. The soundfont itself is not loaded here.
        instrument->soundfontFolder = InstrumentOutput::Current()->AddSoundfontFolder(folder.String(), false);
    }
    int32 value = 0;
    // Missing differs from 0 here: 0 is a real program, -1 means none was given.
    instrument->program = line->GetIntList("program", &value) == P_OK ? value : -1;
    if (line->GetIntList("midibanklsb", &value) == P_OK) {
        instrument->bankLSB = value;
        instrument->bankGiven = true;
    }
    if (line->GetIntList("midibankmsb", &value) == P_OK) {
        instrument->bank = value;
        instrument->bankGiven = true;
    }
    // Read after midibankmsb into the same field, so it wins: with midibankmsb=1 and bank=8 the
    // bank is 8. It leaves bankGiven alone, which records the MSB and LSB keys only.
    if (line->GetIntList("bank", &value) == P_OK)
        instrument->bank = value;
    if (line->GetPString("category", &instrument->category) != P_OK || instrument->category.Equals("-1")) {
        instrument->category.SetTo(nullptr);
        // The record's own tag is changed too, so that the properties and the instrument agree on
        // an empty category.
        record->properties->SetValue("category", "");
    }
    instrument->chord = line->GetIntList("chord", &value) == P_OK ? value : 0;
    // A missing or negative function becomes 0 in the instrument and in the tag.
    if (line->GetIntList("function", &value) == P_OK && value >= 0) {
        instrument->function = value;
    } else {
        instrument->function = 0;
        record->properties->SetValue("function", "0");
    }
    // Done after the last early return, so a line that fails to parse leaves the record's former
    // instrument in place.
    FreeRecordObject(record);
    instrument->record = record;
    record->name = instrument->name;
    record->object = instrument.release();
    return kRecordTaken;
}

// Joins what ParseRecord took apart, always with a slash. When the index names no folder, the bare
// file name is returned, which ParseRecord would look for beside the list.
PString InstrumentDB::soundfontPath(const Instrument& instrument) const
{
    const PString* folder = InstrumentOutput::Current()->SoundfontFolderAt(instrument.soundfontFolder);
    if (folder == nullptr)
        return instrument.file;
    return folder->Plus("/").Plus(instrument.file.String());
}

// Writes the instrument's own fields first, then lets the base class add the record's remaining
// tags to the same line. A record without an instrument abandons the file.
int8 InstrumentDB::WriteRecord(Record2* record, RecordFile* writer)
{
    const auto* instrument = record != nullptr ? static_cast<const Instrument*>(record->object) : nullptr;
    if (instrument == nullptr || writer == nullptr)
        return kAbandonFile;
    const bool plugin = instrument->kind == Instrument::kKindVSTi || instrument->kind == Instrument::kKindVST3;
    if (plugin && !fPreambleWritten) {
        // The flag lets only the first plug-in record bring a declaration, which gets a line of
        // its own ahead of that preset.
        fPreambleWritten = true;
        if (const PluginDeclaration* declaration = findPlugin(instrument->file.String())) {
            writer->AppendText(declaration->line.String());
            writer->EndRecord();
        }
    }
    writer->SetString("name", instrument->name.String());
    if (instrument->kind == Instrument::kKindSoundfont) {
        // A quote of the path is kept escaped (readText undoes it); a line break cannot be
        // kept on the record's one line and becomes a space, as in SetString.
        const PString path = soundfontPath(*instrument).ReplaceChar('\r', ' ').ReplaceChar('\n', ' ');
        writer->SetStringEscaped("_file", path.String());
    }
    writer->SetString("kind", kindText(*instrument));
    // Agrees with kindText: the state is written exactly when the kind reads VSTICHUNK or
    // VST3CHUNK.
    if (hasPluginChunk(*instrument)) {
        writer->SetString("_chunk", instrument->chunk.String());
        writer->SetInt("_chunkchn", instrument->chunkChannel);
    }
    writer->SetInt("_program", instrument->program);
    if (instrument->kind == Instrument::kKindVSTi && instrument->bankGiven) {
        writer->SetInt("_midibankmsb", instrument->bank);
        writer->SetInt("_midibanklsb", instrument->bankLSB);
    } else if (instrument->kind == Instrument::kKindSoundfont) {
        writer->SetInt("_bank", instrument->bank);
    }
    writer->SetString("category", instrument->category.String());
    writer->SetInt("_chord", instrument->chord);
    writer->SetInt("function", instrument->function);
    // The fields above are already on the line; left in the properties, the base class would write
    // them again with possibly older values. The record itself loses these tags;
    // WriteInstrumentTags can set them anew.
    if (record->properties != nullptr)
        RemoveInstrumentTags(record);
    // Read before group2 is removed below. The first character is tested directly, so the group
    // must be a valid string, empty for none.
    const char* group = GetRecordGroup(record);
    const bool grouped = group[0] != 0;
    if (grouped)
        writer->SetString("group2", group);
    if (record->properties != nullptr) {
        // Already written above, so it is taken out to keep the base class from repeating it.
        if (grouped)
            record->properties->Remove("group2");
        Database2::WriteRecord(record, writer);
    }
    return 0;
}

void InstrumentDB::WriteHeader(RecordFile* writer)
{
    if (writer == nullptr)
        return;
    writer->AddComment("Instrument Presets");
    writer->AddComment("format: _name=<name>; kind=<MIDI|VSTI|VST3|SF2>; _program=<prg>; category=<cat>; function=<fn>;");
}

void InstrumentDB::FreeRecordObject(Record2* record)
{
    if (record == nullptr)
        return;
    // The cast restores the real type, so the destructor runs and gives back a soundfont reference
    // the instrument may hold.
    delete static_cast<Instrument*>(record->object);
    record->object = nullptr;
}

bool InstrumentDB::GetColumnText(Record2* record, const char* key, PString* out)
{
    const auto* instrument = record != nullptr ? static_cast<const Instrument*>(record->object) : nullptr;
    // Only the column "instkind" is answered here; false tells the caller that no text was set.
    if (instrument == nullptr || key == nullptr || out == nullptr || std::strcmp(key, "instkind") != 0)
        return false;
    // The texts are separate powers of two and not the kind numbers: kind 0 gives 1, kind 1 gives
    // 4, kind 2 gives 2, and kinds 3 and 4 share 8.
    switch (instrument->kind) {
    case Instrument::kKindMIDI:
        *out = "1";
        break;
    case Instrument::kKindSoundfont:
        *out = "2";
        break;
    case Instrument::kKindVSTi:
        *out = "4";
        break;
    case Instrument::kKindVST3:
    case 3:
        *out = "8";
        break;
    default:
        *out = "0";
        break;
    }
    return true;
}

void InstrumentDB::RemoveInstrumentTags(Record2* record)
{
    if (record == nullptr || record->properties == nullptr)
        return;
    // Removes only the listed keys; tags from elsewhere, group2 among them, remain for the base
    // class to write.
    for (const char* key : kInstrumentKeys)
        record->properties->Remove(key);
}

// The counterpart of RemoveInstrumentTags: copies the instrument's present fields into the
// record's tags under the same conditions as WriteRecord, so a change there belongs here too. It
// does not remove a tag whose condition no longer holds.
void InstrumentDB::WriteInstrumentTags(Record2* record)
{
    const auto* instrument = record != nullptr ? static_cast<const Instrument*>(record->object) : nullptr;
    if (instrument == nullptr)
        return;
    if (record->properties == nullptr)
        record->properties = std::make_unique<TagList>();
    TagList& tags = *record->properties;
    tags.SetValue("name", instrument->name.String());
    // The path goes in plain, without the escaping and line-break replacement that WriteRecord
    // applies for the file.
    if (instrument->kind == Instrument::kKindSoundfont)
        tags.SetValue("_file", soundfontPath(*instrument).String());
    tags.SetValue("kind", kindText(*instrument));
    if (hasPluginChunk(*instrument)) {
        tags.SetValue("_chunk", instrument->chunk.String());
        tags.SetInt("_chunkchn", instrument->chunkChannel);
    }
    tags.SetInt("_program", instrument->program);
    // A plug-in's bank is set only when one was read, so the -1 defaults do not turn into tags; a
    // soundfont's bank is set regardless.
    if (instrument->kind == Instrument::kKindVSTi && instrument->bankGiven) {
        tags.SetInt("_midibankmsb", instrument->bank);
        tags.SetInt("_midibanklsb", instrument->bankLSB);
    } else if (instrument->kind == Instrument::kKindSoundfont) {
        tags.SetInt("_bank", instrument->bank);
    }
    tags.SetValue("category", instrument->category.String());
    tags.SetInt("_chord", instrument->chord);
    tags.SetInt("function", instrument->function);
}
