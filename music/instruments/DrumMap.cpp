// drummap: the visible-note index and the chunk 'drm0'.
#include "music/instruments/DrumMap.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/PBuffer.h"

namespace {

// Names the General MIDI drum notes and keeps a drum map's presets together with an index of the
// visible ones. The index holds a visible preset's note and its position in presets, so
// IndexOfNote finds a note without looking at hidden entries. It goes stale when presets or their
// show values change, which is why CopyFrom and ReadChunk rebuild it at the end. WriteChunk and
// ReadChunk share one order: tag, name, count, then note, show value and name of each preset.
constexpr int32 kFirstDrumNote = 35;
constexpr const char* kDrumNames[] = {"Bass Drum 2", "Bass Drum 1", "Side Stick", "Snare Drum 1", "Hand Clap",
    "Snare Drum 2", "Low Tom 2", "Closed Hi-hat", "Low Tom 1", "Pedal Hi-hat", "Mid Tom 2", "Open Hi-hat",
    "Mid Tom 1", "High Tom 2", "Crash Cymbal 1", "High Tom 1", "Ride Cymbal 1", "Chinese Cymbal", "Ride Bell",
    "Tambourine", "Splash Cymbal", "Cowbell", "Crash Cymbal 2", "Vibra Slap", "Ride Cymbal 2", "High Bongo",
    "Low Bongo", "Mute High Conga", "Open High Conga", "Low Conga", "High Timbale", "Low Timbale", "High Agogo",
    "Low Agogo", "Cabasa", "Maracas", "Short Whistle", "Long Whistle", "Short Guiro", "Long Guiro", "Claves",
    "High Wood Block", "Low Wood Block", "Mute Cuica", "Open Cuica", "Mute Triangle", "Open Triangle"};

// strncpy writes no terminating zero when the text fills the space, so the last byte is set by
// hand: with size 4, "Kick" becomes "Kic". The size must be at least 1.
void copyName(char* target, int32 size, const char* text)
{
    std::strncpy(target, text != nullptr ? text : "", size_t(size - 1));
    target[size - 1] = 0;
}

} // namespace

const char* GetGeneralMIDIDrumName(int32 note)
{
    // Note 35 gives index 0 and note 81 index 46, the last of the 47 names; notes outside that
    // range give null.
    const int32 index = note - kFirstDrumNote;
    return index >= 0 && index < int32(std::size(kDrumNames)) ? kDrumNames[index] : nullptr;
}

void drumpreset::SetName(const char* text)
{
    copyName(name, kNameSize, text);
}

void drummap::SetName(const char* text)
{
    copyName(name, kNameSize, text);
}

void drummap::CopyFrom(const drummap& other)
{
    // Copying a map onto itself would clear the presets before they could be copied.
    if (&other == this)
        return;
    SetName(other.Name());
    presets.clear();
    for (const std::unique_ptr<drumpreset>& preset : other.presets)
        presets.push_back(std::make_unique<drumpreset>(*preset));
    UpdateVisibleIndex();
}

void drummap::UpdateVisibleIndex()
{
    visibleCount = 0;
    // Notes 36, 38 and 42 with the middle one hidden give visible notes 36, 42 and positions 0, 2.
    // Visible presets past kVisibleLimit stay out of the index, so IndexOfNote does not find them.
    for (size_t i = 0; i < presets.size() && visibleCount < kVisibleLimit; ++i) {
        if (presets[i]->show == 0)
            continue;
        visibleNotes[visibleCount] = uint8(presets[i]->note);
        visiblePositions[visibleCount] = int32(i);
        ++visibleCount;
    }
}

int32 drummap::IndexOfNote(int32 note)
{
    // -1 marks an index not built yet, unlike 0, which is a built index with nothing visible. When
    // two visible presets share a note, the earlier one is returned.
    if (visibleCount == -1)
        UpdateVisibleIndex();
    for (int32 i = 0; i < visibleCount; ++i) {
        if (visibleNotes[i] == uint8(note))
            return visiblePositions[i];
    }
    return -1;
}

int32 drummap::WriteChunk(PBuffer* buffer) const
{
    if (buffer == nullptr)
        return -1;
    buffer->AddUInt32(kChunkTag);
    buffer->AddCString(name);
    buffer->AddInt32(int32(presets.size()));
    for (const auto& preset : presets) {
        buffer->AddInt32(preset->note);
        buffer->AddInt32(preset->show);
        buffer->AddCString(preset->name);
    }
    return 0;
}

int32 drummap::ReadChunk(PBuffer* buffer)
{
    if (buffer == nullptr || buffer->Remaining() < 4)
        return -1;
    // The tag is read without moving the position, so a mismatch leaves both the buffer and this
    // map as they were.
    if (ReadLittleEndian32(buffer->Data() + buffer->Position()) != kChunkTag)
        return -1;
    buffer->SetPosition(buffer->Position() + 4);
    buffer->ReadString(name, kNameSize);
    presets.clear();
    if (buffer->Remaining() > 0) {
        int32 count = 0;
        buffer->ReadInt32(count);
        // A hostile count must not make billions of empty presets.
        const int32 fitting = buffer->Remaining() / kMinPresetBytes;
        if (count > fitting)
            count = fitting;
        // A negative count runs no rounds, which leaves the map without presets.
        for (int32 i = 0; i < count; ++i) {
            auto preset = std::make_unique<drumpreset>();
            int32 value = 0;
            buffer->ReadInt32(value);
            preset->note = int16(value);
            value = 0;
            buffer->ReadInt32(value);
            preset->show = int16(value);
            buffer->ReadString(preset->name, drumpreset::kNameSize);
            presets.push_back(std::move(preset));
        }
    }
    UpdateVisibleIndex();
    return 0;
}
