// The break pass of the rhythm modifier against a straightforward model of it: random
// monophonic rhythms (some notes locked), grids of powers of two, shares and both orders. The
// model walks every group on every split, as the pass once did, and must pick the same lines
// and stop at the same bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhraseNoteListTestHelpers.h"
#include "core/RandomNumbers.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/RhythmModifierFrame.h"
#include "music/notes/RhythmModifierSettings.h"

namespace {

struct Piece {
    int64 start = 0;
    int64 end = 0;
    bool free = true;
    int32 note = 60;
};

// The lines of a power-of-two grid strictly inside [start, end), starts not negative.
int64 linesInside(const Piece& piece, int32 division)
{
    if (!piece.free || piece.end <= piece.start)
        return 0;
    return std::max<int64>(0, (piece.end - 1) / division - piece.start / division);
}

int64 lineAt(const Piece& piece, int32 division, int64 index)
{
    return (piece.start / division + 1 + index) * division;
}

// The pass as a plain walk over the pieces, each split drawing once.
EventTimes breakByModel(std::vector<Piece> pieces, const RhythmModifierSettings& settings)
{
    const int32 division = settings.breakDivision;
    int64 totalLines = 0;
    for (const Piece& piece : pieces)
        totalLines += linesInside(piece, division);
    rnd_context state = settings.breakRandom;
    const int64 splits = CountFromAmount(totalLines, settings.breakAmount);
    for (int64 split = 0; split < splits && int64(pieces.size()) < kMostPassNotes; ++split) {
        int64 least = 0;
        if (settings.breakOrder == 0) {
            for (const Piece& piece : pieces)
                least = std::max(least, piece.end - piece.start);
        }
        auto weight = [&](const Piece& piece) {
            return piece.end - piece.start >= least ? linesInside(piece, division) : 0;
        };
        int64 candidates = 0;
        for (const Piece& piece : pieces)
            candidates += weight(piece);
        if (candidates == 0)
            break;
        int64 pick = PickFromFraction(candidates, RandomDouble(&state));
        size_t index = 0;
        for (; pick >= weight(pieces[index]); ++index)
            pick -= weight(pieces[index]);
        Piece right = pieces[index];
        right.start = lineAt(pieces[index], division, pick);
        pieces[index].end = right.start;
        pieces.insert(pieces.begin() + std::ptrdiff_t(index + 1), right);
    }
    EventTimes out;
    for (const Piece& piece : pieces)
        out.emplace_back(int32(piece.start), int32(piece.end - piece.start), piece.note);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(RhythmBreakPass, PicksTheLinesOfAPlainWalk)
{
    rnd_context dice{0x9E3779B97F4A7C15ULL, 0xD1B54A32D192ED03ULL};
    auto draw = [&](int32 low, int32 high) { return low + int32(RandomDouble(&dice) * (high - low + 1)); };
    for (int32 round = 0; round < 300; ++round) {
        std::vector<TestEvent> events;
        std::vector<Piece> pieces;
        int32 tick = draw(0, 100);
        const int32 count = draw(1, 12);
        for (int32 i = 0; i < count; ++i) {
            // Onsets more than the pass's tolerance apart, so every note is a group of its own.
            const int32 length = draw(17, 1500);
            const bool locked = draw(0, 3) == 0;
            events.push_back({tick, length, 40 + i, locked ? NOTE_ABSOLUTE | NOTE_LOCKED : NOTE_ABSOLUTE});
            pieces.push_back({tick, int64(tick) + length, !locked, 40 + i});
            tick += length + (draw(0, 1) == 0 ? 0 : draw(1, 200));
        }
        RhythmModifierSettings settings;
        settings.breakAmount = float(draw(1, 1000)) / 1000.0f;
        settings.breakDivision = 1 << draw(0, 7);
        settings.breakOrder = uint8(draw(0, 1));
        settings.breakRandom = {uint64(draw(1, 1 << 30)) * 2654435761ULL, uint64(round + 1) * 40503ULL};
        PhraseNoteList list = MakePhraseList(tick, events);
        settings.ApplyBreakNotes(list);
        EventTimes broken = TimesOf(list);
        std::sort(broken.begin(), broken.end());
        ASSERT_EQ(broken, breakByModel(pieces, settings))
            << "round " << round << ", grid " << settings.breakDivision << ", order " << int(settings.breakOrder)
            << ", share " << settings.breakAmount;
    }
}
