// UpdateQuery: asks whether a newer version of the program exists. The built-in query has
// no update service to ask and answers at once that none could be reached.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

struct UpdateAnswer {
    // Below 0: the service could not be reached; 0: this version is the newest; 1: a newer
    // version exists, named by version.
    int32 status = -1;
    PString version;
};

class UpdateQuery {
public:
    virtual ~UpdateQuery() = default;
    virtual UpdateAnswer Ask() = 0;
};

class NoUpdateService : public UpdateQuery {
public:
    UpdateAnswer Ask() override { return UpdateAnswer(); }
};

// A version text the page may show: 1 to 32 characters of [0-9A-Za-z.+-]. An answer of
// status 1 with any other text counts as an error (status -1).
bool IsShowableVersionText(const char* text);
UpdateAnswer CheckedUpdateAnswer(UpdateAnswer answer);
