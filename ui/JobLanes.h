// JobLanes<Job>: the waiting jobs of a ProcessorThread. Jobs wait in a few FIFO lanes chosen
// by the owner's lane function (all in lane 0 without one); the next job comes from the first
// lane that holds one, so queuing and taking cost O(1) however many jobs wait.
// Not locked: the ProcessorThread's job lock guards it.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>

#include "core/Types.h"

template <typename Job>
class JobLanes {
public:
    static constexpr uint32 kLaneCount = 4;
    using Lane = std::deque<Job>;
    // A lane past the last counts as the last.
    using LaneFunction = uint32 (*)(const Job& job);

    void SetLaneFunction(LaneFunction laneOf) { fLaneOf = laneOf; }

    void push_back(const Job& job)
    {
        const uint32 lane = fLaneOf != nullptr ? std::min(fLaneOf(job), kLaneCount - 1) : 0;
        fLanes[lane].push_back(job);
        fCount++;
    }
    size_t size() const { return fCount; }
    bool empty() const { return fCount == 0; }
    void clear()
    {
        for (Lane& lane : fLanes)
            lane.clear();
        fCount = 0;
    }

    // The first lane holding a job; null when none waits.
    Lane* FirstLane()
    {
        for (Lane& lane : fLanes) {
            if (!lane.empty())
                return &lane;
        }
        return nullptr;
    }
    // Takes the job at index of lane (the lane's first when index is outside it); the jobs
    // behind it keep their order.
    Job Take(Lane& lane, size_t index)
    {
        if (index >= lane.size())
            index = 0;
        Job job = std::move(lane[index]);
        if (index == 0)
            lane.pop_front();
        else
            lane.erase(lane.begin() + std::ptrdiff_t(index));
        fCount--;
        return job;
    }

    bool AnyOf(const std::function<bool(const Job&)>& predicate) const
    {
        for (const Lane& lane : fLanes) {
            if (std::any_of(lane.begin(), lane.end(), predicate))
                return true;
        }
        return false;
    }
    // Removes every job the predicate accepts; answers how many went.
    size_t RemoveIf(const std::function<bool(const Job&)>& predicate)
    {
        size_t removed = 0;
        for (Lane& lane : fLanes)
            removed += std::erase_if(lane, predicate);
        fCount -= removed;
        return removed;
    }

private:
    std::array<Lane, kLaneCount> fLanes;
    size_t fCount = 0;
    LaneFunction fLaneOf = nullptr;
};
