// TimedDepthFirstSearch: a depth-first search over a fixed number of levels that knows nothing
// of what it searches: callbacks make each level's candidates from the candidate chosen one
// level up, release candidate lists and copy candidates. The first complete path is the
// answer; a wall-clock limit ends the walk with the deepest partial path reached. The levels
// stay between runs, so a run that does not start afresh yields the next path.
// Not locked: one thread runs a search.
#pragma once

#include "core/TList.h"
#include "core/Types.h"

class PClock;

class TimedDepthFirstSearch {
public:
    using GenerateCallback = void (*)(void* user, int32 depth, void* previous, TList<void*>& candidates);
    using ReleaseCallback = void (*)(void* user, TList<void*>& candidates);
    using CopyCallback = void* (*)(void* user, void* candidate);

    // The clock (not owned) is read on entry to every level; null reads the system clock.
    explicit TimedDepthFirstSearch(int32 levelCount, PClock* clock = nullptr);
    // Every level's candidates and the path copies go through the release callback.
    virtual ~TimedDepthFirstSearch();
    TimedDepthFirstSearch(const TimedDepthFirstSearch&) = delete;
    TimedDepthFirstSearch& operator=(const TimedDepthFirstSearch&) = delete;

    void SetCallbacks(void* user, GenerateCallback generate, ReleaseCallback release, CopyCallback copy);

    // True with the chosen candidate of every level appended to result (null for a level
    // without candidates); false when every path is exhausted or the time limit (in
    // microseconds) passed, with copies of the deepest partial path appended. The entries stay
    // the search's, valid until the next run or its end. Without fromStart the walk resumes
    // after the last path found.
    bool Run(bool fromStart, TList<void*>& result, int64 timeLimit);
    bool TimedOut() const { return fTimedOut; }

    // Each calls its callback with the user data; nothing (null) while it is unset.
    virtual void GenerateCandidates(int32 depth, void* previous, TList<void*>& candidates);
    virtual void ReleaseCandidates(TList<void*>& candidates);
    virtual void* CopyCandidate(void* candidate);

private:
    struct Level {
        int32 chosen = 0;
        TList<void*> candidates;
    };

    bool explore(int32 depth);
    bool resume(int32 depth);
    // The path copies rebuilt for a deeper level, then the clock: true once the time is up.
    bool reachLevel(int32 depth);
    void* chosenAt(int32 depth) const;
    void releaseLevelsFrom(int32 depth);
    void releasePath();

    int32 fLevelCount;
    // Owned.
    TList<Level*> fLevels;
    int32 fPathDepth = 0;
    TList<void*> fPath;
    GenerateCallback fGenerate = nullptr;
    ReleaseCallback fRelease = nullptr;
    CopyCallback fCopy = nullptr;
    void* fUser = nullptr;
    bool fTimedOut = false;
    int64 fStartTime = 0;
    int64 fTimeLimit = 0;
    PClock* fClock;
};
