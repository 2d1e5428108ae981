// The standing "Expression" and "Audio Gain" variations and the expression of a phrase's
// notes from their accents.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "music/phrases/PhraseInstance.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/phrases/variations/ExpressionVariations.h"

namespace {

// The level is written after construction, so the fourth constructor argument never decides the
// accent. In the cases below 255, 254 and 253 are the strong, medium and weak accents, and lower
// levels are read as velocities.
PhraseNoteEvent eventAt(int32 start, uint8 level, int32 offset = 0)
{
    PhraseNoteEvent event(start, 64, 60, 100);
    event.level = level;
    event.offset = offset;
    return event;
}

} // namespace

TEST(ExpressionVariation, LoudnessByLevelAccentAndBackbeat)
{
    // A strong accent takes its loudness from slot 1, a medium one is 0.8, a weak one 0.6, and a
    // velocity is level / 127. The backbeat share is added on the second and fourth beats and
    // subtracted elsewhere, then slot 0 scales the result and it is clamped to 0..1. A weak accent
    // at 50% gives 0.6 * 0.5 = 0.3, and a medium one off a backbeat of 50 gives 0.8 - 0.5 = 0.3.
    struct Case {
        const char* what;
        int32 position;
        int32 start;
        int32 offset;
        uint8 level;
        float expression;
        float strong;
        float backbeat;
        float expected;
        int32 slots = 5;
    };
    // The beat follows from position + start - offset in bars of 1024 ticks, and only the
    // remainders 256 and 768 are backbeats. 1024 + 768 leaves 768, and 260 - 4 leaves 256, but
    // -1024 + 256 stays -768 because the C++ remainder keeps the sign. Level 200 is -56 as a
    // signed byte, which clamps to 0.
    const std::vector<Case> cases = {
        {"a velocity over 127", 0, 0, 0, 100, 100, 100, 0, 100.0f / 127.0f},
        {"a strong accent at 200% is clamped", 0, 0, 0, 255, 200, 100, 0, 1.0f},
        {"a medium accent", 0, 0, 0, 254, 100, 100, 0, 0.8f},
        {"a weak accent at half expression", 0, 0, 0, 253, 50, 100, 0, 0.3f},
        {"a level above 127 reads as a negative byte", 0, 0, 0, 200, 100, 100, 0, 0.0f},
        {"backbeat on the second beat", 0, 256, 0, 254, 100, 100, 50, 1.0f},
        {"off the backbeat", 0, 128, 0, 254, 100, 100, 50, 0.3f},
        {"the fourth beat of the next bar", 1024, 768, 0, 254, 100, 100, 50, 1.0f},
        {"moved to 260 by its offset, nominally on 256", 0, 260, 4, 254, 100, 100, 50, 1.0f},
        {"before the song's start: -768 is no backbeat", -1024, 256, 0, 254, 100, 100, 50, 0.3f},
        {"a weak accent lowered off the backbeat", 0, 0, 0, 253, 100, 100, 50, 0.1f},
        {"four slots: no backbeat", 0, 128, 0, 254, 100, 100, 50, 0.8f, 4},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhraseController> expression(CreateExpressionController());
        expression->SetParamValue(0, c.expression);
        expression->SetParamValue(1, c.strong);
        expression->SetParamValue(4, c.backbeat);
        // The slot goes only after its value has been set above. Without it the medium accent at
        // tick 128 keeps its plain 0.8, where five slots would give 0.3.
        if (c.slots == 4)
            expression->params.RemoveAt(4);
        PhraseInstance phrase(nullptr);
        phrase.position = c.position;
        phrase.workingNotes = PhraseNoteList(2048);
        phrase.workingNotes.AppendEvent(eventAt(c.start, c.level, c.offset));
        expression->Apply(&phrase, nullptr);
        EXPECT_NEAR(phrase.workingNotes.events[0].expr, c.expected, 1e-5) << c.what;
        // The level carries the accent code that the expression is computed from, so overwriting
        // it would make a second Apply start from something else.
        EXPECT_EQ(phrase.workingNotes.events[0].level, c.level) << c.what << ": the level stays";
    }
}

