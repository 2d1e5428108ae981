// HarmonyContext: copies, the defaults, tags and the chord and scale lookups by tick.
#include "music/phrases/HarmonyContext.h"

namespace {

// The last item starting at or before the tick, else the first; null for an empty list.
template <typename T>
T* itemInForce(const TList<T*>& list, int32 tick)
{
    T* inForce = nullptr;
    for (T* item : list) {
        // The early stop relies on the list being in order of start ticks. With starts 0, 256 and
        // 512, tick 300 ends the loop at 512 and keeps the item at 256; of two items with the same
        // start, the later one wins.
        if (item->position > tick)
            break;
        inForce = item;
    }
    // A tick before the first start still gets an item, so null tells the callers that the list is
    // empty.
    if (inForce == nullptr && !list.IsEmpty())
        inForce = list.First();
    return inForce;
}

void makeDefaultChord(BasicChord& chord)
{
    chord = BasicChord("tmp");
    const Scale major("Major", 0, nullptr);
    // The notes are computed against a C major scale made here, so the default chord does not
    // depend on the scale in force.
    chord.UpdateAbsoluteNotes(&major);
}

} // namespace

HarmonyContext::HarmonyContext() = default;

HarmonyContext::HarmonyContext(const HarmonyContext& other)
{
    copyFrom(other);
}

HarmonyContext& HarmonyContext::operator=(const HarmonyContext& other)
{
    // Without this test, assigning a context to itself would empty the very lists it is about to
    // copy from.
    if (&other != this) {
        Chords.MakeEmpty();
        Scales.MakeEmpty();
        copyFrom(other);
    }
    return *this;
}

HarmonyContext::~HarmonyContext() = default;

void HarmonyContext::copyFrom(const HarmonyContext& other)
{
    // Only the pointers are copied, so the outside lists must outlive the copy as well as the
    // source.
    ChordOverride = other.ChordOverride;
    ScaleOverride = other.ScaleOverride;
    Tags = other.Tags;
    TimeSignature = other.TimeSignature;
    SignatureStart = other.SignatureStart;
    Tempo = other.Tempo;
    PhrasePosition = other.PhrasePosition;
    PhraseLength = other.PhraseLength;
    DefaultChord = other.DefaultChord;
    DefaultScale = other.DefaultScale;
    // Appends copies without emptying the list first, which is why the assignment clears both
    // lists before calling this.
    for (const BasicChord* chord : other.Chords)
        Chords.Add(new BasicChord(*chord));
    for (const Scale* scale : other.Scales)
        Scales.Add(new Scale(*scale));
}

void HarmonyContext::Clear()
{
    Tags.SetCount(0);
    Chords.MakeEmpty();
    Scales.MakeEmpty();
}

void HarmonyContext::SetDefaults()
{
    // Clear leaves the override lists set, so while one is set the lookups read it and not the
    // defaults added below.
    Clear();
    auto* scale = new Scale("Major", 0, nullptr);
    auto* chord = new BasicChord;
    makeDefaultChord(*chord);
    chord->position = 0;
    chord->length = 1024;
    Scales.Add(scale);
    Chords.Add(chord);
    TimeSignature = Signature();
    SignatureStart = 0;
}

void HarmonyContext::AddTag(int32 tag, int32 value)
{
    HarmonyTag entry;
    entry.Tag = tag;
    entry.Value.asInt32 = value;
    Tags.Add(entry);
}

void HarmonyContext::AddTagInt64(int32 tag, int64 value)
{
    HarmonyTag entry;
    entry.Tag = tag;
    entry.Value.asInt64 = value;
    Tags.Add(entry);
}

void HarmonyContext::AddTagFloat(int32 tag, float value)
{
    HarmonyTag entry;
    entry.Tag = tag;
    entry.Value.asFloat = value;
    Tags.Add(entry);
}

const HarmonyTag* HarmonyContext::findTag(int32 tag) const
{
    for (const HarmonyTag& entry : Tags) {
        if (entry.Tag == tag)
            return &entry;
    }
    return nullptr;
}

bool HarmonyContext::HasTag(int32 tag) const
{
    return findTag(tag) != nullptr;
}

int32 HarmonyContext::GetTagInt(int32 tag) const
{
    const HarmonyTag* entry = findTag(tag);
    // An absent tag and a stored 0 look the same here; HasTag tells them apart.
    return entry != nullptr ? entry->Value.asInt32 : 0;
}

int64 HarmonyContext::GetTagInt64(int32 tag) const
{
    const HarmonyTag* entry = findTag(tag);
    return entry != nullptr ? entry->Value.asInt64 : 0;
}

float HarmonyContext::GetTagFloat(int32 tag) const
{
    const HarmonyTag* entry = findTag(tag);
    return entry != nullptr ? entry->Value.asFloat : 0.0f;
}

void HarmonyContext::AddChord(BasicChord* chord)
{
    Chords.Add(chord);
}

void HarmonyContext::AddScale(Scale* scale)
{
    Scales.Add(scale);
}

int32 HarmonyContext::CountChords() const
{
    // The fallback chord is not counted: this can be 0 while GetChordAt still returns a chord.
    return chordsInForce().Count();
}

void HarmonyContext::CollectChordsBetween(int32 from, int32 to, TList<BasicChord*>& out) const
{
    for (BasicChord* chord : chordsInForce()) {
        // Also relies on start order. For the range 256 to 512, a chord at 256 is added and one at
        // 512 ends the loop; a chord that began at 0 is left out even if it lasts past 256.
        if (chord->position >= to)
            break;
        if (chord->position >= from)
            out.Add(chord);
    }
}

BasicChord* HarmonyContext::GetChordAt(int32 tick)
{
    if (BasicChord* chord = itemInForce(chordsInForce(), tick))
        return chord;
    // Rebuilt on every such call because callers get a pointer they can write through; this also
    // overwrites what an earlier caller still holds.
    makeDefaultChord(DefaultChord);
    return &DefaultChord;
}

Scale* HarmonyContext::GetScaleAt(int32 tick)
{
    if (Scale* scale = itemInForce(scalesInForce(), tick))
        return scale;
    DefaultScale = Scale("tmp", 0, nullptr);
    return &DefaultScale;
}
