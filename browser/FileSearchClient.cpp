// A client's search: the pattern and the server's hits, swapped in whole under its lock.
#include "browser/FileSearchClient.h"

#include "browser/FileSearchServer.h"

// Keeps a pattern and its hits behind one lock; a search fills a new result object and swaps the
// pointer, so a reader's older hits stay unchanged.
FileSearchClient::FileSearchClient() : fResults(std::make_shared<FileSearchResults>()) {}

void FileSearchClient::Search(const char* pattern)
{
    std::lock_guard<std::mutex> lock(fLock);
    fPattern.SetTo(pattern);
    auto results = std::make_shared<FileSearchResults>();
    // Registration sets fServer under this same lock; until then the new, empty hits are what gets
    // stored.
    if (fServer != nullptr)
        fServer->Search(pattern, *results);
    fResults = std::move(results);
}

PString FileSearchClient::Pattern() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fPattern;
}

std::shared_ptr<const FileSearchResults> FileSearchClient::Results() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fResults;
}

FileSearchServer* FileSearchClient::Server() const
{
    std::lock_guard<std::mutex> lock(fLock);
    return fServer;
}
