// The rule-based harmoniser: each section's main note maps to a scale degree, and fixed
// musical rules (cadences at the ends, avoided repetitions, pressures of change and of seventh
// chords that build up from section to section) choose the chord's degree.
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/song/Harmonize.h"

namespace {

// Zero-based, so these values compare directly with Scale::DegreeOf's result and with the degrees
// DegreeChordName takes.
enum : int32 { kI = 0, kII = 1, kIII = 2, kIV = 3, kV = 4, kVI = 5, kVII = 6 };

// One object serves one pass over the melody. Choose reads what earlier sections left behind, so
// sections must come in ascending order, with SectionDone after a section's degree is settled.
class RuleState {
public:
    RuleState(int32 sectionCount, int32 options, int32 variation, int32 sevenths, HarmonyDrawSource& draws)
        : fCount(sectionCount), fOptions(options), fVariation(variation), fSevenths(sevenths),
          fChange(float(variation) / 4.0f), fSeventhPressure(float(sevenths) / 4.0f), fDraws(draws)
    {
    }

    // The degree for main-note degree m in section i; seventh tells whether V became a
    // seventh chord.
    int32 Choose(int32 m, int32 i, bool major, bool& seventh)
    {
        // Must come before the switch: first(), last(), secondLast() and thirdLast() read fIndex.
        fIndex = i;
        seventh = false;
        int32 degree = 0;
        switch (m) {
        case 0:
            if ((first() && has(kHarmonizeStartOnI)) || (last() && hasEndBit()) || (thirdLast() && has(kHarmonizeEndIVI)))
                return kI;
            // vary runs first and may take a draw before coin takes its own, so swapping the two
            // would change the harmony a given random sequence produces.
            return vary(kVI, degree) ? degree : coin(kI, kIV);
        case 1:
            if (secondLast() && has(kHarmonizeEndIVI | kHarmonizeEndIIVI))
                return kV;
            if (thirdLast() && has(kHarmonizeEndIIVI))
                return kII;
            // V is the default here. II comes either from the pressure in vary or from avoid, when
            // the section before had V and variation is on.
            return vary(kII, degree) ? degree : avoid(kII, kV);
        case 2: {
            const int32 colour = major ? kIII : kVI;
            if ((last() && hasEndBit()) || (thirdLast() && has(kHarmonizeEndIVI)))
                return kI;
            return vary(colour, degree) ? degree : avoid(colour, kI);
        }
        case 3:
            return subdominant(degree);
        case 4:
            // The start options are tested before the cadence options, so in a melody of one
            // section, which is both first and last, the start option wins.
            if (first() && has(kHarmonizeStartOnI))
                return kI;
            if (first() && has(kHarmonizeStartOnV))
                return kV;
            if (first() && has(kHarmonizeStartOnIOrV))
                return coin(kI, kV);
            if (last() && hasEndBit())
                return kI;
            if (secondLast() && has(kHarmonizeEndIVI | kHarmonizeEndIIVI))
                return kV;
            if (thirdLast() && has(kHarmonizeEndIVI))
                return kI;
            // In a minor scale the test stops at major, so vary is not called: no draw is taken
            // and the pressure stays as it is.
            if (major && vary(kIII, degree))
                return degree;
            return coin(kI, kV);
        case 5:
            if (major)
                return subdominant(degree);
            if (thirdLast() && has(kHarmonizeEndIIVI))
                return kII;
            return vary(kVI, degree) ? degree : avoid(kVI, kIV);
        default:
            if (major)
                return dominantSeventh(seventh);
            if (secondLast() && has(kHarmonizeEndIVI | kHarmonizeEndIIVI))
                return dominantSeventh(seventh);
            if (vary(kII, degree))
                return degree;
            // The same exchange as avoid(kII, kV), written out because the fallback has to go
            // through dominantSeventh, which also decides on the seventh.
            if (fPrevious == kV && fVariation != 0) {
                fChange -= 1.0f;
                return kII;
            }
            return dominantSeventh(seventh);
        }
    }

    void SectionDone(int32 lastDegree) { fPrevious = lastDegree; }

private:
    bool first() const { return fIndex == 0; }
    bool last() const { return fIndex == fCount - 1; }
    bool secondLast() const { return fIndex == fCount - 2; }
    bool thirdLast() const { return fIndex == fCount - 3; }
    // True when at least one of the given bits is set, so an OR of options asks for either of
    // them.
    bool has(int32 bits) const { return (fOptions & bits) != 0; }
    bool hasEndBit() const { return has(kHarmonizeEndOnI | kHarmonizeEndIVI | kHarmonizeEndIIVI); }

    int32 subdominant(int32& degree)
    {
        if (thirdLast() && has(kHarmonizeEndIIVI))
            return kII;
        return vary(kII, degree) ? degree : avoid(kII, kIV);
    }

