// The engine's libraries at start: loading installs the process's chord types and scales and
// the borrowed-chord suggestions of the scale harmony, freeing takes them out again.
#include <gtest/gtest.h>

#include "extract/EngineDatabases.h"
#include "music/chords/BasicChord.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/progressions/ChordSuggestions.h"
#include "tests/support/TempFolder.h"

TEST(EngineDatabases, LoadingInstallsChordTypesScalesAndTheBorrowedChordSuggestions)
{
    testing_support::TempFolder program;
    testing_support::TempFolder data;
    LoadEngineDatabases(program.Path().c_str(), data.Path().c_str(), nullptr);
    EXPECT_NE(GetScaleDB(), nullptr);
    EXPECT_EQ(GetBorrowedChordSuggestions(), &ListBorrowedChordNames);
    ASSERT_NE(GetChordTypeLibrary(), nullptr);
    // Chord names resolve through the installed types: a dominant seventh on G.
    const BasicChord seventh("G7");
    EXPECT_EQ(seventh.noteCount, 4);
    FreeEngineDatabases();
    EXPECT_EQ(GetChordTypeLibrary(), nullptr);
    EXPECT_EQ(GetScaleDB(), nullptr);
    EXPECT_EQ(GetBorrowedChordSuggestions(), nullptr);
}
