// Track: the phrase clipboard (copy, cut, paste) and copies of phrase sets that keep the ghost
// links inside the set.
#include <memory>
#include <optional>

#include "music/phrases/PhraseDef.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"

namespace {

// The end is exclusive: a phrase at 960 with length 480 ends at 1440, where the next one may
// begin.
int32 endOf(PhraseInstance* phrase)
{
    return phrase->GetPosition() + phrase->GetLength();
}

} // namespace

// Turns a ghost copy into an independent phrase. The generators are cloned rather than shared, so
// the copy no longer needs the source to stay alive. A generator is taken only if its flag is set
// and the pointer is there.
void Track::giveOwnGenerators(PhraseInstance& copy, const PhraseInstance& source)
{
    const PhraseDef& from = source.def;
    if ((from.flags & PhraseDefFlags::Generator) != 0 && from.generator != nullptr) {
        copy.def.generator = std::make_unique<PhraseController>(*from.generator);
        copy.def.flags |= PhraseDefFlags::Generator;
    }
    if ((from.flags & PhraseDefFlags::HasRhythm) != 0 && from.rhythmGenerator != nullptr) {
        copy.def.rhythmGenerator = std::make_unique<PhraseController>(*from.rhythmGenerator);
        copy.def.flags |= PhraseDefFlags::HasRhythm;
    }
    copy.ghostOf = nullptr;
}

// Returns the index in out of the copy made from ofInterest, or -1 if it is null or not in the
// list. The copies are allocated here and the caller has to place or delete them, as
// PasteClipboard does.
int32 Track::CopyPhraseList(const TList<PhraseInstance*>& source, TList<PhraseInstance*>& out,
    PhraseInstance* ofInterest) const
{
    out.MakeEmpty();
    int32 interesting = -1;
    for (int32 i = 0; i < source.Count(); ++i) {
        PhraseInstance* original = source.ItemAt(i);
        auto* copy = new PhraseInstance(*original, true);
        copy->copySource = original;
        if (original->ghostOf != nullptr) {
            PhraseInstance* sourceCopy = nullptr;
            // Each original adds exactly one copy, so index j means the same phrase in both lists.
            // Only earlier entries have copies yet: for A followed by its ghost B, the copy of B
            // points to the copy of A, while with B first the copy of B gets its own generators.
            for (int32 j = 0; j < i && sourceCopy == nullptr; ++j) {
                if (source.ItemAt(j) == original->ghostOf)
                    sourceCopy = out.ItemAt(j);
            }
            if (sourceCopy != nullptr)
                copy->ghostOf = sourceCopy;
            else
                giveOwnGenerators(*copy, *original->ghostOf);
        }
        if (original == ofInterest)
            interesting = i;
        out.Add(copy);
    }
    return interesting;
}

// Runs after all copies are in the clipboard, so a ghost may stand before or after its source.
// Until then ghostOf still points to a phrase of the track, which is found again through
// copySource. Callers keep the song locked meanwhile, because the fallback reads that track
// phrase.
void Track::linkClipboardGhosts()
{
    for (PhraseInstance* copy : clipboard) {
        if (copy->ghostOf == nullptr)
            continue;
        PhraseInstance* sourceCopy = nullptr;
        for (PhraseInstance* other : clipboard) {
            if (other != copy && other->copySource == copy->ghostOf)
                sourceCopy = other;
        }
        if (sourceCopy != nullptr)
            copy->ghostOf = sourceCopy;
        else
            giveOwnGenerators(*copy, *copy->ghostOf);
    }
}

