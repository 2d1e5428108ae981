// Corner cutting and edges of the rounded panel backgrounds.
#include "ui/widgets/RoundedCorners.h"

#include "draw/UIColorManager.h"

namespace {

// Runs paint(centreX, centreY) once per corner with the clip narrowed to that corner's
// square, then puts the clip back.
template <typename Paint>
void forEachCorner(PBitmap& target, const PRect& r, float radius, Paint paint)
{
    const PRect saved = target.clip;
    const PRect squares[4] = {
        PRect(r.left, r.top, r.left + radius, r.top + radius),
        PRect(r.right - radius, r.top, r.right, r.top + radius),
        PRect(r.left, r.bottom - radius, r.left + radius, r.bottom),
        PRect(r.right - radius, r.bottom - radius, r.right, r.bottom),
    };
    for (int32 corner = 0; corner < 4; corner++) {
        target.clip = saved.Intersection(squares[corner]);
        const float cx = (corner & 1) != 0 ? r.right - radius : r.left + radius;
        const float cy = (corner & 2) != 0 ? r.bottom - radius : r.top + radius;
        if (target.clip.IsValid() && target.clip.Width() > 0 && target.clip.Height() > 0)
            paint(corner, cx, cy);
    }
    target.clip = saved;
}

} // namespace

uint32 ResolveColorValue(uint32 value)
{
    if ((value >> 24) != 0)
        return value;
    UIColorManager* manager = UIColorManager::Get();
    return manager != nullptr ? manager->GetColor(value) : value;
}

void CutRoundedCorners(PBitmap& target, const PRect& rect, float radius)
{
    if (radius <= 0)
        return;
    forEachCorner(target, rect, radius, [&](int32, float cx, float cy) {
        PBitmap::FillDisc(target, true, cx, cy, radius, -1, 0, 2, 0, 0, 0, 0, 0, false);
    });
}

void DrawRoundedEdge(PBitmap& target, const PRect& r, float radius, const RoundedEdge& edge)
{
    const float w = edge.width;
    const uint32 top = edge.bevel ? edge.light : edge.color;
    const uint32 bottom = edge.bevel ? edge.dark : edge.color;
    PBitmap::FillRect(target, PRect(r.left + radius, r.top, r.right - radius, r.top + w), 1, top);
    PBitmap::FillRect(target, PRect(r.left + radius, r.bottom - w, r.right - radius, r.bottom), 1,
        bottom);
    PBitmap::FillRect(target, PRect(r.left, r.top + radius, r.left + w, r.bottom - radius), 1, top);
    PBitmap::FillRect(target, PRect(r.right - w, r.top + radius, r.right, r.bottom - radius), 1,
        bottom);
    if (radius <= 0)
        return;
    forEachCorner(target, r, radius, [&](int32 corner, float cx, float cy) {
        if (!edge.bevel) {
            PBitmap::FillDisc(target, true, cx, cy, radius, w, edge.color, 1, 0, 0, 0, 0, 0,
                false);
            return;
        }
        uint32 from = edge.light, to = edge.light;
        float start = 0, end = 0;
        if (corner == 1) {
            to = edge.dark;
            start = r.right - radius + r.top;
            end = r.right + radius + r.top;
        } else if (corner == 2) {
            to = edge.dark;
            start = r.left + r.bottom - radius;
            end = r.left + radius + r.bottom;
        } else if (corner == 3) {
            from = edge.dark;
            to = edge.dark;
        }
        PBitmap::FillDisc(target, true, cx, cy, radius, w, from, 1, 3, start, from, end, to,
            false);
    });
}
