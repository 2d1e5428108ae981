// Replays a fuzz target's seed corpus (every file under the given folders, or single files)
// through LLVMFuzzerTestOneInput, so ordinary builds exercise the targets without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Hands each file's bytes to the linked target in one call, in a single process, so state the
// target keeps in statics carries over between inputs. The target's return value is ignored; only
// a file that cannot be opened counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int replayFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    // The parentheses around the first iterator keep this from parsing as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}

int main(int argc, char** argv)
{
    int failures = 0;
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (entry.is_regular_file()) {
                    failures += replayFile(entry.path());
                    ++replayed;
                }
            }
        } else {
            // A missing path also lands here and fails to open.
            failures += replayFile(root);
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // Finding no inputs fails too, so an empty corpus cannot pass; one unreadable file among three
    // prints 3 and returns 1.
    return failures == 0 && replayed > 0 ? 0 : 1;
}
