// Track: putting phrases on the track and taking them off: one phrase, a tick range, a range
// filled with copies of a definition, repeats and splits.
#include "music/generators/bodies/DummyGenerator.h"
#include "music/phrases/DefaultPhraseLength.h"
#include "music/phrases/DrumNameMapping.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "music/song/track/TrackPhraseFlags.h"

namespace {

// The end is exclusive: a phrase at 960 with length 480 ends at 1440, where the next one may
// start.
int32 endOf(PhraseInstance* phrase)
{
    return phrase->GetPosition() + phrase->GetLength();
}

// Generators that make their own drum notes and stay as they are on a percussion track.
bool keepsItsGeneratorOnDrums(const PString32& name)
{
    return name.Equals("Phrase Container") || name.Equals("Phrase Morpher") || name.Equals("Percussion Generator");
}

} // namespace

// InsertPhrase calls this before it places a phrase on a percussion track. Phrases made of notes
// only get a drum mapping from the track's drum map; a generator that does not already suit drums
// is turned into a rhythm generator in place, so its definition is changed for good, even if the
// insertion then fails.
void Track::fitToPercussion(PhraseInstance* phrase)
{
    PhraseDef* definition = phrase->GetPhraseDef();
    if (!definition->IsGenerator()) {
        GuessDrumMapping(phrase, &drumMap);
        return;
    }
    PhraseController* generator = definition->generator.get();
    if (keepsItsGeneratorOnDrums(definition->name)
        || (generator != nullptr && (generator->flags & PhraseControllerFlags::PercussionRhythm) != 0))
        return;
    if (generator == nullptr) {
        definition->generator = std::make_unique<PhraseController>();
        generator = definition->generator.get();
    }
    // Moved to the phrase before the generator is set up anew below, so that the transposition is
    // read while it is still the old one.
    if ((generator->flags & TrackPhraseFlags::TransposesInScaleSteps) != 0)
        phrase->SetTranspose(generator->transposition, 2, true);
    definition->flags |= TrackPhraseFlags::RhythmGeneratorBody;
    InitializeDummyGenerator(generator);
    definition->name = "Rhythm Generator";
}

// False means the phrase is not on the track and still belongs to the caller, who must delete it
// or use it elsewhere. By then its length, position, id and, on a percussion track, its definition
// may have changed.
bool Track::InsertPhrase(PhraseInstance* phrase, int32 position)
{
    if (phrase == nullptr || song == nullptr)
        return false;
    if (kind == kKindPercussion)
        fitToPercussion(phrase);
    // The fragment only decides whether the position can take a phrase. One before the song's
    // start is accepted as long as a fragment exists at tick 0.
    SongFragment* fragment = song->FragmentAtClamped(position, -1);
    if (fragment == nullptr && position < 0)
        fragment = song->FragmentAt(0, -1);
    if (fragment == nullptr)
        return false;
    // Length 0 asks for a default length.
    if (phrase->GetLength() == 0) {
        if (IsPhraseMorpher(phrase)) {
            // Placed where the phrase before it ends, reaching to the next phrase.
            const int32 next = phrases.FindFrom([position](PhraseInstance* other) { return endOf(other) > position; }, 0);
            // A result of 0 means no phrase comes before the position, -1 that none ends after it;
            // the morpher is refused in both cases. With phrases at 0 to 960 and 1920 to 2880, a
            // morpher dropped at 1200 gets next = 1, moves to 960 and becomes 960 long.
            if (next <= 0)
                return false;
            position = endOf(phrases.ItemAt(next - 1));
            const int32 later = phrases.FindFrom(
                [position](const PhraseInstance* other) { return other->GetPosition() > position; }, 0);
            if (later >= 0)
                phrase->SetLength(phrases.ItemAt(later)->GetPosition() - position);
        } else {
            // Other phrases get one bar of the root fragment's time signature, whatever fragment
            // they land in.
            Signature signature;
            song->GetRootFragment()->GetTimeSignature(signature);
            phrase->SetLength(signature.GetTicksPerBar());
        }
    }
    phrase->SetPosition(position);
    phrase->track = this;
    phrase->originalPosition = phrase->GetPosition();
    // The new id also settles the order at one start tick: phrases that are no ghosts sort there
    // in the order they were inserted.
    phrase->id = song->nextPhraseId++;
    phrases.Add(phrase);
    needsSort = true;
    // Validation may take the new phrase off again, past the song's end or as a morpher without a
    // source. Passing it as the spared one keeps it from being deleted, so the check below and the
    // caller can still use the pointer.
    ValidatePhrases(phrase);
    InvalidateAll(true);
    return HasPhrase(phrase);
}

