// The track's phrase list: indexing and look-ups, ranges and selection, the phrase order, and
// validation: ghost chains (damaged ones too), phrases past the song's end, Phrase Morphers and
// the report the application receives, and validation beside a song bound to another thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PThread.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/phrases/PhraseController.h"
#include "music/song/TickRange.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

constexpr uint32 kMorpher = TrackPhraseFlags::PhraseMorpher;

} // namespace

TEST(TrackPhraseList, IndexesAndLookUps)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PhraseInstance* a = PutPhrase(*track, 0, 512);
    PhraseInstance* b = PutPhrase(*track, 512, 256);
    PhraseInstance* c = PutPhrase(*track, 1024, 512);
    // The first and last phrase share an id on purpose, so the look-up by id has a duplicate to
    // choose from.
    a->id = 7;
    c->id = 7;
    b->id = 9;
    EXPECT_EQ(track->GetPhrase(-1), nullptr);
    EXPECT_EQ(track->GetPhrase(track->CountPhrases()), nullptr);
    EXPECT_EQ(track->GetPhrase(2), c);
    EXPECT_TRUE(track->HasPhrase(b));
    PhraseInstance stranger(nullptr);
    EXPECT_FALSE(track->HasPhrase(&stranger));
    EXPECT_EQ(track->FindPhraseById(7), a) << "the first with the id";
    EXPECT_EQ(track->FindPhraseById(8), nullptr);

    struct Case {
        const char* what;
        PhraseInstance* found;
        PhraseInstance* expected;
    };
    // A phrase covers its start but not its end: 512 + 256 makes 767 the last tick of b. A false
    // second argument asks for an exact match, and true allows the next start or the nearest end:
    // from 900, b's end at 768 is 132 away, against 388 for a and 636 for c.
    const std::vector<Case> cases = {
        {"at a start", track->PhraseAt(512), b},
        {"at the last tick", track->PhraseAt(767), b},
        {"in a gap", track->PhraseAt(800), nullptr},
        {"starting exactly", track->PhraseStartingAt(512, false), b},
        {"starting exactly, none", track->PhraseStartingAt(600, false), nullptr},
        {"starting at or after", track->PhraseStartingAt(600, true), c},
        {"ending exactly", track->PhraseEndingNear(768, false), b},
        {"ending exactly, none", track->PhraseEndingNear(770, false), nullptr},
        {"ending nearest", track->PhraseEndingNear(900, true), b},
        // a ends at 512 (distance 88), b at 768 (distance 168): a.
        {"ending nearest before", track->PhraseEndingNear(600, true), a},
        {"ending nearest after all", track->PhraseEndingNear(5000, true), c},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST(TrackPhraseList, EqualEndsGoToTheNearerStart)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 1024);
    // Both phrases end at 1024, 24 ticks from 1000, so the starts decide: 768 is 232 away and 0 is
    // 1000 away. The longer phrase stands first in the list, so taking the first match would fail.
    PhraseInstance* shorter = PutPhrase(*track, 768, 256);
    EXPECT_EQ(track->PhraseEndingNear(1000, true), shorter);
}

TEST(TrackPhraseList, PhrasesInRange)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 2048);     // covers the whole range
    PutPhrase(*track, 512, 256);    // reaches in from before, ends inside
    PutPhrase(*track, 1024, 256);   // wholly inside
    PutPhrase(*track, 1536, 1024);  // starts inside, ends after
    struct Case {
        bool overlapping;
        std::vector<int32> expected;
    };
    // In the range 640..2000 the strict search wants both ends inside. The overlapping one wants
    // at least one end inside, so the phrase 0..2048, which covers the range with both ends
    // outside it, is not found either way.
    const std::vector<Case> cases = {{false, {1024}}, {true, {512, 1024, 1536}}};
    for (const Case& c : cases) {
        TList<PhraseInstance*> found;
        // The null entry must be cleared by the call; left in, it would be dereferenced in the
        // loop below.
        found.Add(nullptr);
        track->GetPhrasesInRange(found, 640, 2000, c.overlapping);
        std::vector<int32> starts;
        for (PhraseInstance* phrase : found)
            starts.push_back(phrase->GetPosition());
        EXPECT_EQ(starts, c.expected) << c.overlapping;
    }
}

