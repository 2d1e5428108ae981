// Curves built from (position, value) lists and read back as such, for the curve tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "music/notes/MIDICCCurve.h"

namespace curve_test {

using Points = std::vector<std::pair<int32, float>>;

// Linear points (tension 1, shape 0), unmarked, in the order given.
inline void SetPoints(MIDICCCurve& curve, const Points& points)
{
    curve.Clear();
    for (const auto& [position, value] : points) {
        MIDICCCurvePoint point;
        point.position = position;
        point.value = value;
        point.tension = 1.0f;
        curve.AppendPointCopy(point);
    }
}

inline Points PointsOf(const MIDICCCurve& curve)
{
    Points points;
    for (const MIDICCCurvePoint& point : curve.points)
        points.emplace_back(point.position, point.value);
    return points;
}

inline std::vector<int32> PositionsOf(const MIDICCCurve& curve)
{
    std::vector<int32> positions;
    for (const MIDICCCurvePoint& point : curve.points)
        positions.push_back(point.position);
    return positions;
}

inline std::vector<int32> MarkedIndices(const MIDICCCurve& curve)
{
    std::vector<int32> marked;
    for (int32 i = 0; i < curve.points.Count(); ++i) {
        if (curve.points[i].IsMarked())
            marked.push_back(i);
    }
    return marked;
}

} // namespace curve_test
