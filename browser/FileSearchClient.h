// A user of the file-name index: the pattern and the hits of its last search, and a function
// told of each new build (it then searches again).
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "browser/FileSearchIndex.h"
#include "core/PString.h"

class FileSearchServer;

// fLock guards the pattern and the hits; a search holds it, then the server's index lock.
class FileSearchClient {
public:
    FileSearchClient();

    // Called on the build's thread after each completed build; set it before registering.
    std::function<void()> onChanged;

    // Stores the pattern and replaces the hits with the server's answer (none before the
    // client is registered).
    void Search(const char* pattern);
    PString Pattern() const;
    // The hits of the last search (or every file when registered); they stay readable for
    // as long as the caller keeps them, whatever the server builds meanwhile.
    std::shared_ptr<const FileSearchResults> Results() const;
    FileSearchServer* Server() const;

private:
    friend class FileSearchServer;

    mutable std::mutex fLock;
    FileSearchServer* fServer = nullptr;
    PString fPattern;
    std::shared_ptr<const FileSearchResults> fResults;
};
