// Building and reading small note lists in the note-list tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <vector>

#include "core/PBuffer.h"
#include "core/RandomNumbers.h"
#include "music/notes/NoteList.h"

// Notes given as pos, len and note value, velocity 1.
inline NoteList MakeNoteList(int32 length, std::initializer_list<std::tuple<int32, int32, int32>> notes)
{
    NoteList list(length);
    for (const auto& [pos, len, value] : notes) {
        NoteList::Note note;
        note.pos = pos;
        note.len = len;
        note.note = value;
        note.velo = 1.0f;
        list.AddNote(note);
    }
    return list;
}

// The notes as pos, len and note value, in list order.
inline std::vector<std::tuple<int32, int32, int32>> Times(const NoteList& list)
{
    std::vector<std::tuple<int32, int32, int32>> out;
    for (const NoteList::Note& note : list.notes)
        out.emplace_back(note.pos, note.len, note.note);
    return out;
}

using NoteTimes = std::vector<std::tuple<int32, int32, int32>>;

// One edit of a table of cases: the list, what is done to it, and the notes it should hold.
struct NoteListEdit {
    const char* name;
    NoteList list;
    void (*edit)(NoteList&);
    NoteTimes expected;
};

template <size_t N>
void ExpectEdits(NoteListEdit (&cases)[N])
{
    for (NoteListEdit& c : cases) {
        c.edit(c.list);
        EXPECT_EQ(Times(c.list), c.expected) << c.name;
    }
}

// Exactly the bytes written into a buffer, read through a buffer that ends where they end.
struct WrittenBytes {
    explicit WrittenBytes(const PBuffer& written) : bytes(written.Data(), written.Data() + written.Position())
    {
        reader.SetView(bytes.data(), int32(bytes.size()));
    }
    WrittenBytes(const WrittenBytes&) = delete;
    WrittenBytes& operator=(const WrittenBytes&) = delete;

    std::vector<uint8> bytes;
    PBuffer reader;
};

// A fixed process-wide random state, for the tests that draw from it.
inline void SeedGlobalRandom(uint64 first = 0x5EED5EED, uint64 second = 0xF00DF00D)
{
    const rnd_context state{first, second};
    SetGlobalRandomState(&state);
}
