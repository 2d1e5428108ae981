// Linked into every benchmark: before main runs, the process gets a home of its own in a
// fresh temporary folder, as every test process does, so that a benchmark run on a desktop
// never reads or writes the user's own Plimo data (the fixtures that open windows and
// folder caches keep their data in the documents folder).
#include <cstdio>
#include <cstdlib>

#include "tests/support/ProcessHome.h"

namespace {

struct BenchHome {
    BenchHome()
    {
        if (!home.Prepare()) {
            std::perror("cannot make the benchmark's home in the temporary folder");
            std::exit(1);
        }
    }
    testing_support::ProcessHome home;
};

BenchHome gBenchHome;

} // namespace
