// InstrumentDB: lookups by title, name and program with their fallbacks, counts and titles
// of the library files, and imports of soundfont preset lists.
#include <algorithm>

#include "core/PFile.h"
#include "music/databases/DatabaseUI.h"
#include "music/instruments/InstrumentDB.h"
#include "music/instruments/InstrumentOutput.h"

namespace {

// Answers its queries by walking the record list from index 0, so record order decides between
// several matches. Most title lookups go through firstOfTitle, which derives each record's title
// from its library file and applies a test, and the default and program lookups chain such
// searches down to the first record that has an instrument. State kept between calls is the
// process-wide resume point, the list of distinct files and the text of the last file title.
// Imports turn a soundfont path into the path of its list and pass that to ImportFile.
constexpr const char* kListSuffix = ".tfINST";
constexpr const char* kDefaultSoundfontTitle = "RAZedaz.av2";
constexpr const char* kGeneralUserTitle = "GeneralUser GS-TF.sf2";
constexpr const char* kPluginOutputTitle = "VST Output";
constexpr int32 kFileTitleLimit = 127;

// Where FindNthInFile left off: one point for the whole process.
struct ResumePoint {
    const InstrumentDB* library = nullptr;
    PString title;
    // With -2 the next expected n is -1, so no walk that starts at 0 or above can continue from
    // here.
    int32 n = -2;
    // The record index of the last hit, not its number within the title.
    int32 index = -1;
};
ResumePoint sResume;

// A null title matches no record, which sends callers that have a fallback straight to it.
bool equalTitles(const PString& title, const char* wanted)
{
    return wanted != nullptr && title.Equals(wanted);
}

bool isFileOrFolder(const char* path)
{
    return path != nullptr && (FileExists(path) || IsFolderPath(path));
}

} // namespace

Instrument* InstrumentDB::instrumentAt(int32 index) const
{
    Record2* record = GetRecord(index);
    return record != nullptr ? static_cast<Instrument*>(record->object) : nullptr;
}

// Skips records without an object, so the result can come from a record after index 0.
Instrument* InstrumentDB::firstRecordInstrument() const
{
    for (int32 i = 0; i < CountRecords(); ++i) {
        if (Instrument* instrument = instrumentAt(i))
            return instrument;
    }
    return nullptr;
}

PString InstrumentDB::GetRecordFileTitle(const Record2* record) const
{
    if (record == nullptr)
        return PString();
    PString title(FileNamePart(GetFilePath(record->file)));
    // Only the last extension goes: "X.sf2.tfINST" becomes "X.sf2", and a name without a dot stays
    // whole.
    const int32 dot = title.LastIndexOfChar('.');
    return dot >= 0 ? PString(title.String(), dot) : title;
}

template <typename Test>
Instrument* InstrumentDB::firstOfTitle(const char* title, Test test) const
{
    for (int32 i = 0; i < CountRecords(); ++i) {
        Record2* record = GetRecord(i);
        auto* instrument = static_cast<Instrument*>(record->object);
        // The test receives a reference, so it is never run for a record without an instrument.
        if (instrument != nullptr && equalTitles(GetRecordFileTitle(record), title) && test(*instrument))
            return instrument;
    }
    return nullptr;
}

// The record of the name in the group of that title, else the first of that name among the
// records of the file title.
Instrument* InstrumentDB::findNamed(const char* name, const char* title) const
{
    if (Record2* record = FindRecord(name, title); record != nullptr && record->object != nullptr)
        return static_cast<Instrument*>(record->object);
    return firstOfTitle(title, [name](const Instrument& instrument) { return instrument.name.Equals(name); });
}

