// SongFragment: the 'frag' record (bytes "garf") and the debug dump.
#include <cmath>

#include "core/PBuffer.h"
#include "music/song/SongFragment.h"

namespace {

// The smallest record: its tag and version byte, every later field cut off.
constexpr int32 kSmallestRecord = 5;

} // namespace

void SongFragment::Write(PBuffer& buffer)
{
    buffer.AddUInt32(kRecordTag);
    buffer.AddUInt8(kRecordVersion);
    buffer.AddString(GetLineName());
    buffer.AddString(parent != nullptr ? parent->name : PString());
    buffer.AddFloat(tempo);
    // The signature word stores every negative denominator as 0xFF: a signature that inherits
    // must not come back as the mark that stops the inheritance.
    Signature stored = timeSignature;
    if (stored.numerator == 0 && stored.denominator < 0 && !IsDefaultSignatureMark(stored))
        stored = Signature{0, 0};
    stored.Write(buffer);
    buffer.AddInt32(length);
    buffer.AddInt32(chordDegreeMode);
    buffer.AddInt32(voiceLeading);
    buffer.AddUInt32(colour);
    buffer.AddUInt32((mergeable ? kFlagMergeable : 0) | (extraFlag ? kFlagExtra : 0) | (marked ? kFlagMarked : 0));
    buffer.AddString(text);
    const bool hasScale = !scale.Name().IsEmpty();
    buffer.AddUInt8(hasScale ? 1 : 0);
    if (hasScale)
        scale.Write(buffer);
    const bool hasChord = !chord.name.IsEmpty();
    buffer.AddUInt8(hasChord ? 1 : 0);
    if (hasChord)
        chord.WriteChunk(buffer);
    buffer.AddInt32(CountChildren());
    for (int32 i = 0; i < CountChildren(); ++i)
        ChildAt(i)->Write(buffer);
    buffer.AddUInt16(0);
}

status_t SongFragment::Read(PBuffer& buffer)
{
    return readRecord(buffer, kRootDepth);
}

// `nesting` is the record's level below the record the reading began with; the tree's code takes
// chords as leaves, so nothing may nest below them (and the recursion stays bounded).
status_t SongFragment::readRecord(PBuffer& buffer, int32 nesting)
{
    if (nesting > kChordDepth || buffer.Remaining() < kSmallestRecord)
        return P_ERROR;
    uint32 tag = 0;
    uint8 version = 0;
    buffer.ReadUInt32(tag).ReadUInt8(version);
    if (tag != kRecordTag || version != kRecordVersion)
        return P_ERROR;

    DeleteChildren();
    children.reset();
    depth = nesting;
    parent = nullptr;
    song = nullptr;
    scale = Scale();
    position = 0;
    chord = BasicChord();
    buffer.ReadString(name);
    PString parentName;
    buffer.ReadString(parentName);

    buffer.ReadFloat(tempo);
    // An infinite tempo would reach the tempo map and the MIDI writer as a division by infinity.
    if (!std::isfinite(tempo))
        tempo = 0;
    else if (tempo == kDefaultTempoMark)
        tempo = kDefaultTempo;
    timeSignature = Signature{0, 0};
    timeSignature.Read(buffer);
    if (IsDefaultSignatureMark(timeSignature))
        timeSignature = Signature{4, 4};

    uint32 flags = 0;
    buffer.ReadInt32(length).ReadInt32(chordDegreeMode).ReadInt32(voiceLeading).ReadUInt32(colour).ReadUInt32(flags);
    mergeable = (flags & kFlagMergeable) != 0;
    extraFlag = (flags & kFlagExtra) != 0;
    marked = (flags & kFlagMarked) != 0;
    buffer.ReadString(text);

    uint8 hasScale = 0;
    buffer.ReadUInt8(hasScale);
    if (hasScale != 0)
        scale.Read(buffer);
    uint8 hasChord = 0;
    buffer.ReadUInt8(hasChord);
    if (hasChord != 0)
        chord.ReadChunk(buffer);

    if (buffer.Remaining() > 0) {
        int32 childCount = 0;
        buffer.ReadInt32(childCount);
        if (childCount > buffer.Remaining() / kSmallestRecord)
            return P_ERROR;
        for (int32 i = 0; i < childCount; ++i) {
            auto* child = new SongFragment;
            if (child->readRecord(buffer, nesting + 1) != P_OK) {
                delete child;
                return P_ERROR;
            }
            AddChild(child);
        }
    }
    uint16 endMark = 0;
    buffer.ReadUInt16(endMark);
    return P_OK;
}

PString& SongFragment::Dump(PString& out, int32 level) const
{
    PString chordText;
    chord.Dump(chordText);
    for (int32 i = 0; i < level; ++i)
        out.Append("  ");
    out.Append(PString::Format("%s (pos=%d, len=%d, chord=%s, scale=%s, parent=%p, this=%p)\n", name.String(),
        position >> 8, length >> 8, chordText.String(), "", static_cast<const void*>(parent),
        static_cast<const void*>(this))
                   .String());
    for (int32 i = 0; i < CountChildren(); ++i)
        ChildAt(i)->Dump(out, level + 1);
    return out;
}