TEST(TrackPhraseList, NotesInRangeAndRenderedNotes)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* first = PutPhrase(*track, 0, 1024);
    first->def.notes.AddEvent(PhraseNoteEvent(0, 64, 60, 100));
    first->def.notes.AddEvent(PhraseNoteEvent(512, 64, 62, 100));
    PhraseInstance* second = PutPhrase(*track, 1024, 1024);
    second->def.notes.AddEvent(PhraseNoteEvent(0, 64, 64, 100));
    // This note goes into the working notes, not the definition. At song tick 1280 it lies within
    // 0..2048, yet the range search must not return it.
    second->workingNotes.AddEvent(PhraseNoteEvent(256, 64, 65, 100));

    struct Case {
        int32 from;
        int32 to;
        std::vector<int32> starts;
    };
    // Starts come back in song ticks, so the second phrase's note at 0 is reported at 1024. A
    // range of no width, 512..512, still finds the note starting on that tick.
    const std::vector<Case> cases = {{0, 2048, {0, 512, 1024}}, {500, 1100, {512, 1024}}, {512, 512, {512}},
        {600, 1000, {}}};
    for (const Case& c : cases) {
        TArray<PhraseNoteEvent> notes = track->GetNotesInRange(c.from, c.to);
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : notes)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.starts) << c.from << ".." << c.to;
    }

    PhraseDef into;
    // The definition is filled beforehand to show what collecting replaces: the old note goes, the
    // length of 333 stays. The one note left is the second phrase's working note, at 1024 + 256 =
    // 1280.
    into.notes.len = 333;
    into.notes.AddEvent(PhraseNoteEvent(1, 1, 1, 1));
    track->CollectRenderedNotes(into);
    ASSERT_EQ(into.notes.CountEvents(), 1);
    EXPECT_EQ(into.notes.GetEvent(0)->start, 1280);
    EXPECT_EQ(into.notes.len, 333);
}

TEST(TrackPhraseList, Selection)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    int32 from = 5;
    int32 to = 5;
    // Both outputs are written even when the answer is false: the 5s are replaced by -10001 and 0.
    // Callers have to go by the return value, not by the numbers.
    EXPECT_FALSE(track->GetSelectionRange(&from, &to)) << "an empty track";
    EXPECT_EQ(from, -10001);
    EXPECT_EQ(to, 0);

    // The start lies below the -10001 that stands for no selection, so a search for the earliest
    // start that began from that value would miss this phrase.
    PhraseInstance* early = PutPhrase(*track, -20000, 512);
    PutPhrase(*track, 1024, 512);
    PhraseInstance* late = PutPhrase(*track, 3000, 100);
    // A null pointer is accepted for an end the caller does not need.
    EXPECT_FALSE(track->GetSelectionRange(&from, nullptr)) << "nothing selected";
    EXPECT_EQ(track->SelectAllPhrases(), 3);
    // The count is of phrases whose state changed, so selecting again gives 0.
    EXPECT_EQ(track->SelectAllPhrases(), 0);
    EXPECT_EQ(track->DeselectAllPhrases(), 3);
    early->selected = 1;
    late->selected = 1;
    // The range runs from the earliest selected start to the latest selected end, 3000 + 100. The
    // unselected phrase between them does not split it.
    ASSERT_TRUE(track->GetSelectionRange(&from, &to)) << "a phrase before tick -9999 counts";
    EXPECT_EQ(from, -20000);
    EXPECT_EQ(to, 3100);
    TList<PhraseInstance*> selected;
    track->GetSelectedPhrases(selected);
    ASSERT_EQ(selected.Count(), 2);
    EXPECT_EQ(selected.ItemAt(0), early);
    TList<PhraseInstance*> filtered;
    track->GetListOfSelectedPhrases(filtered);
    EXPECT_EQ(filtered.Count(), 2);
    EXPECT_EQ(track->ListOfSelectedPhrases().ItemAt(1), late);
}

