// Fuzzes filling a track's lines by a typed form and by the built-in forms: the first bytes
// choose the pool (0 to 16 phrases of lengths the bytes give, some of them 0 or negative), the
// variations, rhythms and settings, the rest is the form text. Every call ends, and every
// phrase placed starts inside its line.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "FuzzCheck.h"
#include "core/RandomNumbers.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kLineLength = 2048;
constexpr size_t kLongestText = 256;

// Two parts: one of two lines, one of a single line of two chords.
void shapeSong(Song& song)
{
    SongFragment* root = song.GetRootFragment();
    const std::vector<std::vector<int32>> parts = {{1, 1}, {2}};
    for (const std::vector<int32>& lines : parts) {
        auto* part = new SongFragment;
        root->AddChild(part);
        for (int32 chords : lines) {
            auto* line = new SongFragment;
            part->AddChild(line);
            for (int32 i = 0; i < chords; ++i) {
                auto* chord = new SongFragment;
                chord->length = kLineLength / chords;
                line->AddChild(chord);
            }
        }
    }
    song.MarkTreeChanged();
    song.UpdateTree();
}

std::unique_ptr<PhraseDef> phraseOfLength(int32 length, char name)
{
    auto definition = std::make_unique<PhraseDef>();
    definition->name = std::string(1, name).c_str();
    definition->length = length;
    for (int32 tick = 0; tick < length; tick += 256) {
        PhraseNoteEvent event;
        event.Init(tick, 256, 0, 0, 0, 0);
        definition->notes.AppendEvent(event);
    }
    definition->notes.len = std::max(length, 0);
    return definition;
}

// Every phrase starts inside the span, or at its end when it is what filling by index keeps of
// a phrase it cut at the end of the song's last line.
void checkStartsWithin(const Track& track, int32 from, int32 to, bool tailAllowed)
{
    for (PhraseInstance* phrase : track.phrases) {
        const int32 start = phrase->GetPosition();
        FuzzCheck(start >= from && (start < to || (tailAllowed && start == to)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes bytes(data, size);
    const int32 poolCount = bytes.Next<uint8_t>() % 17;
    const uint8_t settings = bytes.Next<uint8_t>();
    const int32 formIndex = int32(bytes.Next<int8_t>());
    const int32 variationCount = bytes.Next<uint8_t>() % 6;
    const int32 rhythmCount = bytes.Next<uint8_t>() % 3;
    const int32 overlap = (bytes.Next<uint8_t>() % 4) * 128;
    const uint8_t lineChoice = bytes.Next<uint8_t>();
    std::vector<std::unique_ptr<PhraseDef>> owned;
    std::vector<const PhraseDef*> pool;
    std::vector<int32> lengths;
    for (int32 i = 0; i < poolCount; ++i) {
        // 0 and negative lengths among them: the lines must still end.
        const int32 length = (int32(bytes.Next<uint8_t>() % 40) - 2) * 128;
        owned.push_back(phraseOfLength(length, char('A' + i)));
        pool.push_back(owned.back().get());
        lengths.push_back(length);
    }
    std::vector<std::unique_ptr<PhraseController>> ownedVariations;
    std::vector<const PhraseController*> variations;
    for (int32 i = 0; i < variationCount; ++i) {
        ownedVariations.push_back(std::make_unique<PhraseController>());
        ownedVariations.back()->name = i == 0 ? "Apply Rhythm" : "Rhythm Mapper";
        ownedVariations.back()->AddParam(-1);
        variations.push_back(ownedVariations.back().get());
    }
    std::vector<const PhraseDef*> rhythms;
    for (int32 i = 0; i < rhythmCount; ++i) {
        owned.push_back(phraseOfLength(512 * (i + 1), 'r'));
        rhythms.push_back(owned.back().get());
    }
    std::string text;
    while (!bytes.AtEnd() && text.size() < kLongestText)
        text += char(bytes.Next<uint8_t>());

    const rnd_context state{0x5EED5EEDu + size, 0xF00DF00Du};
    SetGlobalRandomState(&state);
    Song song;
    shapeSong(song);
    auto* track = new Track(Track::kKindInstrument, 1, nullptr, &song, false);
    song.AppendTrack(track);
    track->distributeVariations = settings & 0x1;
    track->rhythmMappingMode = (settings >> 1) % 3;
    track->variationDensity = float((settings >> 3) & 0x7) * 0.5f;
    track->rhythmCount = rhythmCount;
    const bool linkRepeats = (settings & 0x40) != 0;
    const int32 keepOrder = (settings >> 7) & 0x1;
    const int32 autoTranspose = (settings & 0x2) != 0 ? 129 : 0;

    auto byText = [&](SongFragment* fragment) {
        track->FillLinesByFormText(fragment, overlap, linkRepeats, PString(text.c_str()), poolCount, pool.data(),
            lengths.data(), variationCount, variations.data(), rhythmCount, rhythms.data(), autoTranspose, 1,
            keepOrder);
    };
    auto byForm = [&](SongFragment* fragment, int32 index, int32 count) {
        track->FillLinesByForm(fragment, overlap, linkRepeats, index, count, pool.data(), lengths.data(),
            variationCount, variations.data(), rhythmCount, rhythms.data(), autoTranspose, 1, keepOrder);
    };

    TList<SongFragment*> lines;
    song.GetRootFragment()->CollectByDepth(lines, SongFragment::kLineDepth, SongFragment::kLineDepth);
    FuzzCheck(lines.Count() == 3);
    SongFragment* line = lines.ItemAt(lineChoice % 3);
    byText(line);
    checkStartsWithin(*track, line->position, line->position + line->length, false);

    const int32 songEnd = 3 * kLineLength;
    byForm(song.GetRootFragment(), formIndex, poolCount);
    checkStartsWithin(*track, 0, songEnd, true);
    byText(song.GetRootFragment());
    checkStartsWithin(*track, 0, songEnd, true);
    byForm(song.GetRootFragment()->ChildAt(1)->ChildAt(0)->ChildAt(1), formIndex, 0);
    checkStartsWithin(*track, 0, songEnd, true);
    return 0;
}