// The expected values are recomputed from the controller's own GetParamValue at each note's tick,
// so the test holds whatever the curve yields between its two points. Slots 0, 1 and 4 are
// automated one at a time while the others stay constant.
TEST(ExpressionVariation, AnAutomatedOptionIsReadAtEachNote)
{
    for (const int32 slot : {0, 1, 4}) {
        std::unique_ptr<PhraseController> expression(CreateExpressionController());
        expression->SetParamValue(4, 50);
        PhraseControllerParam& option = expression->params[slot];
        // The slot must stop being fixed before its value can come from the curve points added
        // next.
        option.flags &= ~PhraseControllerParam::kFixed;
        expression->SetParamCurveValue(slot, 512, 20.0f);
        expression->SetParamCurveValue(slot, 1536, 90.0f);
        PhraseInstance phrase(nullptr);
        phrase.position = 512;
        phrase.workingNotes = PhraseNoteList(2048);
        for (int32 start = 0; start < 2048; start += 256)
            phrase.workingNotes.AppendEvent(eventAt(start, 255));
        expression->Apply(&phrase, nullptr);
        std::vector<float> found;
        for (const PhraseNoteEvent& event : phrase.workingNotes.events) {
            // Curve points lie on song ticks, not on ticks within the phrase: with the phrase at
            // 512, the note at start 256 reads the curve at 768.
            const int32 tick = phrase.position + event.start;
            const float strong = expression->GetParamValue(1, tick) * 0.01f;
            const float emphasis = expression->GetParamValue(4, tick) * 0.01f;
            // Notes lie 256 ticks apart from 512 on, so they fall off and on a backbeat in turn:
            // 512 is off, 768 on, 1024 off, 1280 on.
            const bool onBackbeat = tick % 1024 == 256 || tick % 1024 == 768;
            const float loudness = onBackbeat ? std::min(strong + emphasis, 1.0f) : std::max(strong - emphasis, 0.0f);
            const float expected = std::clamp(expression->GetParamValue(0, tick) * loudness * 0.01f, 0.0f, 1.0f);
            EXPECT_NEAR(event.expr, expected, 1e-5) << "slot " << slot << " at " << tick;
            found.push_back(event.expr);
        }
        std::sort(found.begin(), found.end());
        // All notes are strong accents, so constant options could give at most two values, one on
        // the backbeat and one off it. A third value proves that the curve is read note by note.
        // The sort comes first because std::unique only drops neighbouring duplicates.
        EXPECT_GT(std::unique(found.begin(), found.end()) - found.begin(), 2) << "slot " << slot << " follows its curve";
    }
}

// Each phrase starts with an expression of 0.25, which the variation cannot produce from these
// settings, so a phrase still at 0.25 was not visited. A visited one gets 50% of a full strong
// accent, 0.5.
TEST(ExpressionVariation, RangeModeVisitsThePhrasesOfTheRange)
{
    std::unique_ptr<PhraseController> expression(CreateExpressionController());
    expression->SetParamValue(0, 50);
    std::vector<std::unique_ptr<PhraseInstance>> owned;
    TList<PhraseInstance*> phrases;
    for (int32 position : {0, 1024, 4096}) {
        auto phrase = std::make_unique<PhraseInstance>(nullptr);
        phrase->position = position;
        phrase->workingNotes = PhraseNoteList(1024);
        phrase->workingNotes.AppendEvent(eventAt(0, 255));
        phrase->workingNotes.events[0].expr = 0.25f;
        // The list holds bare pointers while the vector owns the phrases. The pointer has to be
        // taken before the move below, which leaves the local one null.
        phrases.Add(phrase.get());
        owned.push_back(std::move(phrase));
    }
    PhraseRangeRequest request;
    request.phrases = &phrases;
    request.from = 1024;
    request.to = 2048;
    // The same Apply serves a single phrase and a range; the flag is set before a request is
    // handed over in place of a phrase.
    expression->flags |= PhraseControllerFlags::RangeMode;
    expression->Apply(&request, nullptr);
    // This phrase covers 0 to 1024 and the range starts at 1024, so merely touching the start
    // counts as inside.
    EXPECT_FLOAT_EQ(owned[0]->workingNotes.events[0].expr, 0.5f) << "ends at the range's start: reaches in";
    EXPECT_FLOAT_EQ(owned[1]->workingNotes.events[0].expr, 0.5f);
    EXPECT_FLOAT_EQ(owned[2]->workingNotes.events[0].expr, 0.25f) << "after the range";
}

