// The main of every test program. Before any test runs, the process gets a home of its own
// in a fresh temporary folder (ProcessHome): no test reads or writes the user's own files,
// and the programs the tests start inherit the same home. The folder goes when the tests end.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/ProcessHome.h"

namespace {

// Static, so that a test that ends the process with exit() still removes it.
testing_support::ProcessHome gProcessHome;

} // namespace

int main(int argc, char** argv)
{
    if (!gProcessHome.Prepare()) {
        std::perror("cannot make the test process's home in the temporary folder");
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