// A miss with a title or a name given returns null; the first instrument of the library is the
// answer only when both are null.
Instrument* InstrumentDB::FindInstrument(const char* title, const char* name) const
{
    if (title != nullptr && name != nullptr) {
        if (Record2* record = FindRecord(name, title); record != nullptr && record->object != nullptr)
            return static_cast<Instrument*>(record->object);
    }
    if (title != nullptr) {
        if (name != nullptr)
            return firstOfTitle(title, [name](const Instrument& instrument) { return instrument.name.Equals(name); });
        // The first without a plug-in state, else the last of the title.
        Instrument* last = nullptr;
        // The test also records every instrument it sees. When none has an empty chunk the scan
        // runs to the end, and last then holds the title's final instrument, or null if the title
        // has none.
        Instrument* first = firstOfTitle(title, [&last](Instrument& instrument) {
            last = &instrument;
            return instrument.chunk.IsEmpty();
        });
        return first != nullptr ? first : last;
    }
    if (name != nullptr) {
        for (int32 i = 0; i < CountRecords(); ++i) {
            Instrument* instrument = instrumentAt(i);
            if (instrument != nullptr && instrument->name.Equals(name))
                return instrument;
        }
        return nullptr;
    }
    return firstRecordInstrument();
}

Instrument* InstrumentDB::FindNthInFile(const char* title, int32 n, Record2** record) const
{
    // Cleared before any exit, so a caller never sees a stale record beside a null result.
    if (record != nullptr)
        *record = nullptr;
    if (title == nullptr)
        return nullptr;
    int32 start = 0;
    int32 count = 0;
    // Records removed since the last call may have left the point past the end.
    if (sResume.library == this && n == sResume.n + 1 && sResume.title.Equals(title)
        && sResume.index < CountRecords()) {
        // Continues behind the previous hit, with n matches already counted. For a title whose
        // records sit at indexes 5 and 9, n = 0 scans 0 to 5, then n = 1 starts at 6 with count 1
        // and hits at 9.
        start = sResume.index + 1;
        count = n;
    }
    sResume.library = this;
    sResume.title.SetTo(title);
    sResume.n = n;
    for (int32 i = start; i < CountRecords(); ++i) {
        Record2* candidate = GetRecord(i);
        if (candidate->object == nullptr || !equalTitles(GetRecordFileTitle(candidate), title))
            continue;
        // The counter moves only on records of the title that have an instrument, so n numbers
        // those and not record positions.
        if (count++ == n) {
            sResume.index = i;
            if (record != nullptr)
                *record = candidate;
            return static_cast<Instrument*>(candidate->object);
        }
    }
    // The walk ran out, so the point is invalidated and the next walk starts from index 0.
    sResume.n = -2;
    return nullptr;
}

// Tries the soundfont list's "Piano", then the General MIDI list's "Acoustic Piano", then whatever
// instrument comes first; null is left for a library without instruments.
Instrument* InstrumentDB::GetDefaultInstrument() const
{
    if (Instrument* piano = findNamed("Piano", kDefaultSoundfontTitle))
        return piano;
    if (Instrument* piano = findNamed("Acoustic Piano", kGeneralMIDITitle))
        return piano;
    return firstRecordInstrument();
}

void InstrumentDB::CopyDefaultInstrument(Instrument* out) const
{
    const Instrument* instrument = GetDefaultInstrument();
    // With no instrument in the library, out keeps its contents.
    if (out != nullptr && instrument != nullptr)
        *out = *instrument;
}

Instrument* InstrumentDB::FindGeneralMIDIProgram(int32 program) const
{
    if (Instrument* found = firstOfTitle(kGeneralMIDITitle,
            [program](const Instrument& instrument) { return instrument.program == program; }))
        return found;
    if (Instrument* piano = findNamed("Acoustic Piano", kGeneralMIDITitle))
        return piano;
    return firstRecordInstrument();
}

void InstrumentDB::SetGeneralMIDIProgram(int32 program, Instrument* out)
{
    if (out == nullptr)
        return;
    // Done first, while out still has the fields of its previous preset.
    out->UnloadSoundfont();
    out->kind = Instrument::kKindMIDI;
    out->program = program;
    // Negative bank values stand for "no bank": InstrumentOutput::SendProgramChange sends
    // controllers 0 and 32 only for values that are not negative.
    out->bank = -1;
    out->bankLSB = -1;
    out->name.SetTo(GetGeneralMIDIProgramName(program));
}

