// PhraseNoteList: copying another list to a new length, stretched or looped.
#include "core/Saturate.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/PhraseNoteListPasses.h"

namespace {

// The shared first step: equal lengths copy the source (true, nothing more to do); otherwise
// the events go and the length is taken unless it is negative.
bool copiedAtEqualLength(PhraseNoteList& list, int32 length, const PhraseNoteList& source)
{
    if (length == source.len) {
        list = source;
        return true;
    }
    list.Reset(length);
    return false;
}

// Appends a copy moved by shift, cut to end by the length.
void appendCut(PhraseNoteList& list, const PhraseNoteEvent& event, int64 shift, int32 length)
{
    PhraseNoteEvent copy(event);
    copy.start = SaturateToInt32(event.start + shift);
    CutEventAt(copy, length);
    list.events.Add(std::move(copy));
}

} // namespace

void PhraseNoteList::AssignStretched(int32 length, const PhraseNoteList& source)
{
    if (&source == this) {
        const PhraseNoteList copy(source);
        AssignStretched(length, copy);
        return;
    }
    if (copiedAtEqualLength(*this, length, source))
        return;
    // A source without length (or a negative ratio) is copied unscaled, cut at the length.
    float factor = float(length) / float(source.len);
    if (!(factor > 0) || source.len == 0)
        factor = 1.0f;
    for (const PhraseNoteEvent& event : source.events) {
        const int32 start = TruncateToInt32(float(event.start) * factor);
        if (start >= length)
            break;
        PhraseNoteEvent copy(event);
        copy.start = start;
        copy.length = TruncateToInt32(float(event.length) * factor);
        CutEventAt(copy, length);
        events.Add(std::move(copy));
    }
}

void PhraseNoteList::AssignLooped(int32 length, const PhraseNoteList& source)
{
    if (&source == this) {
        const PhraseNoteList copy(source);
        AssignLooped(length, copy);
        return;
    }
    if (copiedAtEqualLength(*this, length, source))
        return;
    if (length < source.len) {
        for (const PhraseNoteEvent& event : source.events) {
            if (event.start >= length)
                break;
            appendCut(*this, event, 0, length);
        }
        return;
    }
    len = source.len;
    events = source.events;
    // A source of no length (or a negative one) is copied once.
    const int64 period = source.len;
    for (int64 shift = period; period > 0 && shift < length; shift += period) {
        for (const PhraseNoteEvent& event : source.events) {
            if (event.start + shift >= length)
                break;
            appendCut(*this, event, shift, length);
        }
    }
    len = length;
}
