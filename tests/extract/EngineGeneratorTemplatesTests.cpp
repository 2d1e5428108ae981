// The generator templates as the engine's libraries leave them at start: a phrase made from
// each one and rendered on a track sounds, unless the template needs material of its own
// (other phrases, another track, drums) or is a rest.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "extract/EngineDatabases.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int32 kPhraseLength = 4096;

// The sounding notes of a phrase rendered alone on a track of a song of its length: a note
// generator plays on a rhythm of "Simple Divisions", a rhythm generator gives its rhythm to
// the "Chord Generator".
int32 soundingNotesOf(const PhraseDef& generatorTemplate)
{
    Song song;
    song.AppendPart(kPhraseLength, nullptr);
    song.UpdateTree();
    auto* track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
    song.AppendTrack(track);
    const bool rhythm = IsRhythmGeneratorTemplate(&generatorTemplate);
    auto* phrase = new PhraseInstance(rhythm ? FindFactoryPhrase("Chord Generator") : &generatorTemplate);
    phrase->def.rhythmGenerator = std::make_unique<PhraseController>(
        *FindGeneratorController(rhythm ? generatorTemplate.name.String() : "Simple Divisions"));
    if (phrase->GetLength() == 0)
        phrase->SetLength(kPhraseLength);
    phrase->def.flags |= PhraseDefFlags::NeedsRegeneration;
    phrase->track = track;
    track->phrases.Add(phrase);
    track->InvalidateAll(true);
    track->RenderDirty();
    int32 sounding = 0;
    for (const PhraseNoteEvent& event : phrase->workingNotes.events)
        sounding += event.note_rendered >= 0 ? 1 : 0;
    return sounding;
}

} // namespace

TEST(EngineGeneratorTemplates, APhraseMadeFromEachTemplateSounds)
{
    // Silent alone: a rest; the rhythm of another track; phrases to hold, map or morph
    // between; drum tracks to fill.
    const std::set<std::string> silentAlone = {
        "Rest", "Follow Track", "Phrase Container", "Rhythm Mapper", "Phrase Morpher", "Percussion Generator"};
    testing_support::TempFolder program;
    testing_support::TempFolder data;
    LoadEngineDatabases(program.Path().c_str(), data.Path().c_str(), nullptr);
    ASSERT_GT(GeneratorTemplateList().Count(), int32(silentAlone.size()));
    std::set<std::string> silent;
    for (const PhraseDef* generatorTemplate : GeneratorTemplateList()) {
        const std::string name = generatorTemplate->name.String();
        const int32 sounding = soundingNotesOf(*generatorTemplate);
        if (sounding == 0)
            silent.insert(name);
        EXPECT_TRUE(sounding > 0 || silentAlone.contains(name)) << name << " is silent";
    }
    EXPECT_EQ(silent, silentAlone);
    FreeEngineDatabases();
}