Instrument* InstrumentDB::FindProgramInFile(int32 program, const char* title) const
{
    if (Instrument* found
        = firstOfTitle(title, [program](const Instrument& instrument) { return instrument.program == program; }))
        return found;
    // No preset has this program, so any instrument of the same file is preferred to one from
    // another file.
    if (Instrument* first = firstOfTitle(title, [](const Instrument&) { return true; }))
        return first;
    return firstRecordInstrument();
}

Instrument* InstrumentDB::FindPercussionPreset(const char* title) const
{
    // Percussion presets are those of bank 128; an LSB of 0 and a negative, unset one both
    // qualify.
    if (Instrument* found = firstOfTitle(title,
            [](const Instrument& instrument) { return instrument.bank == 128 && instrument.bankLSB <= 0; }))
        return found;
    return GetDefaultPercussionInstrument();
}

Instrument* InstrumentDB::GetDefaultPercussionInstrument() const
{
    if (Instrument* sideStick = findNamed("Side Stick", kGeneralMIDIPercussionTitle))
        return sideStick;
    return firstRecordInstrument();
}

Instrument* InstrumentDB::GetPluginOutputInstrument() const
{
    if (Instrument* found = firstOfTitle(kPluginOutputTitle, [](const Instrument&) { return true; }))
        return found;
    return firstRecordInstrument();
}

PString InstrumentDB::FindGeneralMIDISoundfontName() const
{
    if (CountRecordsOfFileTitle(kGeneralUserTitle) > 0)
        return PString(kGeneralUserTitle);
    for (int32 i = 0; i < CountRecords(); ++i) {
        Record2* record = GetRecord(i);
        const auto* instrument = static_cast<const Instrument*>(record->object);
        // Positions count from 0 within a file, so a record at 127 proves that its list has at
        // least 128 presets, without counting them.
        if (record->position == 127 && instrument != nullptr && instrument->kind == Instrument::kKindSoundfont)
            return GetRecordFileTitle(record);
    }
    return PString();
}

int32 InstrumentDB::CountRecordsInSameFile(const Instrument* instrument) const
{
    // An instrument that belongs to no record, or whose record has no position in a file, counts
    // as alone.
    if (instrument == nullptr || instrument->record == nullptr || instrument->record->position < 0)
        return 1;
    return CountRecordsInFile(GetFilePath(instrument->record->file));
}

// Counts records without an instrument too, unlike the lookups by title.
int32 InstrumentDB::CountRecordsOfFileTitle(const char* title) const
{
    int32 count = 0;
    for (int32 i = 0; i < CountRecords(); ++i) {
        if (equalTitles(GetRecordFileTitle(GetRecord(i)), title))
            ++count;
    }
    return count;
}

int32 InstrumentDB::CountFiles()
{
    // The list is rebuilt when the record count differs from the one it was built for; the initial
    // -1 forces the first build.
    if (fDistinctFilesCount != CountRecords()) {
        fDistinctFiles.clear();
        fDistinctFiles.reserve(128);
        for (int32 i = 0; i < CountRecords(); ++i) {
            const int32 file = GetRecord(i)->file;
            if (std::find(fDistinctFiles.begin(), fDistinctFiles.end(), file) == fDistinctFiles.end())
                fDistinctFiles.push_back(file);
        }
        fDistinctFilesCount = CountRecords();
    }
    return int32(fDistinctFiles.size());
}

