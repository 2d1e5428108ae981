// The timed depth-first search: levels made on the way down, resumed after the last path
// found, and a clock check on entry to every level that unwinds the whole walk.
#include "music/song/HarmonizeSearch.h"

#include "core/PClock.h"

TimedDepthFirstSearch::TimedDepthFirstSearch(int32 levelCount, PClock* clock)
    : fLevelCount(levelCount), fClock(clock != nullptr ? clock : &SystemClock())
{
}

// Within a destructor virtual calls stay in this class, so an override of ReleaseCandidates in a
// derived class is not reached from here. The release callback and its user data must still be
// usable at this point.
TimedDepthFirstSearch::~TimedDepthFirstSearch()
{
    releaseLevelsFrom(0);
    releasePath();
}

// Levels kept from an earlier run are released through whatever callback is set at that time, so a
// replacement must be able to free the old candidates.
void TimedDepthFirstSearch::SetCallbacks(void* user, GenerateCallback generate, ReleaseCallback release,
    CopyCallback copy)
{
    fUser = user;
    fGenerate = generate;
    fRelease = release;
    fCopy = copy;
}

void TimedDepthFirstSearch::GenerateCandidates(int32 depth, void* previous, TList<void*>& candidates)
{
    if (fGenerate != nullptr)
        fGenerate(fUser, depth, previous, candidates);
}

void TimedDepthFirstSearch::ReleaseCandidates(TList<void*>& candidates)
{
    if (fRelease != nullptr)
        fRelease(fUser, candidates);
}

void* TimedDepthFirstSearch::CopyCandidate(void* candidate)
{
    return fCopy != nullptr ? fCopy(fUser, candidate) : nullptr;
}

bool TimedDepthFirstSearch::Run(bool fromStart, TList<void*>& result, int64 timeLimit)
{
    // The copies of an earlier run would otherwise pass for this run's partial path.
    releasePath();
    fStartTime = fClock->Now();
    fTimedOut = false;
    fTimeLimit = timeLimit;
    const bool found = fromStart ? explore(0) : resume(0);
    // explore and resume return true both for a complete path and for a timeout, so fTimedOut has
    // to be checked as well.
    if (!found || fTimedOut) {
        // Only pointers are handed out; fPath keeps the copies until the next run or the
        // destructor releases them.
        for (void* copy : fPath)
            result.Add(copy);
        return false;
    }
    for (int32 depth = 0; depth < fLevels.Count(); ++depth)
        result.Add(chosenAt(depth));
    return true;
}

bool TimedDepthFirstSearch::reachLevel(int32 depth)
{
    // Copies are needed because backtracking releases the originals. They are rebuilt only when
    // the walk gets deeper than before in this run, so fPath keeps the first path that reached the
    // greatest depth.
    if (depth > fPathDepth) {
        releasePath();
        for (int32 level = 0; level < depth && level < fLevels.Count(); ++level)
            fPath.Add(CopyCandidate(chosenAt(level)));
        fPathDepth = depth;
    }
    if (fClock->Now() - fStartTime > fTimeLimit) {
        fTimedOut = true;
        // True tells the callers to stop, so the recursion unwinds without trying further
        // candidates.
        return true;
    }
    return false;
}

bool TimedDepthFirstSearch::explore(int32 depth)
{
    if (reachLevel(depth))
        return true;
    Level* level = nullptr;
    if (depth < fLevels.Count()) {
        level = fLevels.ItemAt(depth);
        // The old candidates grew from another choice one level up. They go through the callback
        // before the list is emptied, and the deeper levels built on them are dropped too.
        ReleaseCandidates(level->candidates);
        level->candidates.MakeEmpty();
        level->chosen = 0;
        releaseLevelsFrom(depth + 1);
    } else {
        level = new Level;
        fLevels.Add(level);
    }
    GenerateCandidates(depth, depth > 0 ? chosenAt(depth - 1) : nullptr, level->candidates);
    // Reaching the last level completes the path: its first candidate is taken, and an empty list
    // still counts, with null as that level's choice.
    if (depth >= fLevelCount - 1)
        return true;
    for (int32 i = 0; i < level->candidates.Count(); ++i) {
        // Set before descending, because the next level reads it through chosenAt to get its
        // previous candidate.
        level->chosen = i;
        if (explore(depth + 1))
            return true;
    }
    return false;
}

// Walks down the choices left by the last run and moves on from the deepest. With three candidates
// on the last level and the first chosen, two more runs yield the second and third; after that the
// level above advances.
bool TimedDepthFirstSearch::resume(int32 depth)
{
    if (reachLevel(depth))
        return true;
    // The last run stopped before making this level, so it is built now.
    if (depth >= fLevels.Count())
        return explore(depth);
    Level* level = fLevels.ItemAt(depth);
    const bool deepest = depth == fLevels.Count() - 1;
    if (depth >= fLevelCount - 1) {
        // The last level's next candidate is the next path.
        if (level->chosen + 1 >= level->candidates.Count())
            return false;
        ++level->chosen;
        return true;
    }
    // Kept aside because the loop overwrites chosen.
    const int32 resumed = level->chosen;
    for (int32 i = deepest ? resumed + 1 : resumed; i < level->candidates.Count(); ++i) {
        level->chosen = i;
        // Only the choice left from the last run has levels below it worth continuing; a later
        // candidate needs them generated afresh.
        if (i == resumed ? resume(depth + 1) : explore(depth + 1))
            return true;
    }
    return false;
}

// Null stands both for a level not made yet and for one without candidates.
void* TimedDepthFirstSearch::chosenAt(int32 depth) const
{
    if (depth < 0 || depth >= fLevels.Count())
        return nullptr;
    const Level* level = fLevels.ItemAt(depth);
    if (level->chosen < 0 || level->chosen >= level->candidates.Count())
        return nullptr;
    return level->candidates.ItemAt(level->chosen);
}

// Removes from the deepest level upwards, so candidates are released before those they were
// generated from.
void TimedDepthFirstSearch::releaseLevelsFrom(int32 depth)
{
    while (fLevels.Count() > depth) {
        Level* level = fLevels.RemoveItemAt(fLevels.Count() - 1);
        ReleaseCandidates(level->candidates);
        delete level;
    }
}

// Setting fPathDepth to 0 lets reachLevel record a path again from depth 1.
void TimedDepthFirstSearch::releasePath()
{
    ReleaseCandidates(fPath);
    fPath.MakeEmpty();
    fPathDepth = 0;
}