TEST(TrackPhraseList, EqualPositionsSortTheSameEveryTime)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* source = PutPhrase(*track, 0, 256);
    // Six phrases share tick 512, every other one a ghost, so position alone cannot order them.
    // The phrase at 256 is added last to leave the list truly unsorted.
    for (int32 i = 0; i < 6; ++i) {
        PhraseInstance* phrase = PutPhrase(*track, 512, 256);
        if (i % 2 == 0)
            phrase->ghostOf = source;
    }
    PutPhrase(*track, 256, 256);
    // The phrases went straight into the list, so the flag is set by hand here and after each
    // reversal.
    track->needsSort = true;
    track->SortPhrases(true);
    EXPECT_FALSE(track->needsSort);
    // The order of the first sort is taken as the reference. The test does not fix which of the
    // equal phrases comes first, only that the choice does not depend on the order they came in.
    const std::vector<PhraseInstance*> first(track->phrases.begin(), track->phrases.end());
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 256, 512, 512, 512, 512, 512, 512}));
    for (int32 round = 0; round < 5; ++round) {
        // Reverse the list, then sort it again.
        for (int32 i = 0; i < track->phrases.Count() / 2; ++i)
            track->phrases.SwapItems(i, track->phrases.Count() - 1 - i);
        track->needsSort = true;
        track->SortPhrases(true);
        EXPECT_EQ(std::vector<PhraseInstance*>(track->phrases.begin(), track->phrases.end()), first) << round;
    }
    for (PhraseInstance* a : track->phrases) {
        for (PhraseInstance* b : track->phrases) {
            if (a != b) {
                // Swapping the arguments must flip the sign for every pair, ties at tick 512
                // included. Sorting needs this, as a comparison that contradicts itself gives no
                // dependable order.
                EXPECT_EQ(ComparePhrasesByPosition(a, b), -ComparePhrasesByPosition(b, a));
            }
        }
    }
}

TEST(TrackPhraseValidation, GhostChains)
{
    struct Case {
        const char* what;
        // Each phrase's ghost source by index, -1 for none; all at distinct positions.
        std::vector<int32> sources;
        std::vector<int32> expected;
    };
    // In each group the earliest phrase ends up as the root and the others point straight at it,
    // with no ghost of a ghost left. For {1, 2, 1} phrase 0 leads into the ring of 1 and 2; it
    // loses its source and both others get 0.
    const std::vector<Case> cases = {
        {"C of B of A ends at A", {-1, 0, 1}, {-1, 0, 0}},
        {"a ghost placed before its source becomes the root", {2, 2, -1}, {-1, 0, 0}},
        {"a phrase naming itself", {0, -1}, {-1, -1}},
        {"two naming each other", {1, 0}, {-1, 0}},
        {"three in a ring", {1, 2, 0}, {-1, 0, 0}},
        {"a chain into a ring", {1, 2, 1}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 8192);
        Track* track = AddPlainTrack(song);
        std::vector<PhraseInstance*> placed;
        for (size_t i = 0; i < c.sources.size(); ++i)
            placed.push_back(PutPhrase(*track, int32(i) * 1024, 512));
        // The sources are set in a second pass because a phrase may name one placed after it.
        for (size_t i = 0; i < c.sources.size(); ++i)
            placed[i]->ghostOf = c.sources[i] >= 0 ? placed[size_t(c.sources[i])] : nullptr;
        track->ValidatePhrases();
        std::vector<int32> sources;
        for (PhraseInstance* phrase : track->phrases)
            sources.push_back(track->phrases.IndexOf(phrase->ghostOf));
        EXPECT_EQ(sources, c.expected) << c.what;
        for (PhraseInstance* phrase : track->phrases) {
            // Also shows that the walk to the root comes to an end once the damaged chains are
            // mended.
            EXPECT_EQ(phrase->GetGhostRoot()->ghostOf, nullptr) << c.what;
        }
    }
}

