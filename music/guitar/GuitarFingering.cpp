// guitar_fingering: its queries, texts and 'gfng' chunk, duplicate removal and sorting.
#include "music/guitar/GuitarFingering.h"

#include <algorithm>

#include "music/guitar/GuitarChunkHead.h"

// Describes a chord fingering by the first count entries of its positions, where a negative fret
// is a muted string, and turns it into text or chunk bytes. The fret extremes and the sounding
// strings feed the score, and the four order functions rank fingerings by these figures with
// different priorities; FingeringOrder picks the one that SortFingerings applies. The score and
// the orders read the stored fingers, which SetStringFret leaves alone and CountFingers computes
// without storing.
guitar_fingering::guitar_fingering()
{
    for (guitar_position& position : positions)
        position = guitar_position{-1, -1, 255, 0};
}

void guitar_fingering::Reset()
{
    // The zero count is what empties the fingering: the queries stop at count, so slots from the
    // seventh on may keep old values unseen.
    count = 0;
    fingers = 0;
    for (int32 i = 0; i < 6; ++i)
        positions[i] = guitar_position{-1, -1, 255, 255};
}

// Open strings count as fret 0, so X 3 2 0 1 0 gives 0. With no sounding string the result is
// kNoLowestFret, which callers must tell apart from a real fret.
int32 guitar_fingering::LowestFret() const
{
    int32 lowest = kNoLowestFret;
    for (int32 i = 0; i < count; ++i) {
        if (positions[i].fret >= 0 && positions[i].fret < lowest)
            lowest = positions[i].fret;
    }
    return lowest;
}

int32 guitar_fingering::HighestFret() const
{
    int32 highest = -1;
    for (int32 i = 0; i < count; ++i)
        highest = std::max<int32>(highest, positions[i].fret);
    // Muted entries cannot raise the starting -1, so a result still at -1 means that nothing
    // sounds, reported as 255.
    return highest < 0 ? 255 : highest;
}

int32 guitar_fingering::CountSoundingStrings() const
{
    int32 sounding = 0;
    for (int32 i = 0; i < count; ++i)
        sounding += positions[i].fret >= 0 ? 1 : 0;
    return sounding;
}

bool guitar_fingering::HasPosition(int32 string, int32 fret) const
{
    for (int32 i = 0; i < count; ++i) {
        if (positions[i].string == string && positions[i].fret == fret)
            return true;
    }
    return false;
}

void guitar_fingering::SetStringFret(int32 string, int32 fret)
{
    for (int32 i = 0; i < count; ++i) {
        if (positions[i].string == string) {
            // A string already listed changes only its fret; its note and spare stay as they were,
            // and the order needs no new sort.
            positions[i].fret = int8(fret);
            return;
        }
    }
    // With all slots taken a further string is dropped silently; this also keeps the write below
    // inside the array.
    if (count < 0 || count >= kGuitarMaxStrings)
        return;
    positions[count++] = guitar_position{int8(string), int8(fret), 255, 0};
    // Entries stay in ascending string order whatever order they were set in. The texts print them
    // in this order, and sameFingering compares them slot by slot.
    std::stable_sort(positions, positions + count,
        [](const guitar_position& a, const guitar_position& b) { return a.string < b.string; });
}

int32 guitar_fingering::CountFingers() const
{
    const int32 lowest = LowestFret();
    // One finger is taken to hold down every string at the lowest fret, and each string above it
    // needs its own. So 1 3 3 2 1 1 needs 1 + 3 = 4, while X 3 2 0 1 0 needs 3, as open strings
    // take no finger.
    int32 needed = lowest > 0 && lowest != kNoLowestFret ? 1 : 0;
    for (int32 i = 0; i < count; ++i)
        needed += positions[i].fret > lowest ? 1 : 0;
    return needed;
}

float guitar_fingering::GetScore() const
{
    // Lower is better: fret span, stored fingers and strings missing from six add up. 1 3 3 2 1 1
    // with 4 fingers scores 2 + 4 + 0 = 6; X 3 2 0 1 0 with 3 fingers scores 3 + 3 + 1 = 7. More
    // than six sounding strings make the last term negative.
    return float(HighestFret() - LowestFret() + fingers + (6 - CountSoundingStrings()));
}

