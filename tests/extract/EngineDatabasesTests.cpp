// The engine's libraries at start: loading installs the process's libraries and the
// borrowed-chord suggestions of the scale harmony, freeing takes them out again.
#include <gtest/gtest.h>

#include "extract/EngineDatabases.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/progressions/ChordSuggestions.h"
#include "tests/support/TempFolder.h"

TEST(EngineDatabases, LoadingInstallsTheBorrowedChordSuggestions)
{
    testing_support::TempFolder program;
    testing_support::TempFolder data;
    LoadEngineDatabases(program.Path().c_str(), data.Path().c_str(), nullptr);
    EXPECT_NE(GetScaleDB(), nullptr);
    EXPECT_EQ(GetBorrowedChordSuggestions(), &ListBorrowedChordNames);
    FreeEngineDatabases();
    EXPECT_EQ(GetScaleDB(), nullptr);
    EXPECT_EQ(GetBorrowedChordSuggestions(), nullptr);
}
