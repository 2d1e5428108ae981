/*
 * Picks a reader by the path's ending, has it write one line of text into a fixed buffer and wraps
 * that line in a label. MIDI is tried first, then WAV, then AIFF. The buffer starts uninitialised,
 * so it is read only after a reader has returned true.
 */
#include "audio/files/MediaInfoLabel.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "audio/files/AIFFFile.h"
#include "audio/files/WAVFile.h"
#include "core/PString.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/song/midi/MIDIFileImport.h"
#include "ui/widgets/UILabel.h"

namespace {

constexpr uint32 kInfoColorToken = 0xF90000;
constexpr uint32 kInfoAlpha = 0xA0;
constexpr uint32 kLabelFlags = 1;

bool endsWithAny(const char* path, std::initializer_list<const char*> endings)
{
    const size_t length = std::strlen(path);
    for (const char* ending : endings) {
        const size_t size = std::strlen(ending);
        // The length test keeps the pointer from going before the start of a short path. For
        // "a.wav" and ".wav", 5 >= 4 holds and the compare starts at index 1.
        if (length >= size && std::strcmp(path + length - size, ending) == 0)
            return true;
    }
    return false;
}

bool describeMIDI(const char* path, char* buffer, size_t capacity)
{
    if (!endsWithAny(path, {".mid", ".MID", ".midi", ".MIDI", ".smf", ".SMF"}))
        return false;
    MIDIFileImport import(path);
    if (!import.IsValid())
        return false;
    std::snprintf(buffer, capacity, "MIDI %.2f BPM, %d/%d, %d tracks", double(import.tempo), int(import.numerator),
        int(import.denominator), int(import.trackCount));
    return true;
}

bool describe(const char* path, char* buffer, size_t capacity)
{
    if (describeMIDI(path, buffer, capacity))
        return true;
    if (endsWithAny(path, {".wav", ".WAV", ".wave", ".WAVE", ".bwf", ".BWF"}))
        return WAVFile::DescribeWAVFile(path, buffer, capacity);
    if (endsWithAny(path, {".aif", ".AIF", ".aiff", ".AIFF"}))
        return AIFFFile::DescribeAIFFFile(path, buffer, capacity);
    return false;
}

}  // namespace

UILabel* MakeMediaInfoLabel(const char* path)
{
    char text[512];
    if (path == nullptr || !describe(path, text, sizeof text))
        return nullptr;
    // The mask clears the top byte so that the alpha replaces it: 0xA0 << 24 is 0xA0000000, OR-ed
    // over the low 24 bits.
    const uint32 color = (UIColorManager::Get()->GetColor(kInfoColorToken) & 0x00FFFFFF) | (kInfoAlpha << 24);
    return new UILabel(RichText::Escape(text).String(), color, UILabel::SHADOW_NONE, 0, nullptr, kLabelFlags);
}