const char* InstrumentDB::GetFileTitle(int32 index)
{
    if (index < 0)
        return nullptr;
    const int32 count = CountFiles();
    // An index past the end becomes the last file. With no files it becomes 0, which the test
    // below rejects, leaving the text cleared.
    if (index >= count)
        index = count > 0 ? count - 1 : 0;
    fFileTitle.SetTo(nullptr);
    if (index < count) {
        PString title(FileNamePart(GetFilePath(fDistinctFiles[size_t(index)])));
        const int32 dot = title.LastIndexOfChar('.');
        if (dot >= 0)
            title = PString(title.String(), dot);
        // Keeps at most 127 characters: a title of 200 is cut to its first 127.
        fFileTitle = PString(title.String(), title.Length() < kFileTitleLimit ? title.Length() : kFileTitleLimit);
    }
    return fFileTitle.String();
}

void InstrumentDB::ImportFile(const char* path, bool refresh)
{
    LoadFile(GetDefaultPath(), path, kNamedListOptions);
    if (refresh && ListView() != nullptr)
        ListView()->Refresh(nullptr);
}

bool InstrumentDB::ImportPath(const char* path, bool refresh)
{
    // The soundfont itself must exist, even though only its list is loaded.
    if (!isFileOrFolder(path))
        return false;
    // The suffix is appended, not swapped for the extension: "a/X.sf2" gives "a/X.sf2.tfINST", and
    // failing that "X.sf2.tfINST" in the default folder. A list beside the soundfont therefore
    // wins.
    PString candidate = PString(path).Plus(kListSuffix);
    if (!FileExists(candidate.String())) {
        candidate = PString(GetDefaultPath()).Plus("/").Plus(FileNamePart(path)).Plus(kListSuffix);
        if (!FileExists(candidate.String()))
            return false;
    }
    ImportFile(candidate.String(), refresh);
    return true;
}

// Looks in the same two places as ImportPath, but does not require the soundfont to exist.
bool InstrumentDB::HasInstrumentListFor(const char* path) const
{
    if (path == nullptr)
        return false;
    return FileExists(PString(path).Plus(kListSuffix).String())
        || FileExists(PString(GetDefaultPath()).Plus("/").Plus(FileNamePart(path)).Plus(kListSuffix).String());
}

int32 InstrumentDB::RemoveSoundfontInstruments(const char* path)
{
    if (path == nullptr)
        return CountRecords();
    const char* fileName = FileNamePart(path);
    InstrumentOutput* output = InstrumentOutput::Current();
    // Runs backwards so that removing record i leaves the indexes still to be visited unchanged.
    for (int32 i = CountRecords() - 1; i >= 0; --i) {
        Record2* record = GetRecord(i);
        const auto* instrument = static_cast<const Instrument*>(record->object);
        if (instrument == nullptr || instrument->kind != Instrument::kKindSoundfont
            || !instrument->file.Equals(fileName))
            continue;
        // The instrument stores a folder index, not a path, so the full path is rebuilt from the
        // output's folder list. An index outside that list gives null and the record stays.
        const PString* folder = output->SoundfontFolderAt(instrument->soundfontFolder);
        // The comparison is exact and joins with "/", so a soundfont of the same name in another
        // folder keeps its presets.
        if (folder != nullptr && folder->Plus("/").Plus(instrument->file.String()).Equals(path))
            RemoveRecord(record);
    }
    return CountRecords();
}

// The text belongs to the library's declaration, so the caller must not free it; the two getters
// below work the same way.
const char* InstrumentDB::GetPluginLine(const char* fileName) const
{
    const PluginDeclaration* declaration = findPlugin(fileName);
    return declaration != nullptr ? declaration->line.String() : nullptr;
}

const char* InstrumentDB::GetPluginPath(const char* fileName) const
{
    const PluginDeclaration* declaration = findPlugin(fileName);
    return declaration != nullptr ? declaration->path.String() : nullptr;
}

const char* InstrumentDB::GetPluginLibraryFile(const char* fileName) const
{
    const PluginDeclaration* declaration = findPlugin(fileName);
    return declaration != nullptr ? declaration->libraryFile.String() : nullptr;
}
