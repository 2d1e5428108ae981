// Cutting a melody into bar sections and preparing them for a harmoniser: splitting bars
// where the harmony changes, merging beats up to the next note start, dropping empty
// sections, and thinning the notes to those that decide the chord.
#include <algorithm>

#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/HarmonySections.h"

namespace {

bool hasUsableNumerator(Signature signature)
{
    return signature.numerator >= 1 && signature.numerator <= 16;
}

uint8 velocityOf(const PhraseNoteEvent& event)
{
    const float velocity = event.expr * 127.0f;
    if (!(velocity > 0))
        return 0;
    return velocity >= 127.0f ? 127 : uint8(velocity);
}

// Beats before the split of a bar with n beats.
int32 splitBeatsFor(int32 numerator)
{
    switch (numerator) {
    case 5:
    case 6:
        return 3;
    case 7:
    case 8:
        return 4;
    case 9:
    case 10:
        return 5;
    case 11:
    case 12:
        return 6;
    default:
        return 2;
    }
}

// The section's notes divided at the split point: the head keeps the notes (cut at the
// point) that start before it, the tail gets those that start at or after it and the rest of
// every note that reaches the point (a note ending there leaves a copy of length 0). The
// section itself is left as it is; head owns new copies.
void divideNotes(const note_section_harm& section, int32 splitPoint, TList<harm_note*>& head,
    note_section_harm& tail)
{
    for (const harm_note* note : section.notes) {
        if (note->start >= splitPoint) {
            tail.notes.Add(new harm_note(*note));
            continue;
        }
        harm_note* first = new harm_note(*note);
        const int64 end = int64(note->start) + note->length;
        if (end >= splitPoint) {
            first->length = splitPoint - note->start;
            harm_note* rest = new harm_note(*note);
            rest->start = splitPoint;
            rest->length = int32(end - splitPoint);
            tail.notes.Add(rest);
        }
        head.Add(first);
    }
}

void splitSections(TList<note_section_harm*>& sections, Signature signature, bool onlyWhereHarmonyChanges)
{
    const int32 split = splitBeatsFor(signature.numerator) * HarmonyBeatTicks(signature);
    const int32 originalCount = sections.Count();
    for (int32 i = 0; i < originalCount; ++i) {
        note_section_harm* section = sections.ItemAt(i);
        if (section->length <= split)
            continue;
        note_section_harm* tail = new note_section_harm(section->start + split, section->length - split);
        TList<harm_note*> head;
        divideNotes(*section, section->start + split, head, *tail);
        note_section_harm headSection(section->start, split);
        headSection.notes = head;
        int32 onlyHead = 0;
        int32 onlyTail = 0;
        headSection.ComparePitchClasses(*tail, &onlyHead, &onlyTail);
        if (onlyWhereHarmonyChanges && (onlyHead == 0 || onlyTail == 0)) {
            delete tail;
            continue;
        }
        section->DeleteNotes();
        section->notes = headSection.notes;
        headSection.notes.MakeEmpty();
        section->length = split;
        sections.Add(tail);
    }
}

// Every section (from the second on) in which no note begins joins the one before it.
void mergeToNoteStarts(TList<note_section_harm*>& sections)
{
    for (int32 i = 1; i < sections.Count();) {
        note_section_harm* section = sections.ItemAt(i);
        const bool noteBegins = section->notes.FindFrom(
            [&](const harm_note* note) { return note->sourceStart >= section->start; }, 0) >= 0;
        if (noteBegins) {
            ++i;
            continue;
        }
        note_section_harm* previous = sections.ItemAt(i - 1);
        previous->length += section->length;
        previous->notes.AddList(section->notes);
        section->notes.MakeEmpty();
        delete sections.RemoveItemAt(i);
    }
}

// A section without notes gives its length to the one before it; the first gives it to the
// next, which starts where it started. A lone section stays.
void dropEmptySections(TList<note_section_harm*>& sections)
{
    for (int32 i = 0; i < sections.Count() && sections.Count() > 1;) {
        note_section_harm* section = sections.ItemAt(i);
        if (!section->notes.IsEmpty()) {
            ++i;
            continue;
        }
        if (i > 0) {
            sections.ItemAt(i - 1)->length += section->length;
        } else {
            note_section_harm* next = sections.ItemAt(1);
            next->start -= section->length;
            next->length += section->length;
        }
        delete sections.RemoveItemAt(i);
    }
}

void normaliseWeights(note_section_harm& section)
{
    int64 total = 0;
    for (const harm_note* note : section.notes)
        total += note->length;
    // Notes of no length at all weigh nothing rather than 0/0.
    for (harm_note* note : section.notes)
        note->weight = total != 0 ? float(double(note->length) / double(total)) : 0.0f;
    section.notes.Sort([](const harm_note* a, const harm_note* b) { return CompareByWeight(a, b) < 0; });
}

void removeNotesOutsideScale(note_section_harm& section, const Scale& scale)
{
    for (int32 i = 0; i < section.notes.Count();) {
        if (scale.Contains(section.notes.ItemAt(i)->pitch))
            ++i;
        else
            delete section.notes.RemoveItemAt(i);
    }
}

void removeNoteIf(note_section_harm& section, int32 index, bool weak)
{
    if (weak && index < section.notes.Count())
        delete section.notes.RemoveItemAt(index);
}

// By the number of notes left; the weights are not normalised again.
void removeWeakNotes(note_section_harm& section)
{
    TList<harm_note*>& notes = section.notes;
    const int32 count = notes.Count();
    auto weightAt = [&](int32 index) { return notes.ItemAt(index)->weight; };
    if (count == 2) {
        removeNoteIf(section, 1, weightAt(1) < 0.25f);
    } else if (count == 3) {
        removeNoteIf(section, 2, weightAt(2) < 0.2f);
        removeNoteIf(section, 1, weightAt(1) < 0.2f);
    } else if (count == 4) {
        removeNoteIf(section, 3, weightAt(3) <= 0.125f);
        removeNoteIf(section, 2, weightAt(2) <= 0.125f);
        removeNoteIf(section, 1, weightAt(1) <= 0.125f);
    } else if (count >= 5) {
        // The heaviest note is the measure and stays.
        const float limit = 0.25f * weightAt(0);
        for (int32 i = 1; i < notes.Count();) {
            if (weightAt(i) <= limit)
                delete notes.RemoveItemAt(i);
            else
                ++i;
        }
    }
}

} // namespace