TEST(TrackPhraseValidation, TheEarlierGhostTakesTheRootsDefinitionAndNotes)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* early = PutPhrase(*track, 0, 512);
    PhraseInstance* middle = PutPhrase(*track, 1024, 512);
    PhraseInstance* root = PutPhrase(*track, 2048, 768);
    root->def.name = "Root";
    root->def.notes.AddEvent(PhraseNoteEvent(0, 64, 67, 100));
    // A base note is added besides the definition's note, because both lists have to move to the
    // new root.
    root->baseNotes.AddEvent(PhraseNoteEvent(128, 64, 69, 100));
    early->ghostOf = root;
    middle->ghostOf = root;
    // Cleared first, so that the dirty flag seen at the end comes from validation and not from
    // setting up.
    track->dirty = false;
    track->ValidatePhrases();
    EXPECT_EQ(early->ghostOf, nullptr);
    // The old root turns into a ghost of the phrase that replaced it, and the other ghost is
    // pointed at the new root too.
    EXPECT_EQ(root->ghostOf, early);
    EXPECT_EQ(middle->ghostOf, early);
    EXPECT_EQ(early->def.name, PString32("Root"));
    // The length comes over with the rest of the definition: 768 from the old root instead of the
    // 512 the phrase was placed with.
    EXPECT_EQ(early->def.length, 768);
    ASSERT_EQ(early->def.notes.CountEvents(), 1);
    EXPECT_EQ(early->def.notes.GetEvent(0)->note_index, 67);
    ASSERT_EQ(early->baseNotes.CountEvents(), 1);
    EXPECT_EQ(early->baseNotes.GetEvent(0)->start, 128);
    EXPECT_TRUE(track->needsSort);
    EXPECT_TRUE(track->dirty);
    EXPECT_TRUE(track->fullRebuild);
}

TEST(TrackPhraseValidation, PhrasesPastTheSongsEnd)
{
    // The application has to run before validation for an alert to be caught at all, and being
    // declared first it outlives the song.
    AlertCatcher alerts;
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PutPhrase(*track, 0, 512);
    PutPhrase(*track, 4096, 512);
    // One tick separates kept from dropped: a start at 4096, exactly the song's length, stays, and
    // 4097 goes.
    PutPhrase(*track, 4097, 512);
    track->ValidatePhrases();
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 4096}));
    EXPECT_TRUE(alerts.Drain().empty()) << "dropped silently";
}

TEST(TrackPhraseValidation, PhraseMorphersAndTheirReport)
{
    struct Placed {
        int32 position;
        int32 length;
        bool morpher;
    };
    struct Case {
        const char* what;
        std::vector<Placed> phrases;
        std::vector<int32> remaining;
        std::vector<std::string> alerts;
    };
    // A morpher needs a plain phrase ending exactly where it starts. In the last case the morpher
    // at 1024 follows a morpher, and the one at 2000 has a gap before it since the nearest end is
    // 1536. Both go into one alert, with the missing source named first although that morpher
    // stands later.
    const std::vector<Case> cases = {
        {"a morpher after a plain phrase stays", {{0, 512, false}, {512, 512, true}, {1024, 512, false}},
            {0, 512, 1024}, {}},
        {"two morphers back to back", {{0, 512, false}, {512, 512, true}, {1024, 512, true}}, {0, 512},
            {"1 phrase was removed for the following reason(s):\n"
             "- two Phrase Morphers one after the other is not allowed\n"}},
        {"no source and a morpher after a morpher",
            {{0, 512, false}, {512, 512, true}, {1024, 512, true}, {2000, 500, true}}, {0, 512},
            {"2 phrases were removed for the following reason(s):\n"
             "- no source phrase found for Phrase Morpher\n"
             "- two Phrase Morphers one after the other is not allowed\n"}},
    };
    for (const Case& c : cases) {
        // A new application for each case keeps the alerts of one from showing up in the next.
        AlertCatcher alerts;
        Song song;
        ShapeSong(song, 8192);
        Track* track = AddPlainTrack(song);
        for (const Placed& p : c.phrases)
            PutPhrase(*track, p.position, p.length, p.morpher ? kMorpher : 0);
        track->ValidatePhrases();
        EXPECT_EQ(PositionsOf(*track), c.remaining) << c.what;
        EXPECT_EQ(alerts.Drain(), c.alerts) << c.what;
    }
}

