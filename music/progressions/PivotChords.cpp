// Pivot chords: the major and minor triads two keys share, named in both, for modulating
// from the first key to the second.
#include <vector>

#include "music/chords/Scale.h"
#include "music/progressions/ChordSuggestions.h"

namespace {

constexpr const char* kNumerals[12] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

const char* accidentalPrefix(int8 accidental)
{
    switch (accidental) {
    case -1:
        return "b";
    case -2:
        return "bb";
    case 1:
        return "#";
    case 2:
        return "##";
    default:
        return "";
    }
}

// A key's major and minor triads, degree by degree: as named on the key's degrees and
// resolved to their absolute roots.
struct KeyTriads {
    std::vector<BasicChord> named;
    std::vector<BasicChord> resolved;
};

void addTriad(KeyTriads& triads, const PString& name, const Scale& scale)
{
    BasicChord chord;
    chord.SetName(name.String());
    triads.named.push_back(chord);
    chord.ResolveDegree(&scale, false);
    triads.resolved.push_back(chord);
}

KeyTriads collectTriads(const Scale& scale)
{
    KeyTriads triads;
    for (int32 degree = 0; degree < scale.CountNotes(); ++degree) {
        const int32 mask = scale.GetDegreeTriadMask(degree);
        int8 accidental = 0;
        const int32 number = scale.DegreeOf(scale.GetRoot() + scale.NoteAt(degree), &accidental);
        const PString name =
            PString(accidentalPrefix(accidental)).Plus(kNumerals[number < 0 ? 0 : number > 11 ? 11 : number]);
        if ((mask & Scale::kTriadBitMajor) != 0)
            addTriad(triads, name, scale);
        if ((mask & Scale::kTriadBitMinor) != 0)
            addTriad(triads, name.Plus("m"), scale);
    }
    return triads;
}

} // namespace

void GetPivotChords(const Scale* first, const Scale* second, TList<ChordInfo*>& out)
{
    if (first == nullptr || second == nullptr)
        return;
    KeyTriads from = collectTriads(*first);
    KeyTriads to = collectTriads(*second);
    PString firstKey;
    first->GetDisplayName(firstKey);
    PString secondKey;
    second->GetDisplayName(secondKey);
    for (size_t i = 0; i < from.resolved.size(); ++i) {
        for (size_t j = 0; j < to.resolved.size(); ++j) {
            if (!from.resolved[i].IsSame(&to.resolved[j]))
                continue;
            PString fromName;
            from.named[i].GetName(fromName, 1, first, false, false);
            PString toName;
            to.named[j].GetName(toName, 1, second, false, false);
            const PString label = PString::Format("%s \xE2\x96\xB8 %s", fromName.String(), toName.String());
            // No blank before the arrow: the description reads "... in C Major▸ IV in G Major".
            const PString description = PString::Format("%s in %s\xE2\x96\xB8 %s in %s", fromName.String(),
                firstKey.String(), toName.String(), secondKey.String());
            PString chordName;
            from.resolved[i].GetName(chordName, 0, first, false, false);
            out.Add(new ChordInfo(chordName.String(), kCommonSuggestion, label.String(), description.String()));
            break;
        }
    }
}