PString guitar_fingering::ToText() const
{
    if (count <= 0)
        return PString("X X X X X X");
    PString text;
    for (int32 i = 0; i < count; ++i) {
        const int8 fret = positions[i].fret;
        text.AppendString(fret < 0 ? PString("X ") : (fret == 0 ? PString("O ") : PString::Format("%d ", fret)));
    }
    return text;
}

// Open strings appear as 0 rather than the letter O of ToText, and an empty fingering gives "[]"
// instead of six X.
PString guitar_fingering::FretsText() const
{
    PString text("[");
    for (int32 i = 0; i < count; ++i) {
        const int8 fret = positions[i].fret;
        text.AppendString(fret < 0 ? PString("X ") : PString::Format("%d ", fret));
    }
    text.AppendChar(']');
    return text;
}

PString guitar_fingering::Dump() const
{
    PString text = FretsText();
    text.Append("  ");
    for (int32 i = 0; i < count; ++i) {
        text.AppendString(GuitarPositionText(positions[i]));
        text.AppendChar(' ');
    }
    text.AppendString(PString::Format("fingers=%d", fingers));
    return text;
}

status_t guitar_fingering::Write(PBuffer& buffer) const
{
    // The clamp keeps the loop inside the array and the written count within what
    // ReadGuitarChunkHead accepts.
    const int32 entries = count < 0 ? 0 : (count > kGuitarMaxStrings ? kGuitarMaxStrings : count);
    buffer.AddUInt32(kChunkTag);
    buffer.AddUInt8(kChunkVersion);
    buffer.AddInt8(int8(entries));
    for (int32 i = 0; i < entries; ++i) {
        const guitar_position& position = positions[i];
        buffer.AddInt8(position.string).AddInt8(position.fret).AddUInt8(position.spare).AddUInt8(position.note);
    }
    buffer.AddInt8(fingers);
    for (int32 i = 0; i < kReservedBytes; ++i)
        buffer.AddUInt8(0);
    return P_OK;
}

status_t guitar_fingering::Read(PBuffer& buffer)
{
    uint8 entries = 0;
    if (ReadGuitarChunkHead(buffer, kChunkTag, kChunkVersion, entries) != P_OK)
        return P_ERROR;
    // Reading goes into a copy, so a rejected head leaves the fingering untouched, though the
    // buffer has moved on. Slots past the read entries keep their present contents.
    guitar_fingering read = *this;
    read.count = int8(entries);
    for (int32 i = 0; i < entries; ++i) {
        guitar_position& position = read.positions[i];
        buffer.ReadInt8(position.string).ReadInt8(position.fret).ReadUInt8(position.spare).ReadUInt8(position.note);
    }
    buffer.ReadInt8(read.fingers);
    // The reserved bytes are skipped only when all of them are there; a chunk ending earlier is
    // still accepted.
    if (buffer.Remaining() >= kReservedBytes)
        buffer.SetPosition(buffer.Position() + kReservedBytes);
    *this = read;
    return P_OK;
}

PString GuitarPositionText(guitar_position position)
{
    PString text = position.fret < 0 ? PString::Format("[%d:X note:%d", position.string, position.note)
                                     : PString::Format("[%d:%d", position.string, position.fret);
    if (position.string >= 0 && position.fret >= 0) {
        // The chd figure is the note stored in the position, while the note figure is computed
        // from the open strings of a default tuning, not those of the current guitar.
        static const guitar_tuning defaultGuitar;
        text.AppendString(PString::Format(" chd:%d note:%d", position.note,
            position.fret + defaultGuitar.OpenNote(position.string)));
    }
    text.AppendChar(']');
    return text;
}