void Track::CopyRangeToClipboard(int32 at, int32 length)
{
    clipboard.MakeEmpty();
    clipboardLength = length;
    if (!LockSong())
        return;
    const int32 end = at + length;
    for (PhraseInstance* phrase : phrases) {
        // The range is half open. For at 960 and length 960, a phrase ending at 960 or starting at
        // 1920 stays out.
        if (IsForwardedPhrase(phrase) || phrase->GetPosition() >= end || endOf(phrase) <= at)
            continue;
        auto copy = std::make_unique<PhraseInstance>(*phrase, true);
        copy->copySource = phrase;
        // The source of this ghost is not in the track, so no copy of it can turn up for
        // linkClipboardGhosts to find.
        if (copy->ghostOf != nullptr && !HasPhrase(copy->ghostOf))
            giveOwnGenerators(*copy, *copy->ghostOf);
        if (copy->GetPosition() < at) {
            // Only the part inside the range goes to the clipboard.
            copy.reset(copy->Split(at));
            if (copy == nullptr)
                continue;
            // The tail is a new object, and linkClipboardGhosts recognises copies by copySource,
            // so it has to be set again.
            copy->copySource = phrase;
        }
        if (endOf(copy.get()) > end) {
            // Split leaves the front part in copy and returns the rest, which is not wanted. If no
            // notes remain in the front part, the phrase is dropped and the unique_ptr frees it.
            delete copy->Split(end);
            if (copy->def.notes.CountEvents() == 0)
                continue;
        }
        // Clipboard positions count from the start of the range: with at 960, a phrase at 1200 is
        // stored at 240, and one cut at the start is stored at 0.
        copy->position = std::max(0, copy->GetPosition() - at);
        clipboard.Add(copy.release());
    }
    linkClipboardGhosts();
    UnlockSong();
}

// Takes selected phrases whole, without cutting them to a range. The length stays 0, so
// PasteClipboardWithInsert opens no room for them.
void Track::CopySelectionToClipboard(int32 origin, int32 flag)
{
    (void)flag;
    clipboard.MakeEmpty();
    clipboardLength = 0;
    if (!LockSong())
        return;
    // An origin below -1000 asks for the position of the first selected phrase in list order,
    // which then lands at 0 in the clipboard.
    if (origin < -1000) {
        for (PhraseInstance* phrase : phrases) {
            if (phrase->selected != 0) {
                origin = phrase->GetPosition();
                break;
            }
        }
    }
    for (PhraseInstance* phrase : phrases) {
        if (phrase->selected == 0 || IsForwardedPhrase(phrase))
            continue;
        auto* copy = new PhraseInstance(*phrase, true);
        copy->copySource = phrase;
        if (copy->ghostOf != nullptr && !HasPhrase(copy->ghostOf))
            giveOwnGenerators(*copy, *copy->ghostOf);
        copy->position = phrase->GetPosition() - origin;
        clipboard.Add(copy);
    }
    linkClipboardGhosts();
    UnlockSong();
}

// The copy has to come first, since DeleteTime changes the phrases it reads.
void Track::CutRangeToClipboard(int32 at, int32 length)
{
    CopyRangeToClipboard(at, length);
    DeleteTime(at, length);
}

// Pastes fresh copies, so the clipboard keeps its own phrases and can be pasted again. With at
// 1920, a phrase stored at 240 lands at 2160.
void Track::PasteClipboard(int32 at)
{
    if (!LockSong())
        return;
    TList<PhraseInstance*> copies;
    CopyPhraseList(clipboard, copies, nullptr);
    for (int32 i = 0; i < copies.Count(); ++i) {
        PhraseInstance* copy = copies.ItemAt(i);
        // A copy that does not stay in the track leaves the later copies that repeat it on
        // their own; what they need of it is kept before it may be deleted.
        bool repeated = false;
        // Looking at later copies is enough, because CopyPhraseList links a ghost only to a copy
        // before it.
        for (int32 j = i + 1; j < copies.Count(); ++j)
            repeated = repeated || copies.ItemAt(j)->ghostOf == copy;
        std::optional<PhraseInstance> kept;
        if (repeated)
            kept.emplace(*copy, false);
        // On success the copy stays in the track. Otherwise it still belongs to this function,
        // which frees it after its ghosts have been given their own generators.
        if (InsertPhrase(copy, copy->GetPosition() + at))
            continue;
        for (int32 j = i + 1; j < copies.Count(); ++j) {
            if (copies.ItemAt(j)->ghostOf == copy)
                giveOwnGenerators(*copies.ItemAt(j), *kept);
        }
        delete copy;
    }
    UnlockSong();
}

// Room is made before pasting; the other way round, the insertion would also act on the phrases
// just pasted.
void Track::PasteClipboardWithInsert(int32 at)
{
    InsertTime(at, clipboardLength);
    PasteClipboard(at);
}
