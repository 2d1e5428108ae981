// The phrase library's record lines: the text records of older library files.
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>

#include "music/databases/RecordFile.h"
#include "music/phrases/PhraseDB.h"
#include "music/phrases/PhraseDef.h"
#include "platform/DirectoryReader.h"
#include "platform/FileSystem.h"

namespace {

// Converts between text record lines and phrase definitions. ParseRecord lets Database2 take the
// line's tags first, then builds the definition event by event, fills in missing creation dates
// and removes the tags that the definition now holds. WriteRecord goes the other way: it writes
// the definition's fields, clears their tags and leaves the remaining ones to Database2.
constexpr const char* kAddedPrefix = "Added ";
// "YYYY-MM-DD".
constexpr int32 kDateLength = 10;
// "YYYY-MM-DD hh:mm:ss".
constexpr int32 kDateTimeLength = 19;

// The order must match the values array in WriteRecord, which is paired with these keys by
// position.
constexpr const char* kEventKeys[] = {"startbeat", "notelength", "noteindex", "noteoffsetsteps", "noteoffsetsemi",
    "octaveoffset", "noteflags", "level"};

int32 intAt(const RecordFile& line, const char* key, int32 index, int32 absent)
{
    // The value starts as absent, so a list with no entry at this index yields the caller's
    // default.
    int32 value = absent;
    line.GetIntList(key, &value, index);
    return value;
}

bool isDate(const char* text)
{
    for (int32 i = 0; i < kDateLength; i++) {
        const bool hyphen = i == 4 || i == 7;
        // The end of the text is tested first, so a short text is never read past its terminator.
        // The cast matters because isdigit is undefined for negative characters. Only the shape is
        // checked, not whether month and day exist.
        if (text[i] == 0 || (hyphen ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))))
            return false;
    }
    return true;
}

// The dates of a record that has none: from "Added YYYY-MM-DD ..." in its explanation, else
// from the modification time of the file being loaded.
void addCreationDates(TagList& tags, const RecordFile& line, const char* loadingFile)
{
    // A date already in the tags is kept, whatever the explanation or the file says.
    if (tags.Contains("creationdate"))
        return;
    char explanation[256] = {0};
    if (line.GetStringListItem("explanation", explanation, sizeof explanation, 0) == P_OK
        && std::strncmp(explanation, kAddedPrefix, std::strlen(kAddedPrefix)) == 0) {
        const char* date = explanation + std::strlen(kAddedPrefix);
        if (isDate(date)) {
            tags.SetValue("creationdate", PString(date, kDateLength).String());
            // Only the characters there are: a short text gives a shorter stamp.
            const int32 available = int32(strnlen(date, kDateTimeLength));
            std::string stamp(date, size_t(available));
            // The character between date and time becomes a space, so "YYYY-MM-DDThh:mm:ss" is
            // stored as "YYYY-MM-DD hh:mm:ss". A text that ends after the date has no such
            // character and stays a bare date.
            if (available > kDateLength)
                stamp[size_t(kDateLength)] = ' ';
            tags.SetValue("creationdatetime", stamp.c_str());
            return;
        }
    }
    platform::EntryStat stat;
    // Without a path, or when the file cannot be examined, the record simply stays undated.
    if (loadingFile == nullptr || loadingFile[0] == 0 || platform::StatFollowingLinks(loadingFile, stat) != 0)
        return;
    tags.SetValue("creationdate", RecordFile::FormatStamp(0, stat.modifiedTime).String());
    tags.SetValue("creationdatetime", RecordFile::FormatStamp(2, stat.modifiedTime).String());
}

