// What the drop, drag and panel tests share: a data root of their own, so that the content
// cache of a test window reads and writes its file types in a temporary folder instead of
// the user's Documents folder (and no test sees another's types).
#pragma once

#include "files/DataRoot.h"
#include "tests/support/TempFolder.h"

struct PrivateDataRoot {
    PrivateDataRoot() { SetDataRoot(folder.Path().c_str()); }
    ~PrivateDataRoot() { SetDataRoot(nullptr); }
    PrivateDataRoot(const PrivateDataRoot&) = delete;
    PrivateDataRoot& operator=(const PrivateDataRoot&) = delete;

    testing_support::TempFolder folder;
};