int32 HarmonyBeatTicks(Signature signature)
{
    if (!hasUsableNumerator(signature))
        return 256;
    switch (signature.denominator) {
    case 1:
        return 1024;
    case 2:
        return 512;
    case 8:
        return 128;
    case 16:
        return 64;
    default:
        return 256;
    }
}

int32 HarmonyBarTicks(Signature signature)
{
    // A numerator outside 1..16 would give bars of no length, which never end the cut.
    if (!hasUsableNumerator(signature))
        return 1024;
    return signature.numerator * HarmonyBeatTicks(signature);
}

void SplitMelodyIntoSections(PhraseInstance* melody, TList<note_section_harm*>& sections, Signature signature,
    int32 start)
{
    if (melody == nullptr)
        return;
    const int32 bar = HarmonyBarTicks(signature);
    const int64 position = melody->GetPosition();
    const int64 end = position + melody->GetLength();
    int64 sectionStart = start;
    if (sectionStart + bar <= position)
        sectionStart += (position - sectionStart) / bar * bar;
    PhraseNoteList& events = melody->workingNotes;
    for (; sectionStart <= end; sectionStart += bar) {
        note_section_harm* section = new note_section_harm(int32(sectionStart), bar);
        const int64 sectionEnd = sectionStart + bar;
        for (int32 i = 0; i < events.CountEvents(); ++i) {
            const PhraseNoteEvent& event = *events.GetEvent(i);
            // Events that do not sound a MIDI pitch are no melody notes.
            if (event.note_rendered < 0 || event.note_rendered > 127)
                continue;
            const int64 eventStart = position + event.start;
            const int64 eventEnd = eventStart + event.length;
            if (eventStart >= sectionEnd)
                break;
            if (eventEnd <= sectionStart)
                continue;
            harm_note* note = new harm_note;
            note->pitch = event.note_rendered;
            note->velocity = velocityOf(event);
            note->start = int32(std::max(eventStart, sectionStart));
            note->length = int32(eventEnd - note->start);
            note->sourceStart = int32(eventStart);
            note->sourceLength = event.length;
            note->weight = float(double(note->length) / double(bar));
            note->eventIndex = i;
            section->notes.Add(note);
        }
        sections.Add(section);
    }
}

void PrepareHarmonySections(TList<note_section_harm*>& sections, int32 mode, const Scale& scale,
    Signature signature)
{
    const int32 numerator = hasUsableNumerator(signature) ? signature.numerator : 4;
    if (mode == kSectionsSplitWhereHarmonyChanges && numerator > 3)
        splitSections(sections, signature, true);
    else if (mode == kSectionsSplitEveryBar && numerator > 3)
        splitSections(sections, signature, false);
    else if (mode == kSectionsMergeToNoteStarts)
        mergeToNoteStarts(sections);
    sections.Sort([](const note_section_harm* a, const note_section_harm* b) {
        return CompareSectionsByStart(a, b) < 0;
    });
    dropEmptySections(sections);
    for (note_section_harm* section : sections) {
        normaliseWeights(*section);
        removeNotesOutsideScale(*section, scale);
        removeWeakNotes(*section);
    }
    dropEmptySections(sections);
    for (note_section_harm* section : sections)
        section->RebuildPitchSummary();
}
