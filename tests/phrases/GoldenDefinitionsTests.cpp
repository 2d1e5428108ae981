// Every field of the built-in definitions against a text written by hand from their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "music/generators/bodies/DummyGenerator.h"
#include "music/generators/bodies/ManualEditing.h"
#include "music/generators/bodies/RestGenerator.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/generators/bodies/RhythmGenerators.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/phrases/variations/ExpressionVariations.h"
#include "music/phrases/variations/MelodyVariations.h"
#include "music/phrases/variations/NoteAddingVariations.h"
#include "music/phrases/variations/NoteFilterVariations.h"
#include "music/phrases/variations/NoteLengthVariations.h"
#include "music/phrases/variations/PitchVariations.h"
#include "music/phrases/variations/RhythmVariations.h"
#include "music/phrases/variations/TimingVariations.h"
#include "music/phrases/variations/VelocityVariations.h"

#ifndef PLIMO_GOLDEN_DEFINITIONS
#error "the build names the golden definitions file"
#endif

namespace {

// A name or help text has to stay on one line, because the comparison below runs line by line. A
// line break becomes the two characters \n, and a quote or backslash gets a backslash in front, so
// where a text ends stays unambiguous.
std::string quoted(const PString& text)
{
    std::string out = "\"";
    for (const char* p = text.String(); *p != 0; p++) {
        if (*p == '\n')
            out += "\\n";
        else if (*p == '"' || *p == '\\')
            out += std::string("\\") + *p;
        else
            out += *p;
    }
    return out + "\"";
}

// Default stream formatting gives six significant digits without trailing zeros: 1.0f prints as 1
// and 0.1f as 0.1. Two floats that differ only beyond the sixth digit print alike and count as
// equal here.
std::string number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Lower case and without padding, so 255 gives 0xff and 0 gives 0x0; the text has to use the same
// form.
std::string hex(uint32 value)
{
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

std::string applyName(PhraseApplyFunction apply)
{
    // A function pointer carries no name, so the table supplies it. A built-in that uses a
    // function not listed here dumps as "unknown" until it gets an entry.
    const std::vector<std::pair<PhraseApplyFunction, const char*>> known = {
        {ApplyRhythmGenerator, "ApplyRhythmGenerator"},
        {ApplyManualEditing, "ApplyManualEditing"},
        {ApplySchillingersInterference, "ApplySchillingersInterference"},
        {ApplyPolyrhythm, "ApplyPolyrhythm"},
        {ApplyGenericRhythm, "ApplyGenericRhythm"},
        {ApplyProbabilisticRhythm, "ApplyProbabilisticRhythm"},
        {ApplySubdivision, "ApplySubdivision"},
        {ApplyModernRandomRhythm, "ApplyModernRandomRhythm"},
        {ApplyRest, "ApplyRest"},
        {ApplyExpression, "ApplyExpression"},
        {ApplyAudioGain, "ApplyAudioGain"},
        {ApplyAdjustNoteLengths, "ApplyAdjustNoteLengths"},
        {ApplyAdjustNoteLengths2, "ApplyAdjustNoteLengths2"},
        {ApplyStaccatoLegato, "ApplyStaccatoLegato"},
        {ApplyMakeMonophonic, "ApplyMakeMonophonic"},
        {ApplyRests, "ApplyRests"},
        {ApplySimplifyPhrase, "ApplySimplifyPhrase"},
        {ApplySwing, "ApplySwing"},
        {ApplyStrumming, "ApplyStrumming"},
        {ApplyMIDIEcho, "ApplyMIDIEcho"},
        {ApplyVelocity, "ApplyVelocity"},
        {ApplyVelocityGenerator, "ApplyVelocityGenerator"},
        {ApplyVelocityRange, "ApplyVelocityRange"},
        {ApplyAccents, "ApplyAccents"},
        {ApplyTranspose, "ApplyTranspose"},
        {ApplyLimitNoteRange, "ApplyLimitNoteRange"},
        {ApplyShowHideChordNotes, "ApplyShowHideChordNotes"},
        {ApplyExtractNotes, "ApplyExtractNotes"},
        {ApplyAddInterval, "ApplyAddInterval"},
        {ApplyAddChordNotes, "ApplyAddChordNotes"},
        {ApplySpreadChordNotes, "ApplySpreadChordNotes"},
        {ApplyApplyRhythm, "ApplyApplyRhythm"},
        {ApplyRhythmMapperVariation, "ApplyRhythmMapperVariation"},
        {ApplyFollowTrackRhythm, "ApplyFollowTrackRhythm"},
        {ApplyExtractRhythm, "ApplyExtractRhythm"},
        {ApplyApplyMelody, "ApplyApplyMelody"},
        {ApplyApplyShape, "ApplyApplyShape"},
    };
    for (auto [function, name] : known) {
        if (function == apply)
            return name;
    }
    // "none" marks a definition that sets no apply function, which keeps it apart from one whose
    // function the table lacks.
    return apply == nullptr ? "none" : "unknown";
}

// The words, their order and the spacing are the format of the golden text, so a change to any of
// them needs the same change in that file. Each definition gives a name line, a help line and a
// line per slot in the order of params, so swapping two slots shows up as a difference.
std::string dump(const PhraseController& controller)
{
    std::ostringstream out;
    out << "definition " << quoted(controller.name) << "\n";
    out << "  help " << quoted(controller.helpText) << " flags " << hex(controller.flags) << " category "
        << controller.category << " color " << hex(controller.color) << " apply " << applyName(controller.apply)
        << "\n";
    for (const PhraseControllerParam& slot : controller.params) {
        out << "  slot " << quoted(slot.key) << " label " << quoted(slot.label) << " help " << quoted(slot.helpText)
            << " format " << quoted(slot.format) << " flags " << hex(slot.flags) << " display "
            << hex(slot.displayFlags) << " kind " << slot.controlKind << " range " << number(slot.minValue) << " "
            << number(slot.maxValue) << " value " << number(slot.value) << " layout " << slot.layoutHint << " texts "
            << quoted(slot.texts[0]) << " " << quoted(slot.texts[1]) << " " << quoted(slot.texts[2]) << "\n";
        // A freshly constructed slot supplies the default display values. The extra line is
        // written only for a slot that departs from them, so its absence in the text also states
        // something: the defaults are in place.
        const PhraseControllerParam fresh;
        if (!std::equal(std::begin(slot.displayValues), std::end(slot.displayValues), std::begin(fresh.displayValues))) {
            out << "    display values";
            for (float shown : slot.displayValues)
                out << " " << number(shown);
            out << "\n";
        }
    }
    return out.str();
}

// Generator definitions fill a PhraseDef, not a bare controller as the variations do. The
// controller is put in place before the call, and the dump shows what definition.generator holds
// after it.
std::string generatorDump(GeneratorDefinition define)
{
    PhraseDef definition;
    definition.generator = std::make_unique<PhraseController>();
    define(&definition);
    return dump(*definition.generator);
}

std::string expectedText()
{
    // A file that cannot be opened yields no lines and therefore an empty string, which the test
    // checks for.
    std::ifstream file(PLIMO_GOLDEN_DEFINITIONS);
    std::string text;
    for (std::string line; std::getline(file, line);) {
        // Blank lines and lines with # in the first column are notes for the reader of the text.
        // No dumped line is lost to this rule, since each begins with "definition" or with spaces.
        if (!line.empty() && line[0] != '#')
            text += line + "\n";
    }
    return text;
}

} // namespace

// The order of building is part of what is compared: the dummy, manual editing, the rhythm
// generators and rest as listed, then the variations in the order of BuiltinVariationDefinitions.
// Moving an entry in that list means moving its block in the text.
TEST(GoldenDefinitions, EveryFieldAsTheTablesGiveIt)
{
    std::string built;
    PhraseController dummy;
    InitializeDummyGenerator(&dummy);
    built += dump(dummy);
    PhraseController manual;
    InitializeManualEditing(&manual, nullptr);
    built += dump(manual);
    for (GeneratorDefinition define : {InitializeSchillingersInterference, InitializePolyrhythm,
             InitializeGenericRhythm, InitializeProbabilisticRhythm, InitializeSubdivision,
             InitializeModernRandomRhythm, InitializeRest})
        built += generatorDump(define);
    for (VariationDefinition define : BuiltinVariationDefinitions()) {
        // A new controller for each definition, so a field that one sets cannot show up in the
        // next, which leaves it alone.
        PhraseController variation;
        define(&variation);
        built += dump(variation);
    }
    const std::string expected = expectedText();
    // Stops at once with the real cause, instead of reporting at the end that everything built is
    // surplus.
    ASSERT_FALSE(expected.empty());
    std::istringstream wantedLines(expected);
    std::istringstream builtLines(built);
    std::string wanted;
    std::string made;
    int32 line = 0;
    while (std::getline(wantedLines, wanted)) {
        line++;
        // Running out of built lines ends the test, as there is nothing left to compare. A mere
        // difference is only an EXPECT, so one run lists them all; after an inserted or dropped
        // line the ones that follow usually differ too, and the first report is the one to read.
        ASSERT_TRUE(std::getline(builtLines, made)) << "missing from line " << line << ": " << wanted;
        EXPECT_EQ(made, wanted) << "line " << line;
    }
    // Catches a definition or slot that was added to the code but not to the text, which the loop
    // over the wanted lines cannot see.
    EXPECT_FALSE(std::getline(builtLines, made)) << "more than the text: " << made;
}