TEST(TrackPhraseValidation, TheMorphersGeneratorKeepsItsSourceAndTarget)
{
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* source = PutPhrase(*track, 0, 512);
    PhraseInstance* morpher = PutPhrase(*track, 512, 512, kMorpher);
    // Neither this morpher nor the one at 1536 may become the target, so the search has to pass
    // over both to reach the phrase at 2048.
    PutPhrase(*track, 1024, 256, kMorpher);
    PutPhrase(*track, 1536, 256, kMorpher);
    PhraseInstance* target = PutPhrase(*track, 2048, 256);
    morpher->def.generator = std::make_unique<PhraseController>();
    PhraseController::Param* option = morpher->def.generator->AddParam(-1);
    option->curve.InsertPoint(0, 0.0f, 1, 0, false);
    option->curve.InsertPoint(512, 0.5f, 1, 0, false);
    // The points are made by hand so that there is one for the source and one for the target;
    // validation then fills in their references.
    ASSERT_EQ(option->CountCurvePoints(), 2);
    track->ValidatePhrases();
    EXPECT_EQ(option->GetCurvePoint(0)->reference, source);
    EXPECT_EQ(option->GetCurvePoint(1)->reference, target) << "the next phrase that is not a morpher";
}

TEST(TrackPhraseValidation, AMorpherFromItsInitializerKeepsBothNeighbours)
{
    // Made as the generator list makes it (and as it is stored), the morpher's first option
    // holds one curve point. Its target goes onto a second point that leaves the option's
    // value as it was; validating again adds no further point.
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    PhraseInstance* source = PutPhrase(*track, 0, 512);
    PhraseInstance* morpher = PutPhrase(*track, 512, 512, kMorpher);
    morpher->def.generator = std::make_unique<PhraseController>();
    InitializePhraseMorpher(&morpher->def);
    PhraseInstance* target = PutPhrase(*track, 1024, 512);
    // The reference is kept across both validations and the removal, so the generator must remain
    // the same object throughout.
    PhraseController& generator = *morpher->def.generator;
    ASSERT_EQ(generator.CountParamCurvePoints(0), 1);
    // The second pass must find the target's point already there; adding one on every validation
    // would make the curve grow without end.
    for (int32 pass = 0; pass < 2; ++pass) {
        track->ValidatePhrases();
        ASSERT_EQ(generator.CountParamCurvePoints(0), 2) << "pass " << pass;
        EXPECT_EQ(generator.GetParamCurvePoint(0, 0)->reference, source) << "pass " << pass;
        EXPECT_EQ(generator.GetParamCurvePoint(0, 1)->reference, target) << "pass " << pass;
    }
    // The ticks are the start, the middle, the end and far past the end of the 512-tick morpher,
    // so the added point may not bend the value at either side.
    for (int32 tick : {0, 256, 512, 4096}) {
        EXPECT_EQ(generator.GetParamValue(0, tick), 0.0f) << tick;
    }
    track->RemovePhrase(target, true, true);
    // Removing the target clears the reference but leaves the point, so nothing still names a
    // phrase that is no longer in the track.
    EXPECT_EQ(generator.CountParamCurvePoints(0), 2);
    EXPECT_EQ(generator.GetParamCurvePoint(0, 1)->reference, nullptr) << "no target any more";
}