// Null comes back for a refused lock, for a phrase that is not on this track and after a
// successful deletion. A caller that asks for deletion has to look at the list to tell these
// apart, as ValidatePhrases does with its count.
PhraseInstance* Track::RemovePhrase(PhraseInstance* phrase, bool deletePhrase, bool sort)
{
    if (!LockSong())
        return nullptr;
    const int32 index = phrases.IndexOf(phrase);
    if (index < 0) {
        UnlockSong();
        return nullptr;
    }
    // The base class's removal is called by name because the phrase is still needed below, for its
    // ghosts and perhaps as the return value.
    phrases.TList<PhraseInstance*>::RemoveItemAt(index);
    if (song != nullptr)
        song->ReleaseGhosts(phrase, this);
    // The first ghost here inherits the phrase; the others follow it.
    PhraseInstance* heir = nullptr;
    for (PhraseInstance* other : phrases) {
        if (other->ghostOf != phrase)
            continue;
        if (heir == nullptr) {
            // Copied while the phrase still exists. If A has the ghosts B and C, B receives A's
            // definition and becomes an original, and C then points at B.
            other->def.CopyFrom(phrase->def, true);
            other->ghostOf = nullptr;
            heir = other;
        } else {
            other->ghostOf = heir;
        }
    }
    if (deletePhrase) {
        delete phrase;
        phrase = nullptr;
    }
    // ValidatePhrases passes false when it drops phrases; otherwise each removal would start
    // another validation inside the running one.
    if (sort) {
        needsSort = true;
        ValidatePhrases();
    }
    InvalidateAll(true);
    UnlockSong();
    return phrase;
}

void Track::removePhrasesOverlapping(int32 from, int32 to)
{
    // Counts phrases with their start or their end inside the range. For 960 to 1920, one at 0 to
    // 960 only touches it and stays, and so does one at 0 to 2880, which reaches beyond both ends.
    auto inRange = [from, to](PhraseInstance* phrase) {
        const int32 start = phrase->GetPosition();
        const int32 end = endOf(phrase);
        return (start >= from && start < to) || (end > from && end <= to);
    };
    auto removeWhere = [this](auto doomed) {
        // The index moves on only past phrases that stay, since a removal brings the next phrase
        // to the same index.
        for (int32 i = 0; i < phrases.Count();) {
            PhraseInstance* phrase = phrases.ItemAt(i);
            if (!doomed(phrase)) {
                ++i;
                continue;
            }
            // Ghosts left behind (on other tracks, or here in a damaged chain) keep a copy
            // instead of a dangling source.
            if (song != nullptr)
                song->ReleaseGhosts(phrase, this);
            for (PhraseInstance* other : phrases) {
                if (other->ghostOf == phrase && other != phrase) {
                    other->def.CopyFrom(phrase->def, true);
                    other->ghostOf = nullptr;
                }
            }
            phrases.RemoveItemAt(i);
        }
    };
    // Ghosts go first, wherever they lie on this track, if their source is in the range. The test
    // reads the source, so it has to run before the second pass removes it.
    removeWhere([&inRange](PhraseInstance* phrase) { return phrase->ghostOf != nullptr && inRange(phrase->ghostOf); });
    removeWhere(inRange);
}

// A refused lock removes nothing. Without validation needsSort stays set, so the next sort or
// validation puts the list in order.
void Track::RemovePhrasesInRange(int32 from, int32 to, bool validate)
{
    if (LockSong()) {
        removePhrasesOverlapping(from, to);
        needsSort = true;
        if (validate)
            ValidatePhrases();
        UnlockSong();
    }
    InvalidateAll(true);
}

