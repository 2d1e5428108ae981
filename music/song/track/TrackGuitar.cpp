// Track: the notes of a guitar track turned into guitar notes: a note-on and a note-off record
// per note in time order, unmatched ones dropped, the polyphony cut to the number of strings,
// then the position assignment on the track's tuning, whose string and fret go back into the
// notes.
#include <algorithm>
#include <vector>

#include "music/guitar/GuitarPositions.h"
#include "music/song/track/Track.h"

namespace {

constexpr int16 kHighestGuitarNote = 120;
constexpr int32 kRecordGrowth = 128;
constexpr char kPolyphonyReport[] = "Some notes were shortened because the\npolyphony was bigger than the number of strings";

// The records of every phrase's notes, note-on and note-off per event, in list order.
void buildRecords(TObjectList<PhraseInstance*>& phrases, bool useGenerated, GuitarNoteEventList& records)
{
    int32 count = 0;
    for (PhraseInstance* phrase : phrases)
        count += (useGenerated ? phrase->baseNotes : phrase->workingNotes).CountEvents();
    records.SetGrowthStep(kRecordGrowth);
    records.Reserve(2 * count);
    for (PhraseInstance* phrase : phrases) {
        const int32 position = phrase->GetPosition();
        for (PhraseNoteEvent& event : (useGenerated ? phrase->baseNotes : phrase->workingNotes).events) {
            // A note without length sounds nothing and takes no string.
            if (event.note_rendered < 0 || event.note_rendered > kHighestGuitarNote
                || (event.flags & NOTE_FIXED_PITCH) != 0 || event.length <= 0)
                continue;
            GuitarNoteEvent record;
            record.noteEvent = &event;
            record.noteFlags = event.flags;
            record.fixedPosition.string = int8(event.guitar_position & 0xFF);
            record.fixedPosition.fret = int8((event.guitar_position >> 8) & 0xFF);
            record.note = event.note_rendered;
            record.time = position + event.start;
            records.Add(record);
            record.release = 1;
            record.time = position + event.start + event.length;
            records.Add(std::move(record));
        }
    }
}

// By time; at equal times note-offs before note-ons, so that a string freed at a tick can take
// the note starting there; then by note.
bool comesBefore(const GuitarNoteEvent& a, const GuitarNoteEvent& b)
{
    if (a.time != b.time)
        return a.time < b.time;
    if (a.release != b.release)
        return a.release > b.release;
    return a.note < b.note;
}

void sortRecords(GuitarNoteEventList& records)
{
    std::stable_sort(records.begin(), records.end(), comesBefore);
}

// A second note-on of a sounding note and a note-off of a silent one are dropped, with the
// events they stand for left as they are.
void dropUnmatched(GuitarNoteEventList& records)
{
    bool sounding[128] = {};
    int32 kept = 0;
    for (int32 i = 0; i < records.Count(); ++i) {
        GuitarNoteEvent& record = records[i];
        bool& isSounding = sounding[record.note];
        if (record.IsRelease() == isSounding) {
            isSounding = !isSounding;
            if (kept != i)
                records[kept] = std::move(record);
            ++kept;
        }
    }
    records.SetCount(kept);
}

// Where more notes sound than the guitar has strings, the note that ends first stops where the
// extra one starts. A note-off moved once is not moved again: every overflow shortens a note of
// its own. Whether a note was shortened.
bool limitPolyphony(GuitarNoteEventList& records, int32 strings)
{
    std::vector<bool> moved(size_t(records.Count()), false);
    bool shortened = false;
    int32 sounding = 0;
    for (int32 i = 0; i < records.Count(); ++i) {
        if (records[i].IsRelease()) {
            --sounding;
            continue;
        }
        if (++sounding <= strings)
            continue;
        for (int32 j = i + 1; j < records.Count(); ++j) {
            GuitarNoteEvent& release = records[j];
            if (!release.IsRelease() || moved[j])
                continue;
            release.noteEvent->length += records[i].time - release.time;
            release.time = records[i].time;
            moved[j] = true;
            shortened = true;
            break;
        }
    }
    if (!shortened)
        return false;
    // A note shortened to nothing no longer sounds. Left in, its note-off would come before
    // its note-on, and the note-on would keep its string for ever.
    int32 kept = 0;
    for (int32 i = 0; i < records.Count(); ++i) {
        if (records[i].noteEvent->length <= 0)
            continue;
        if (kept != i)
            records[kept] = std::move(records[i]);
        ++kept;
    }
    records.SetCount(kept);
    sortRecords(records);
    return true;
}

// String, fret and finger bytes and a zero byte; the assignment chooses no finger.
uint32 packedPosition(const guitar_position& chosen)
{
    if (!chosen.IsSounding())
        return 0x00FFFFFF;
    return uint32(uint8(chosen.string)) | (uint32(uint8(chosen.fret)) << 8) | (0xFFu << 16);
}

} // namespace

PString Track::ConvertPhrasesToGuitar(bool useGenerated)
{
    PString report;
    convertToGuitar(useGenerated, true, report);
    return report;
}

void Track::convertGuitarAfterRender(bool wasDirty, bool waitForGuitar)
{
    if (kind != kKindGuitar || dirty || (!wasDirty && !guitarConversionPending))
        return;
    PString report;
    convertToGuitar(false, waitForGuitar, report);
}

bool Track::convertToGuitar(bool useGenerated, bool waitForGuitar, PString& report)
{
    report = "";
    if (dirty) {
        if (useGenerated)
            RenderPhrases(0, kWholeSongEnd, false);
        else
            RenderDirty();
    }
    if (!LockSong()) {
        guitarConversionPending = true;
        return false;
    }
    std::unique_lock<std::mutex> guitarLock(CurrentGuitarMutex(), std::defer_lock);
    if (waitForGuitar)
        guitarLock.lock();
    else if (!guitarLock.try_lock()) {
        guitarConversionPending = true;
        UnlockSong();
        return false;
    }
    guitarConversionPending = false;
    if (tuning.stringCount <= 0) {
        // Cutting the polyphony to no strings would silence every note.
        report = GetGuitarErrorText(kGuitarNoFingering);
        UnlockSong();
        return true;
    }

    GuitarNoteEventList records;
    buildRecords(phrases, useGenerated, records);
    sortRecords(records);
    dropUnmatched(records);
    const bool shortened = limitPolyphony(records, tuning.stringCount);
    for (GuitarNoteEvent& record : records)
        record.position = 0x00FFFFFF;
    SetCurrentGuitarTuning(tuning);
    const guitar_error_t result = ResetGuitarFingeringOptions(records);
    report = GetGuitarErrorText(result);
    if (result == kGuitarNoError && shortened)
        report = kPolyphonyReport;
    for (GuitarNoteEvent& record : records) {
        if (record.IsRelease())
            continue;
        record.position = int32(packedPosition(record.chosenPosition));
        record.noteEvent->guitar_position = uint32(record.position);
    }
    UnlockSong();
    return true;
}
