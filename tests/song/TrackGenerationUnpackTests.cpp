// Unpacking a container phrase: the phrases it holds land on the track at their positions and
// the container goes; a phrase that is no container, or one not on the track, stays as it is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/song/TrackPhraseFixtures.h"

namespace {

PhraseInstance* heldPhrase(const char* name, int32 position, int32 length)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->def.name = name;
    phrase->SetLength(length);
    phrase->position = position;
    return phrase;
}

// A container of 2048 ticks holding phrases at 0 and 1024, and one past the song's end.
PhraseInstance* containerPhrase(uint32 controllerFlags)
{
    auto* container = new PhraseInstance(nullptr);
    container->def.name = "Phrase Container";
    container->def.flags = PhraseDefFlags::Generator;
    container->def.generator = std::make_unique<PhraseController>();
    container->def.generator->name = "Phrase Container";
    container->def.generator->flags = controllerFlags;
    container->def.generator->phraseCache = std::make_unique<TObjectList<PhraseInstance*>>();
    container->def.generator->phraseCache->Add(heldPhrase("first", 0, 1024));
    container->def.generator->phraseCache->Add(heldPhrase("second", 1024, 512));
    container->def.generator->phraseCache->Add(heldPhrase("late", 9000, 512));
    container->SetLength(2048);
    return container;
}

std::vector<std::string> namesOn(const Track& track)
{
    std::vector<std::string> names;
    for (PhraseInstance* phrase : track.phrases)
        names.emplace_back(phrase->def.name.String());
    return names;
}

} // namespace

TEST(TrackGenerationUnpack, TheHeldPhrasesReplaceTheContainer)
{
    Song song;
    ShapeSong(song, 4096);
    Track* track = AddPlainTrack(song);
    PhraseInstance* container = containerPhrase(PhraseControllerFlags::Container);
    ASSERT_TRUE(track->InsertPhrase(container, 0));
    track->UnpackPhraseContainer(container);
    // The one past the song's end is dropped by the validation (and freed: ASan would tell).
    EXPECT_EQ(namesOn(*track), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(PositionsOf(*track), (std::vector<int32>{0, 1024}));
    for (PhraseInstance* phrase : track->phrases)
        EXPECT_EQ(phrase->GetTrack(), track);
}

TEST(TrackGenerationUnpack, PhrasesThatAreNoContainerOnTheTrackStay)
{
    struct Case {
        const char* what;
        uint32 controllerFlags;
        bool onTrack;
    };
    const std::vector<Case> cases{
        {"no container flag", 0, true},
        {"not on the track", PhraseControllerFlags::Container, false},
    };
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 4096);
        Track* track = AddPlainTrack(song);
        std::unique_ptr<PhraseInstance> owned(containerPhrase(c.controllerFlags));
        PhraseInstance* container = owned.get();
        if (c.onTrack) {
            ASSERT_TRUE(track->InsertPhrase(owned.release(), 0));
        }
        track->UnpackPhraseContainer(container);
        EXPECT_EQ(namesOn(*track), c.onTrack ? std::vector<std::string>{"Phrase Container"} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(container->def.generator->phraseCache->Count(), 3) << c.what;
    }
}
