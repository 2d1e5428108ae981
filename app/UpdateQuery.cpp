// Checks on the update service's answers.
#include "app/UpdateQuery.h"

#include <cstring>

// Accepts a version text only when it is short and plain; CheckedUpdateAnswer relies on this to
// replace a status 1 answer that fails with a default one, status -1 and no version. Other answers
// pass unchanged.
bool IsShowableVersionText(const char* text)
{
    if (text == nullptr)
        return false;
    const size_t length = std::strlen(text);
    if (length == 0 || length > 32)
        return false;
    for (size_t i = 0; i < length; i++) {
        const char c = text[i];
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || c == '.' || c == '+' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

UpdateAnswer CheckedUpdateAnswer(UpdateAnswer answer)
{
    if (answer.status == 1 && !IsShowableVersionText(answer.version.String()))
        return UpdateAnswer();
    return answer;
}
