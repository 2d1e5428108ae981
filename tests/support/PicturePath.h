// Where tests put the pictures they write for a person to look at (screenshots, sheets):
// beside the test program in the build folder, wherever the test was started from, so that
// no picture lands in the source tree.
#pragma once

#include <string>

namespace testing_support {

// The file name in the test program's own folder.
std::string PicturePath(const std::string& fileName);

} // namespace testing_support
