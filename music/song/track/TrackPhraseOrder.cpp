// Track: the order of the phrase list, and the validation that keeps every ghost pointing at
// the root of its chain before it, drops phrases past the song's end and Phrase Morphers that
// have nothing to morph from, and tells the user about the latter.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "core/PString.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"
#include "ui/PApplication.h"

namespace {

// Why validation dropped a Phrase Morpher; the report lists them in this order.
constexpr uint32 kNoSourcePhrase = 0x1;
constexpr uint32 kMorpherAfterMorpher = 0x2;
constexpr uint32 kAlertCode = 'Alrt';

// The root of the ghost's chain. A damaged file may close the chain into a ring: the phrase
// whose link closes it becomes an original, so every walk after this one ends.
PhraseInstance* breakRingAndFindRoot(PhraseInstance* ghost)
{
    std::unordered_set<const PhraseInstance*> visited{ghost};
    PhraseInstance* walker = ghost;
    while (walker->ghostOf != nullptr) {
        if (!visited.insert(walker->ghostOf).second) {
            walker->ghostOf = nullptr;
            break;
        }
        walker = walker->ghostOf;
    }
    return walker;
}

// The morpher's generator keeps the phrase it morphs from on the first point of its first
// option's curve and the one it morphs to on the second. A morpher starts with the first point
// only (stored ones too): the second is added once there is a target to keep, at the morpher's
// end and with the first one's value and shape, so that the option reads as before.
void setMorphReference(PhraseInstance* morpher, int32 point, const PhraseInstance* phrase)
{
    PhraseController* generator = morpher->GetPhraseDef()->generator.get();
    if (generator == nullptr || generator->CountParams() == 0)
        return;
    PhraseController::Param* option = generator->GetParam(0);
    if (option->CountCurvePoints() <= point) {
        if (point != 1 || option->CountCurvePoints() != 1 || phrase == nullptr)
            return;
        const MIDICCCurvePoint first = *option->GetCurvePoint(0);
        option->curve.InsertPoint(std::max(morpher->GetLength(), first.position), first.value, first.tension,
            first.shape, false);
    }
    option->GetCurvePoint(point)->reference = phrase;
}

void postRemovalReport(int32 count, uint32 reasons)
{
    PApplication* application = PApplication::Current();
    if (application == nullptr)
        return;
    PString text = PString::Format("%d phrase%s removed for the following reason(s):\n", count,
        count == 1 ? " was" : "s were");
    if ((reasons & kNoSourcePhrase) != 0)
        text.AppendString("- no source phrase found for Phrase Morpher\n");
    if ((reasons & kMorpherAfterMorpher) != 0)
        text.AppendString("- two Phrase Morphers one after the other is not allowed\n");
    application->PostFields(kAlertCode, {{"s:msg", text.String()}});
}

} // namespace

int ComparePhrasesByPosition(const PhraseInstance* a, const PhraseInstance* b)
{
    if (a->GetPosition() != b->GetPosition())
        return a->GetPosition() < b->GetPosition() ? -1 : 1;
    // At one start the ids decide, which a saved song keeps (where the phrases lie in memory
    // differs from run to run): the ghost source's, 0 for none, then the phrase's own. Only
    // phrases of one id (never read into a song) fall back to where they lie.
    const int32 aSource = a->ghostOf != nullptr ? a->ghostOf->id : 0;
    const int32 bSource = b->ghostOf != nullptr ? b->ghostOf->id : 0;
    if (aSource != bSource)
        return aSource < bSource ? -1 : 1;
    const std::less<const PhraseInstance*> before;
    if (a->ghostOf != b->ghostOf)
        return before(a->ghostOf, b->ghostOf) ? -1 : 1;
    if (a->id != b->id)
        return a->id < b->id ? -1 : 1;
    return before(a, b) ? -1 : 1;
}

void Track::SortPhrases(bool propagate)
{
    if (!needsSort)
        return;
    if (propagate) {
        if (ghostOf != nullptr)
            SyncGhostPhrases(ghostOf);
        else if (song != nullptr)
            song->MarkGhostsForSort(this);
    }
    phrases.Sort([](PhraseInstance* a, PhraseInstance* b) { return ComparePhrasesByPosition(a, b) < 0; });
    if (propagate)
        needsSort = false;
}

void Track::SetNeedsSort(bool value, bool validate)
{
    needsSort = value;
    if (validate)
        ValidatePhrases();
}

void Track::ValidatePhrases(PhraseInstance* spared)
{
    if (needsSort)
        phrases.Sort([](PhraseInstance* a, PhraseInstance* b) { return ComparePhrasesByPosition(a, b) < 0; });
    linkGhostsToRoots();
    SongFragment* root = song != nullptr ? song->GetRootFragment() : nullptr;
    if (root == nullptr)
        return;
    int32 removed = 0;
    uint32 reasons = 0;
    // Steps back only after a phrase really left the list: a refused lock leaves it there.
    auto drop = [this, spared](int32& index) {
        const int32 before = phrases.Count();
        PhraseInstance* dropped = phrases.ItemAt(index);
        RemovePhrase(dropped, dropped != spared, false);
        if (phrases.Count() < before) {
            --index;
            return true;
        }
        return false;
    };
    for (int32 i = 0; i < phrases.Count(); ++i) {
        PhraseInstance* phrase = phrases.ItemAt(i);
        if (phrase->GetPosition() > root->length) {
            drop(i);
            continue;
        }
        if (!IsPhraseMorpher(phrase))
            continue;
        const int32 start = phrase->GetPosition();
        PhraseInstance* source = nullptr;
        for (int32 j = 0; j < i && source == nullptr; ++j) {
            PhraseInstance* candidate = phrases.ItemAt(j);
            if (candidate->GetPosition() + candidate->GetLength() == start)
                source = candidate;
        }
        if (source == nullptr) {
            if (drop(i)) {
                ++removed;
                reasons |= kNoSourcePhrase;
            }
            continue;
        }
        setMorphReference(phrase, 0, source);
        if (IsPhraseMorpher(source)) {
            if (drop(i)) {
                ++removed;
                reasons |= kMorpherAfterMorpher;
            }
            continue;
        }
        setMorphReference(phrase, 1, nullptr);
        const int32 end = start + phrase->GetLength();
        for (int32 j = i + 1; j < phrases.Count(); ++j) {
            PhraseInstance* candidate = phrases.ItemAt(j);
            if (candidate->GetPosition() >= end && !IsPhraseMorpher(candidate)) {
                setMorphReference(phrase, 1, candidate);
                break;
            }
        }
    }
    if (removed > 0)
        postRemovalReport(removed, reasons);
}

void Track::linkGhostsToRoots()
{
    for (int32 i = 0; i < phrases.Count(); ++i) {
        PhraseInstance* ghost = phrases.ItemAt(i);
        if (ghost->ghostOf == nullptr)
            continue;
        PhraseInstance* root = breakRingAndFindRoot(ghost);
        if (root == ghost)
            continue;
        ghost->ghostOf = root;
        if (phrases.IndexOf(root) <= i)
            continue;
        // The root lies after its ghost: the ghost takes over the root's part.
        ghost->def.Assign(root->def);
        ghost->baseNotes = root->baseNotes;
        ghost->ghostOf = nullptr;
        root->ghostOf = ghost;
        needsSort = true;
        InvalidateAll(true);
    }
}