namespace {

// Notes, spare bytes and fingers are ignored: two fingerings are the same when their strings and
// frets match in the same slots.
bool sameFingering(const guitar_fingering& a, const guitar_fingering& b)
{
    if (a.count != b.count)
        return false;
    for (int32 i = 0; i < a.count && i < kGuitarMaxStrings; ++i) {
        if (a.positions[i].string != b.positions[i].string || a.positions[i].fret != b.positions[i].fret)
            return false;
    }
    return true;
}

bool lowestFretFirst(const guitar_fingering& a, const guitar_fingering& b)
{
    if (a.LowestFret() != b.LowestFret())
        return a.LowestFret() < b.LowestFret();
    if (a.CountSoundingStrings() != b.CountSoundingStrings())
        return a.CountSoundingStrings() > b.CountSoundingStrings();
    return a.fingers < b.fingers;
}

bool fewestFingersFirst(const guitar_fingering& a, const guitar_fingering& b)
{
    if (a.fingers != b.fingers)
        return a.fingers < b.fingers;
    if (a.CountSoundingStrings() != b.CountSoundingStrings())
        return a.CountSoundingStrings() > b.CountSoundingStrings();
    return a.LowestFret() < b.LowestFret();
}

bool mostStringsFirst(const guitar_fingering& a, const guitar_fingering& b)
{
    if (a.CountSoundingStrings() != b.CountSoundingStrings())
        return a.CountSoundingStrings() > b.CountSoundingStrings();
    if (a.LowestFret() != b.LowestFret())
        return a.LowestFret() < b.LowestFret();
    return a.fingers < b.fingers;
}

bool bestScoreFirst(const guitar_fingering& a, const guitar_fingering& b)
{
    // Scores are sums of whole numbers, so comparing the floats exactly is sound. Equal scores
    // fall back to the lowest fret, then more strings, then fewer fingers.
    if (a.GetScore() != b.GetScore())
        return a.GetScore() < b.GetScore();
    return lowestFretFirst(a, b);
}

} // namespace

int32 RemoveDuplicateFingerings(GuitarFingeringList& list)
{
    // The list is compacted in place: kept never passes i, so no unread entry is overwritten. The
    // first of equals stays and the order holds: A B A C becomes A B C and 1 is returned.
    int32 kept = 0;
    for (int32 i = 0; i < list.Count(); ++i) {
        bool seen = false;
        for (int32 j = 0; j < kept && !seen; ++j)
            seen = sameFingering(list[j], list[i]);
        if (!seen)
            list[kept++] = list[i];
    }
    const int32 removed = list.Count() - kept;
    list.SetCount(kept);
    return removed;
}

void SortFingerings(GuitarFingeringList& list, GuitarFingeringLess less)
{
    // FingeringOrder returns null for a sorting it does not know, and the list then keeps its
    // order.
    if (less != nullptr)
        list.Sort(less);
}

GuitarFingeringLess FingeringOrder(guitar_fingering_sorting sorting)
{
    switch (sorting) {
    case kFingeringsLowestFretFirst:
        return lowestFretFirst;
    case kFingeringsFewestFingersFirst:
        return fewestFingersFirst;
    case kFingeringsMostStringsFirst:
        return mostStringsFirst;
    case kFingeringsBestScoreFirst:
        return bestScoreFirst;
    default:
        return nullptr;
    }
}

PString GetGuitarErrorText(guitar_error_t error)
{
    switch (error) {
    case kGuitarNoError:
        return PString();
    case kGuitarConstraintsNotMet:
        return PString("The guitar notes/chord is found, but the constraints are not met");
    case kGuitarTooManyNotes:
        return PString("Too many chord notes");
    case kGuitarNoFingering:
        return PString("No fingering found for these constraints!");
    default:
        break;
    }
    // Range errors are bits that can occur together, as ArrangeGuitarPositions collects them over
    // all notes, so each is tested on its own instead of in the switch. The texts follow in table
    // order, and a value matching no mask gives an empty text.
    static const struct {
        guitar_error_t mask;
        const char* text;
    } kRangeTexts[] = {
        {kGuitarBelowTuning, "Some notes were too low for the tuning (notes were transposed up)"},
        {kGuitarBelowFromFret, "Some notes were too low for the 'from fret' option (notes were transposed up). "
                               "Decrease the 'from fret' setting."},
        {kGuitarAboveTuning, "Some notes were too high for the tuning (notes were transposed down)"},
        {kGuitarAboveToFret, "Some notes were too high for the 'to fret' option (notes were transposed down). "
                             "Increase the 'to fret' setting."},
    };
    PString text;
    for (const auto& range : kRangeTexts) {
        if ((error & range.mask) == range.mask)
            text.Append(range.text);
    }
    return text;
}