TEST(ExpressionVariation, AudioGainChangesNothing)
{
    std::unique_ptr<PhraseController> gain(CreateAudioGainController());
    EXPECT_EQ(gain->name, PString("Audio Gain"));
    PhraseInstance phrase(nullptr);
    phrase.workingNotes = PhraseNoteList(1024);
    // The level doubles as the start, which gives every note a different start and makes a swapped
    // or moved note visible.
    for (uint8 level : {0, 100, 253, 254, 255})
        phrase.workingNotes.AppendEvent(eventAt(level, level));
    // One note gets an expression of its own, so a gain that reset the field would be noticed as
    // well.
    phrase.workingNotes.events[2].expr = 0.3f;
    // A copy taken before the first Apply; both runs, on the phrase alone and through a range, are
    // compared with it at once.
    const PhraseNoteList before = phrase.workingNotes;
    gain->Apply(&phrase, nullptr);
    TList<PhraseInstance*> phrases;
    phrases.Add(&phrase);
    PhraseRangeRequest request;
    request.phrases = &phrases;
    request.to = 4096;
    gain->flags |= PhraseControllerFlags::RangeMode;
    gain->Apply(&request, nullptr);
    // The loop indexes both lists by the same count, so a difference has to end the test here.
    ASSERT_EQ(phrase.workingNotes.CountEvents(), before.CountEvents());
    for (int32 i = 0; i < before.CountEvents(); i++) {
        EXPECT_EQ(phrase.workingNotes.events[i].level, before.events[i].level);
        EXPECT_EQ(phrase.workingNotes.events[i].expr, before.events[i].expr);
        EXPECT_EQ(phrase.workingNotes.events[i].start, before.events[i].start);
    }
}

TEST(ExpressionVariation, ExpressionFromAccents)
{
    struct Case {
        uint8 level;
        float expr;
    };
    // No options take part here: the accents 255, 254 and 253 give 1, 0.8 and 0.6. Levels 128 to
    // 252 are negative as signed bytes (252 is -4) and end at 0, while 0 to 127 are divided by
    // 127.
    const std::vector<Case> cases = {{127, 1.0f}, {0, 0.0f}, {200, 0.0f}, {64, 64.0f / 127.0f}, {255, 1.0f},
        {254, 0.8f}, {253, 0.6f}, {128, 0.0f}, {252, 0.0f}};
    for (bool fromBase : {false, true}) {
        PhraseInstance phrase(nullptr);
        PhraseNoteList& list = fromBase ? phrase.baseNotes : phrase.workingNotes;
        for (const Case& c : cases)
            list.AppendEvent(eventAt(0, c.level));
        phrase.SetExpressionFromAccents(fromBase);
        for (size_t i = 0; i < cases.size(); i++)
            EXPECT_FLOAT_EQ(list.events[int32(i)].expr, cases[i].expr) << int(cases[i].level);
        // The list that was not asked for must stay empty, so the flag selects one list and the
        // call does not fill the other from it.
        const PhraseNoteList& other = fromBase ? phrase.workingNotes : phrase.baseNotes;
        EXPECT_EQ(other.CountEvents(), 0);
    }
}