TEST(TrackPhraseValidation, NothingIsPostedWithoutAnApplication)
{
    // The test means something only if no application is running, so it stops here if one is left
    // from elsewhere.
    ASSERT_EQ(PApplication::Current(), nullptr);
    Song song;
    ShapeSong(song, 8192);
    Track* track = AddPlainTrack(song);
    // With nothing ending at tick 100 the morpher has no source and is removed, which would call
    // for a report. Validation must finish without a receiver for it.
    PutPhrase(*track, 100, 512, kMorpher);
    track->ValidatePhrases();
    EXPECT_EQ(track->CountPhrases(), 0);
}

TEST(TrackPhraseValidation, ASongBoundToAnotherThreadRefusesRemovalAndValidationEnds)
{
    AlertCatcher alerts;
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PhraseInstance* kept = PutPhrase(*track, 0, 512);
    // This phrase starts past the song's end at 4096, and the morpher below has no phrase ending
    // at 1000. Validation would drop both if the song let it.
    PutPhrase(*track, 5000, 512);
    PutPhrase(*track, 1000, 512, kMorpher);
    track->dirty = false;
    // An id other than the current thread's makes the song refuse changes from here.
    song.lock.SetBoundThread(CurrentThreadId() + 1);
    EXPECT_EQ(track->RemovePhrase(kept, false, true), nullptr);
    EXPECT_TRUE(track->HasPhrase(kept));
    EXPECT_FALSE(track->dirty) << "nothing changed";
    track->ValidatePhrases();
    // All three phrases remain, and that the call returns at all shows validation does not keep
    // retrying a removal that is refused.
    EXPECT_EQ(track->CountPhrases(), 3);
    // The song is freed again before the check and before it is torn down.
    song.lock.SetBoundThread(0);
    EXPECT_TRUE(alerts.Drain().empty()) << "nothing was removed, so nothing is reported";
}

TEST(TrackPhraseList, ScaleAndChordAtATick)
{
    Track alone(Track::kKindInstrument, 1, nullptr, nullptr, false);
    // A true second argument means no fallback: a track without a song has nothing to give and
    // answers null. With false it gives a built-in default instead.
    EXPECT_EQ(alone.GetScaleAt(0, true), nullptr);
    EXPECT_EQ(alone.GetChordAt(0, true), nullptr);
    const Scale* scale = alone.GetScaleAt(0, false);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->Name(), PString("Major"));
    const BasicChord* chord = alone.GetChordAt(0, false);
    ASSERT_NE(chord, nullptr);
    EXPECT_EQ(chord->name, PString("Major"));
    // Three notes are required before the array is read up to the third. They are semitones above
    // the root: 0, 4 and 7 make a major triad.
    ASSERT_EQ(chord->noteCount, 3);
    EXPECT_EQ(std::vector<int16>(chord->notes, chord->notes + 3), (std::vector<int16>{0, 4, 7}));
    EXPECT_EQ(alone.GetScaleAt(5000, false), scale) << "one default, built once";

    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    // The fallback is off here, so an answer that is not null has to come from the song.
    EXPECT_NE(track->GetScaleAt(100, true), nullptr) << "the song's scale";
    EXPECT_NE(track->GetChordAt(100, true), nullptr) << "the song's chord";
}

TEST(TrackPhraseList, TickRangeOverlaps)
{
    struct Case {
        TickRange range;
        TickRange other;
        bool overlaps;
    };
    // The end of a range is exclusive, so ranges that merely touch at 100 do not overlap. A range
    // without width acts as a single tick: 50 lies inside 0..100, but 100 does not, whichever side
    // of the call it is on.
    const std::vector<Case> cases = {
        {{0, 100}, {50, 150}, true},
        {{0, 100}, {100, 200}, false},
        {{100, 200}, {0, 100}, false},
        {{0, 100}, {-50, 300}, true},
        {{20, 30}, {0, 100}, true},
        {{50, 50}, {0, 100}, true},
        {{100, 100}, {0, 100}, false},
        {{0, 100}, {40, 40}, true},
        {{0, 100}, {100, 100}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.range.Overlaps(c.other), c.overlaps)
            << c.range.start << ".." << c.range.end << " with " << c.other.start << ".." << c.other.end;
    }
}