    // Change to k under the pressure of variation; false lets the rule go on.
    bool vary(int32 k, int32& degree)
    {
        // These exits take no draw and leave the pressure alone. Moving to the chord already
        // sounding would be no change, so it does not count as one.
        if (fVariation == 0 || fPrevious < 0 || fPrevious == k)
            return false;
        // At a pressure of 1 or more the change is certain and the draw is skipped.
        if (fChange >= 1.0f || fDraws.Draw() < fChange) {
            // One is subtracted instead of resetting to zero, so the pressure can go negative and
            // hold off further changes. With fVariation 1, a hit at 0.25 leaves -0.75, and four
            // misses bring it back to 0.25.
            fChange -= 1.0f;
            degree = k;
            return true;
        }
        fChange += float(fVariation) / 4.0f;
        return false;
    }

    // Returns j unless that would repeat the previous degree while variation is on. The forced
    // change to k costs the same 1.0 as one made by vary.
    int32 avoid(int32 k, int32 j)
    {
        if (fPrevious == j && fVariation != 0) {
            fChange -= 1.0f;
            return k;
        }
        return j;
    }

    // The draw matters only if the previous degree is neither p nor q. After p both branches give
    // q, and after q both give p, whatever fVariation is; one draw is taken in each case.
    int32 coin(int32 p, int32 q)
    {
        if (fDraws.Draw() < 0.5)
            return fPrevious == p ? q : p;
        return fPrevious == q ? p : q;
    }

    // The degree is V either way; only the seventh is decided. With fSevenths 4 the pressure
    // starts at 1.0, so the first V gets a seventh and drops it to 0; the next V misses and raises
    // it to 1.0 again, so sevenths alternate.
    int32 dominantSeventh(bool& seventh)
    {
        if (fSeventhPressure >= 1.0f || fDraws.Draw() < fSeventhPressure) {
            fSeventhPressure -= 1.0f;
            seventh = true;
        } else {
            fSeventhPressure += float(fSevenths) / 4.0f;
        }
        return kV;
    }

    int32 fCount;
    int32 fOptions;
    int32 fVariation;
    int32 fSevenths;
    // Both pressures start one step up, at a quarter of their setting, so even the first chance
    // can succeed when the setting is above zero.
    float fChange;
    float fSeventhPressure;
    HarmonyDrawSource& fDraws;
    int32 fIndex = 0;
    // -1 equals no degree: before the first section vary declines, and avoid and coin see no
    // repetition.
    int32 fPrevious = -1;
};

// The chord of a section of three or more pitch classes whose mask is exactly a chord type's
// on some root; false when the library holds none.
bool findExactChord(const note_section_harm& section, const Scale& scale, PString& name)
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    // One or two pitch classes are left to the degree rules, even if the library could name them.
    if (library == nullptr || section.CountPitchClasses() < 3)
        return false;
    BasicChord found;
    if (library->FindChordByMaskAtRoot(section.GetPitchClassMask(), -1, &found) != 0)
        return false;
    name = FoundChordName(found, scale);
    return true;
}

} // namespace

// Runs strictly from left to right, because both the choice of degree and the voicing look back at
// sections already finished.
void HarmonizeMelodyByRules(const Scale& scale, TList<note_section_harm*>& sections, rnd_context* random,
    int32 options, int32 variation, int32 sevenths, int32 voicing, PString& report, HarmonyDrawSource* draws)
{
    (void)report;
    HarmonyDrawSource ownDraws(random);
    RuleState rules(sections.Count(), options, variation, sevenths, draws != nullptr ? *draws : ownDraws);
    // A name without "Major" counts as minor throughout the rules; columnOf applies the same test.
    const bool major = scale.Name().Contains("Major");
    // Used as it stands when the first main note lies outside the scale, which gives a chord on I.
    int32 lastDegree = kI;
    for (int32 i = 0; i < sections.Count(); ++i) {
        note_section_harm* section = sections.ItemAt(i);
        // An empty section does not reach SectionDone, so the rules compare the next section with
        // the last one that had notes.
        if (section->notes.IsEmpty()) {
            section->chord.Clear();
            continue;
        }
        PString name;
        bool seventh = false;
        harm_note* mainNote = nullptr;
        // An exact match takes precedence over the rules, including the start and cadence options,
        // and leaves lastDegree untouched.
        if (!findExactChord(*section, scale, name)) {
            mainNote = section->GetMainNote();
            const int32 m = scale.DegreeOf(mainNote->pitch, nullptr);
            if (m >= 0 && m <= 6)
                lastDegree = rules.Choose(m, i, major, seventh);
            name = DegreeChordName(scale, lastDegree);
        }
        section->chord = BasicChord(name.String());
        // Has to follow the assignment above, which replaces the whole chord and would discard an
        // extension set earlier.
        if (seventh)
            section->chord.SetExtension(7, true, &scale);
        // An exactly matched chord has not needed a main note so far. The null test keeps
        // GetMainNote from running twice, since it multiplies the notes' weights on each call.
        if (voicing == kHarmonyVoicingByTopNote && mainNote == nullptr)
            mainNote = section->GetMainNote();
        // Comes after the extension so that the voicing covers the seventh too, and it relies on
        // the earlier sections being voiced already.
        VoiceSectionChord(scale, sections, i, voicing, mainNote);
        rules.SectionDone(lastDegree);
    }
}
