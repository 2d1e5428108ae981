// Track: phrases and envelope points that follow the song's lines through edits of its tree.
#include <algorithm>
#include <vector>

#include "music/notes/MIDICCCurve.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// The lines of the song's tree as it stands. An anchor is looked up among them rather than
// walked up from: a line removed from the tree may have been deleted with it.
std::vector<const SongFragment*> linesInTree(Song* song)
{
    std::vector<const SongFragment*> lines;
    SongFragment* root = song != nullptr ? song->GetRootFragment() : nullptr;
    if (root == nullptr)
        return lines;
    TList<SongFragment*> found;
    root->CollectByDepth(found, SongFragment::kLineDepth, SongFragment::kLineDepth);
    lines.assign(found.begin(), found.end());
    std::sort(lines.begin(), lines.end());
    return lines;
}

bool isLineInTree(const std::vector<const SongFragment*>& lines, const void* line)
{
    return line != nullptr && std::binary_search(lines.begin(), lines.end(), static_cast<const SongFragment*>(line));
}

} // namespace

SongFragment* Track::lineAt(int32 tick) const
{
    if (song == nullptr)
        return nullptr;
    SongFragment* line = song->FragmentAtNoUpdate(tick, SongFragment::kLineDepth);
    if (line == nullptr && tick < 0)
        line = song->FragmentAtNoUpdate(0, SongFragment::kLineDepth);
    const SongFragment* root = song->GetRootFragment();
    if (line == nullptr && root != nullptr && tick >= root->length)
        line = song->FragmentAtNoUpdate(root->length - 1, SongFragment::kLineDepth);
    return line;
}

// An envelope point keeps its line in `reference` and its distance from the line's start in
// `eventOffset`: envelope points are tied to no note list, so neither is in use otherwise.
void Track::anchorEnvelope(PhraseController& controller)
{
    if (controller.CountParams() == 0)
        return;
    MIDICCCurve& curve = controller.params[0].curve;
    for (int32 i = 0; i < curve.CountPoints(); ++i) {
        MIDICCCurvePoint& point = curve.points[i];
        SongFragment* line = lineAt(point.position);
        point.reference = line;
        point.eventOffset = line != nullptr ? point.position - line->position : 0;
    }
}

void Track::followEnvelope(PhraseController& controller)
{
    if (controller.CountParams() == 0 || song == nullptr)
        return;
    const std::vector<const SongFragment*> lines = linesInTree(song);
    MIDICCCurve& curve = controller.params[0].curve;
    for (int32 i = 0; i < curve.CountPoints();) {
        MIDICCCurvePoint& point = curve.points[i];
        const auto* line = static_cast<const SongFragment*>(point.reference);
        if (isLineInTree(lines, line)) {
            point.position = line->position + point.eventOffset;
            if (point.position < line->position + line->length) {
                ++i;
                continue;
            }
        }
        curve.RemovePoint(i, true, true);
    }
    curve.RemoveOutOfOrderPoints(0);
    curve.InvalidateValues();
}

void Track::AnchorEnvelopesToLines()
{
    if (envelopeEnabled)
        anchorEnvelope(envelope);
    if (song != nullptr)
        anchorEnvelope(song->envelope);
}

void Track::FollowLinesWithEnvelopes()
{
    if (envelopeEnabled)
        followEnvelope(envelope);
    if (song != nullptr)
        followEnvelope(song->envelope);
}

void Track::AnchorToLines()
{
    AnchorEnvelopesToLines();
    for (PhraseInstance* phrase : phrases) {
        SongFragment* line = lineAt(phrase->GetPosition());
        phrase->anchorLine = line;
        phrase->anchorOffset = line != nullptr ? phrase->GetPosition() - line->position : 0;
    }
}

void Track::FollowLines()
{
    FollowLinesWithEnvelopes();
    const std::vector<const SongFragment*> lines = linesInTree(song);
    TList<PhraseInstance*> lost;
    for (PhraseInstance* phrase : phrases) {
        const SongFragment* line = phrase->anchorLine;
        if (isLineInTree(lines, line)) {
            phrase->SetPosition(line->position + phrase->anchorOffset);
            if (phrase->GetPosition() < line->position + line->length)
                continue;
        }
        lost.Add(phrase);
    }
    for (PhraseInstance* phrase : lost)
        RemovePhrase(phrase, true, false);
    if (lost.Count() > 0 && song != nullptr)
        song->MarkTreeChanged();
    needsSort = true;
    ValidatePhrases();
}
