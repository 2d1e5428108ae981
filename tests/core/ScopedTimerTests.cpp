// ScopedTimer: elapsed time and its text through the label.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ScopedTimer.h"
#include "core/SystemTime.h"

// Sleeps under a running timer, then checks its reading and the number that its label's
// placeholder turns into.
TEST(ScopedTimer, MeasuresAndFormatsThroughItsLabel)
{
    const ScopedTimer timer("ImportAllItemsFromList took %llu usec");
    Snooze(3000);
    const int64 elapsed = timer.Elapsed();
    EXPECT_GE(elapsed, 2000);
    const PString text = timer.Text();
    EXPECT_TRUE(text.StartsWith("ImportAllItemsFromList took "));
    EXPECT_TRUE(text.EndsWith(" usec"));
    // The number starts after 28 characters of label; taken later than elapsed, it cannot be
    // smaller.
    const unsigned long long shown = std::strtoull(text.String() + 28, nullptr, 10);
    EXPECT_GE(shown, static_cast<unsigned long long>(elapsed));

    const ScopedTimer fromString(PString("%llu"));
    EXPECT_FALSE(fromString.Text().IsEmpty());
}
