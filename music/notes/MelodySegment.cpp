// MelodyEditorSettings::MelodySegment: its transforms and its variations.
#include <algorithm>

#include "music/notes/MelodyEditorSettings.h"

namespace {

using Variation = MelodyEditorSettings::MelodySegment::Variation;

// A value in [low, high) from the process-wide state. RandomInt may answer high itself when
// its draw rounds up to 1.
int32 drawBelow(int32 low, int32 high)
{
    return std::min(RandomInt(low, high, nullptr), high - 1);
}

bool drawCoin()
{
    return RandomDouble(nullptr) >= 0.5;
}

// A quarter, an eighth or a sixteenth note, at random.
int32 drawNoteLength()
{
    constexpr int32 kLengths[] = {256, 128, 64};
    return kLengths[drawBelow(0, 3)];
}

} // namespace

void MelodyEditorSettings::MelodySegment::ResetTransforms()
{
    // Back to values that leave the notes unchanged. The ending, the length limit and the velocity
    // settings are not touched.
    interval_scale = 1.0f;
    shift = 0;
    transposition = 0;
    flags = 0;
    variations.SetCount(0);
}

void MelodyEditorSettings::MelodySegment::SortVariations()
{
    // ApplyVariations walks the array in order and each variation works on the result of the one
    // before, so the order of kinds affects what is heard.
    std::stable_sort(variations.begin(), variations.end(),
        [](const Variation& a, const Variation& b) { return a.kind < b.kind; });
}

Variation* MelodyEditorSettings::MelodySegment::AddVariation(int32 kind, int32 p1, int32 p2, int32 p3, float f1,
    float f2)
{
    // One variation per kind: an existing one is returned as it is, even if inactive, and the
    // parameters passed in are ignored.
    if (Variation* existing = FindVariation(kind))
        return existing;
    Variation variation;
    variation.kind = kind;
    variation.active = 1;
    variation.p1 = p1;
    variation.p2 = p2;
    variation.p3 = p3;
    variation.f1 = f1;
    variation.f2 = f2;
    // Drawn once and stored. Rendering works on a copy of it, so the result repeats until
    // ReseedVariations is called.
    variation.seed.s0 = RandomUInt64();
    variation.seed.s1 = RandomUInt64();
    variations.Add(variation);
    SortVariations();
    // Looked up again because sorting may have moved the new entry. A later addition can move it
    // too, so the pointer should not be kept.
    return FindVariation(kind);
}

Variation* MelodyEditorSettings::MelodySegment::FindVariation(int32 kind)
{
    for (Variation& variation : variations) {
        if (variation.kind == kind)
            return &variation;
    }
    return nullptr;
}

bool MelodyEditorSettings::MelodySegment::HasActiveVariation() const
{
    return std::any_of(variations.begin(), variations.end(), [](const Variation& v) { return v.active != 0; });
}

void MelodyEditorSettings::MelodySegment::DeactivateVariations()
{
    for (Variation& variation : variations)
        variation.active = 0;
}

void MelodyEditorSettings::MelodySegment::ReseedVariations()
{
    for (Variation& variation : variations) {
        variation.seed.s0 = RandomUInt64();
        variation.seed.s1 = RandomUInt64();
    }
}

void MelodyEditorSettings::MelodySegment::RandomizeVariations()
{
    for (Variation& variation : variations) {
        // Inactive variations keep their parameters. The seeds stay in either case.
        if (variation.active == 0)
            continue;
        switch (variation.kind) {
        case 100:
            variation.p1 = drawCoin() ? 1 : 0;
            variation.p2 = drawCoin() ? 1 : 0;
            break;
        case 400:
            // The upper bound is exclusive, so p1 and p3 become 1 or 2 and p2 becomes 0 to 2.
            variation.p1 = drawBelow(1, 3);
            variation.p2 = drawBelow(0, 3);
            variation.p3 = drawBelow(1, 3);
            break;
        case 500:
            variation.p1 = drawBelow(1, 3);
            break;
        case 600:
            variation.p1 = drawBelow(1, 4);
            break;
        case 700:
            // The same ranges as in DecorateSegment: a count of 1 to 3, a type of 0 to 3 and a
            // note length.
            variation.p1 = drawBelow(1, 4);
            variation.p2 = drawBelow(0, 4);
            variation.p3 = drawNoteLength();
            break;
        case 800:
            // Here the note length is p2, whereas kind 700 keeps it in p3.
            variation.p1 = drawBelow(1, 3);
            variation.p2 = drawNoteLength();
            break;
        default:
            break;
        }
    }
}
