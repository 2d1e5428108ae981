// RecordingProgram: a small program for the tests of program starts. Each run writes its
// working folder and its arguments (each ended by a zero byte) into a file of its own, so
// that a test sees exactly what a started program was given.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace testing_support {

struct RecordedRun {
    std::string folder;
    std::vector<std::string> arguments;
};

class RecordingProgram {
public:
    // The program at path (made executable), recording into the folder records, which it
    // makes. exitStatus is what each run exits with.
    RecordingProgram(const std::string& path, const std::string& records, int exitStatus = 0)
        : fPath(path), fRecords(records)
    {
        std::filesystem::create_directories(records);
        WriteFile(path,
            "#!/bin/sh\n"
            "record='" + records + "/run.'$$\n"
            "{ pwd | tr -d '\\n'; printf '\\0'; for a; do printf '%s\\0' \"$a\"; done; } > \"$record.part\"\n"
            "mv \"$record.part\" \"$record\"\n"
            "exit " + std::to_string(exitStatus) + "\n");
        chmod(path.c_str(), 0755);
    }

    const std::string& Path() const { return fPath; }

    // The runs recorded so far, in no particular order, after waiting up to 20 seconds for
    // at least count of them.
    std::vector<RecordedRun> Runs(size_t count) const
    {
        std::vector<RecordedRun> runs;
        WaitUntil([&] {
            runs = read();
            return runs.size() >= count;
        }, 20000);
        return runs;
    }

    // The runs that arrive within a short wait: for checks that nothing ran.
    std::vector<RecordedRun> RunsAfterAMoment() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return read();
    }

private:
    std::vector<RecordedRun> read() const
    {
        std::vector<RecordedRun> runs;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(fRecords, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("run.", 0) != 0 || name.find(".part") != std::string::npos)
                continue;
            const std::string text = ReadFile(entry.path().string());
            RecordedRun run;
            size_t start = 0;
            bool first = true;
            for (size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
                const std::string field = text.substr(start, end - start);
                if (first)
                    run.folder = field;
                else
                    run.arguments.push_back(field);
                first = false;
                start = end + 1;
            }
            runs.push_back(run);
        }
        // Stable order for comparisons: by the arguments.
        std::sort(runs.begin(), runs.end(),
            [](const RecordedRun& a, const RecordedRun& b) { return a.arguments < b.arguments; });
        return runs;
    }

    std::string fPath;
    std::string fRecords;
};

} // namespace testing_support
