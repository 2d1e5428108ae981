// Fuzzes the rhythm modifiers: settings read from the input as the body of a '!rhy' chunk, then a
// rhythm decoded from the rest (chords, locked groups, overlaps and rests), through Apply and
// each step alone. Applying twice gives the same list and the stored settings never change;
// each of the seven passes leaves the list sorted, with every note that starts within the
// list sounding, and only the break pass adds notes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

// The chunk after its tag and version, its end word included.
constexpr size_t kSettingsBytes = 243;
// A rhythm of a few bars: the break pass on a 1-tick grid splits every tick of every note, and
// each split walks the groups, so the rhythm stays small.
constexpr int32 kMostEvents = 24;

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : fData(data), fSize(size) {}
    bool AtEnd() const { return fPosition >= fSize; }
    uint8 Byte() { return fPosition < fSize ? fData[fPosition++] : 0; }
    uint16 Word() { return uint16(Byte() | Byte() << 8); }

private:
    const uint8_t* fData;
    size_t fSize;
    size_t fPosition = 0;
};

PhraseNoteList decodeRhythm(ByteReader& in)
{
    PhraseNoteList list(int32(in.Byte() % 32 + 1) * 128);
    const int32 count = in.Byte() % (kMostEvents + 1);
    for (int32 i = 0; i < count && !in.AtEnd(); ++i) {
        const uint8 shape = in.Byte();
        // Starts on a 4-tick grid, so chords, strums and touching notes are common.
        const int32 start = int32(in.Word() % 1024) * 4 - ((shape & 0x80) != 0 ? 64 : 0);
        const int32 length = int32(in.Byte()) * 2 - ((shape & 0x40) != 0 ? 8 : 0);
        PhraseNoteEvent event(start, length, 60 + shape % 5, (shape & 0x20) != 0 ? 255 : in.Byte());
        if ((shape & 0x18) == 0x18)
            event.flags |= NOTE_LOCKED;
        event.offset = int32(int8(in.Byte())) / 4;
        list.AddEvent(event);
    }
    return list;
}

std::vector<uint8> bytesOf(const RhythmModifierSettings& settings)
{
    PBuffer buffer;
    settings.Write(buffer);
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

bool sameEvents(const PhraseNoteList& a, const PhraseNoteList& b)
{
    if (a.CountEvents() != b.CountEvents() || a.len != b.len)
        return false;
    for (int32 i = 0; i < a.CountEvents(); ++i) {
        const PhraseNoteEvent& x = a.events[i];
        const PhraseNoteEvent& y = b.events[i];
        if (x.start != y.start || x.length != y.length || x.offset != y.offset || x.level != y.level
            || x.note_rendered != y.note_rendered || std::memcmp(&x.expr, &y.expr, sizeof(float)) != 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t settingsBytes = size < kSettingsBytes ? size : kSettingsBytes;
    PBuffer chunk;
    chunk.AddInt32(RhythmModifierSettings::kChunkTag).AddInt32(RhythmModifierSettings::kChunkVersion);
    chunk.AddData(data, int32(settingsBytes));
    PBuffer view;
    view.SetView(chunk.Data(), chunk.Position());
    RhythmModifierSettings settings;
    FuzzCheck(settings.Read(view) == 0);
    ByteReader in(data + settingsBytes, size - settingsBytes);
    settings.accentOther = float(int8(in.Byte())) / 32.0f;
    const PhraseNoteList rhythm = decodeRhythm(in);
    const std::vector<uint8> stored = bytesOf(settings);

    PhraseNoteList first(rhythm);
    const status_t firstStatus = settings.Apply(first);
    PhraseNoteList second(rhythm);
    const status_t secondStatus = settings.Apply(second);
    FuzzCheck(firstStatus == secondStatus);
    FuzzCheck(sameEvents(first, second));
    FuzzCheck(first.len == rhythm.len);
    // The break pass stops at the passes' bound, whatever grid and share it is given.
    FuzzCheck(first.CountEvents() <= std::max(rhythm.CountEvents(), kMostPassNotes));

    // Each pass alone, on the rhythm as it came; a pass that runs rebuilds the list.
    using Pass = bool (RhythmModifierSettings::*)(PhraseNoteList&) const;
    const Pass passes[] = {&RhythmModifierSettings::ApplyRandomOffsets, &RhythmModifierSettings::ApplyDurationOffsets,
        &RhythmModifierSettings::ApplyNoteLengths, &RhythmModifierSettings::ApplyRests,
        &RhythmModifierSettings::ApplySetRests, &RhythmModifierSettings::ApplyBreakNotes,
        &RhythmModifierSettings::ApplyJoinNotes};
    for (Pass pass : passes) {
        PhraseNoteList alone(rhythm);
        (settings.*pass)(alone);
        FuzzCheck(pass == &RhythmModifierSettings::ApplyBreakNotes || alone.CountEvents() <= rhythm.CountEvents());
        if (sameEvents(alone, rhythm))
            continue;
        for (int32 i = 0; i < alone.CountEvents(); ++i) {
            const PhraseNoteEvent& event = alone.events[i];
            FuzzCheck(i == 0 || alone.events[i - 1].start <= event.start);
            FuzzCheck(event.start >= alone.len || event.length > 0);
        }
    }
    using Step = void (RhythmModifierSettings::*)(PhraseNoteList&) const;
    for (Step step : {&RhythmModifierSettings::ApplyAccents, &RhythmModifierSettings::ApplySwing,
             &RhythmModifierSettings::ApplyHumanize}) {
        PhraseNoteList alone(rhythm);
        (settings.*step)(alone);
    }
    FuzzCheck(bytesOf(settings) == stored);
    return 0;
}
