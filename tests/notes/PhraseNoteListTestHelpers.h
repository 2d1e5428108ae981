// Building and reading small phrase note lists in the note-list tests.
#pragma once

#include <initializer_list>
#include <tuple>
#include <vector>

#include "music/notes/PhraseNoteList.h"

// One event: start, length, rendered note (also its note index), flags.
struct TestEvent {
    int32 start = 0;
    int32 length = 0;
    int32 note = 60;
    uint32 flags = NOTE_ABSOLUTE;
};

inline PhraseNoteList MakePhraseList(int32 length, const std::vector<TestEvent>& events)
{
    PhraseNoteList list(length);
    for (const TestEvent& e : events) {
        PhraseNoteEvent event(e.start, e.length, e.note, 100);
        event.flags = e.flags;
        event.note_rendered = int16(e.note);
        list.AddEvent(event);
    }
    return list;
}

using EventTimes = std::vector<std::tuple<int32, int32, int32>>;

// Start, length and rendered note of each event, in list order.
inline EventTimes TimesOf(const PhraseNoteList& list)
{
    EventTimes out;
    for (const PhraseNoteEvent& event : list.events)
        out.emplace_back(event.start, event.length, event.note_rendered);
    return out;
}

inline TArray<int32> IndexArray(std::initializer_list<int32> values)
{
    TArray<int32> out;
    for (int32 value : values)
        out.Add(value);
    return out;
}

inline std::vector<int32> IndicesOf(const TArray<int32>& array)
{
    return std::vector<int32>(array.begin(), array.end());
}