void Track::ClearRange(int32 from, int32 to)
{
    if (LockSong()) {
        removePhrasesOverlapping(from, to);
        needsSort = true;
        // Validation may call RemovePhrase, which takes the song lock again while it is held here,
        // so each lock needs its own unlock.
        ValidatePhrases();
        UnlockSong();
    }
    WidenDirtyRange(0, kWholeSongEnd);
}

void Track::FillRangeWithPhrase(const PhraseDef* definition, int32 from, int32 to, bool selected, bool linkGhosts,
    bool followTranspose)
{
    if (definition == nullptr)
        return;
    RemovePhrasesInRange(from, to, true);
    Signature signature;
    if (song != nullptr) {
        if (SongFragment* fragment = song->FragmentAt(from, -1))
            fragment->GetTimeSignature(signature);
    }
    const int32 step = DefaultPhraseLength(definition, signature);
    // A step of 0 or less would keep the loop below from ever reaching the end.
    if (step <= 0)
        return;
    PhraseInstance* first = nullptr;
    // Filling 0 to 3000 with a step of 960 starts copies at 0, 960, 1920 and 2880; the last one
    // may reach past the range's end.
    for (int32 tick = from; tick < to; tick += step) {
        // The range has normally been emptied by now. If a refused lock left a phrase of the same
        // name at this tick, it is not doubled.
        const PhraseInstance* standing = PhraseStartingAt(tick, false);
        if (standing != nullptr && standing->GetPhraseDef()->name == definition->name)
            continue;
        auto* instance = new PhraseInstance(definition);
        instance->SetLength(definition->IsGenerator() ? step : instance->def.length);
        instance->selected = selected ? 1 : 0;
        if (!InsertPhrase(instance, tick)) {
            delete instance;
            continue;
        }
        // The first copy that stays is the original for the others, so it gets neither a ghost
        // link nor the transpose setting.
        if (first == nullptr) {
            first = instance;
            continue;
        }
        if (followTranspose) {
            instance->autoTransposeMode = 2;
            instance->baseTranspose = instance->GetTransposeAmount();
        }
        if (linkGhosts)
            instance->ghostOf = first;
    }
}

// Returns the phrase's length, not the number of copies. A phrase at 0 to 960 repeated until 2500
// gets copies at 960 and 1920, the last ending at 2880.
int32 Track::RepeatPhraseUntil(PhraseInstance* phrase, int32 until, bool selectCopies, bool linkGhosts)
{
    if (selectCopies)
        phrase->selected = 0;
    const int32 length = phrase->GetLength();
    if (length <= 0)
        return length;
    for (int32 tick = endOf(phrase); tick < until; tick += length) {
        auto* copy = new PhraseInstance(*phrase, false);
        copy->selected = selectCopies ? 1 : 0;
        // Once one copy does not stay (past the song's end), none after it would.
        if (!InsertPhrase(copy, tick)) {
            delete copy;
            break;
        }
        // If the phrase is itself a ghost, the next validation redirects this link to the root of
        // its chain.
        if (linkGhosts)
            copy->ghostOf = phrase;
    }
    return length;
}

PhraseInstance* Track::SplitPhraseAt(PhraseInstance* phrase, int32 position)
{
    if (phrase == nullptr || (phrase->GetPhraseDef()->flags & TrackPhraseFlags::Unsplittable) != 0)
        return nullptr;
    PhraseInstance* right = phrase->Split(position);
    // When the cut leaves no notes in the left part, it is deleted, and the caller's pointer to it
    // must not be used again.
    if (phrase->GetPhraseDef()->notes.IsEmpty())
        RemovePhrase(phrase, true, true);
    if (right == nullptr)
        return nullptr;
    // The right part is inserted like a new phrase, with its own id and a validation; if it does
    // not stay, it is deleted and the result is null.
    const bool placed = InsertPhrase(right, position);
    if (!placed)
        delete right;
    InvalidateAll(true);
    return placed ? right : nullptr;
}