PhraseNoteEvent readEvent(const RecordFile& line, int32 index)
{
    PhraseNoteEvent event;
    event.start = intAt(line, "startbeat", index, 0);
    event.offset = 0;
    event.length = intAt(line, "notelength", index, 0);
    event.note_index = int8(intAt(line, "noteindex", index, 0));
    event.steps = int8(intAt(line, "noteoffsetsteps", index, 0));
    event.semi = int8(intAt(line, "noteoffsetsemi", index, 0));
    event.oct = int8(intAt(line, "octaveoffset", index, 0));
    const int32 level = intAt(line, "level", index, 255);
    // Levels 1 to 3 are turned round to the top of the range: 1 becomes 255, 2 becomes 254 and 3
    // becomes 253. Level 0 and those from 4 up are kept, and a missing level is 255.
    event.level = level >= 1 && level <= 3 ? uint8(256 - level) : uint8(level);
    event.expr = 1.0f;
    event.flags = uint32(intAt(line, "noteflags", index, 0x11)) & ~NOTE_HAS_SOURCE;
    const int32 offset = intAt(line, "noteoffset", index, 0);
    // A non-zero "noteoffset" overwrites one of the two offsets read above. The flags choose which
    // one, so they have to be read before this.
    if (offset != 0) {
        if ((event.flags & NOTE_BY_SEMITONES) != 0)
            event.steps = int8(offset);
        else
            event.semi = int8(offset);
    }
    return event;
}

} // namespace

int8 PhraseDB::ParseRecord(Record2* record, RecordFile* line)
{
    // Tags from an earlier parse must not mix with those of this line. The steps below dereference
    // properties, so they rely on Database2::ParseRecord having set them whenever it returns
    // kRecordTaken.
    record->properties.reset();
    const int8 result = Database2::ParseRecord(record, line);
    if (result != kRecordTaken)
        return result;
    PString name;
    // Lines with a "generator" field or without a name are skipped before anything is allocated,
    // and the record's present object stays in place.
    if (line == nullptr || line->FindField("generator") != nullptr || line->GetPString("name", &name) != P_OK)
        return kRecordSkipped;
    auto* definition = new PhraseDef;
    definition->flags = 0;
    definition->name = NormalizeLengthNames(name.String()).String();
    definition->length = intAt(*line, "length", 0, 0);
    // The note list carries its own length, which has to agree with the definition's.
    definition->notes.len = definition->length;
    int32 start = 0;
    // The "startbeat" list alone decides how many events there are; shorter lists fall back to
    // defaults. With two starts and one "notelength", the second event gets length 0.
    for (int32 i = 0; line->GetIntList("startbeat", &start, i) == P_OK; i++)
        definition->notes.AppendEvent(readEvent(*line, i));
    // The old object is freed only now that the new definition is complete, because takeDefinition
    // overwrites the pointer.
    FreeRecordObject(record);
    takeDefinition(record, definition);
    addCreationDates(*record->properties, *line, CurrentFile());
    // These values now live in the definition or are no longer needed, and would otherwise linger
    // as tags beside it.
    for (const char* key : {"group", "group2", "_startbeat", "_notelength", "_noteindex", "_noteoffset",
             "_noteoffsetsteps", "_noteoffsetsemi", "_octaveoffset", "_noteflags", "_level", "name", "length",
             "_params", "explanation"})
        record->properties->Remove(key);
    return kRecordTaken;
}

int8 PhraseDB::WriteRecord(Record2* record, RecordFile* writer)
{
    auto* definition = static_cast<PhraseDef*>(record->object);
    if (definition == nullptr)
        return kAbandonFile;
    writer->SetString("name", definition->name.String());
    writer->SetInt("length", definition->length);
    writer->SetString("group2", GetRecordGroup(record));
    TagList* tags = record->properties.get();
    // A generator's notes are not written; its line carries the name, length, group and remaining
    // tags.
    if (!definition->IsGenerator()) {
        for (const PhraseNoteEvent& event : definition->notes.events) {
            const int32 values[] = {event.start, event.length, event.note_index, event.steps, event.semi, event.oct,
                int32(event.flags), event.level};
            for (size_t k = 0; k < std::size(kEventKeys); k++)
                writer->SetInt(PString("_").Plus(kEventKeys[k]).String(), values[k]);
        }
        for (const char* key : kEventKeys) {
            if (tags != nullptr)
                tags->Remove(PString("_").Plus(key).String());
        }
    }
    // The removal changes the record's own tags and has to come before Database2::WriteRecord, so
    // that no stale value is left there for a field already written above.
    if (tags != nullptr) {
        for (const char* key : {"name", "length", "_params", "explanation", "group", "group2"})
            tags->Remove(key);
    }
    Database2::WriteRecord(record, writer);
    return 0;
}
