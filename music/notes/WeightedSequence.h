// WeightedSequence: items in an order that grows by inserting after an item, each with a
// weight that may change, and the item under a point of the running total of the weights. A
// split pass draws among thousands of growing groups this way instead of walking every group on
// every draw: the items sit in blocks of about the square root of their count, each block with
// its total, so a step touches one block and the list of blocks.
// Not locked: a pass owns its sequence.
#pragma once

#include <vector>

#include "core/Types.h"

class WeightedSequence {
public:
    // Items are numbered 0, 1, 2... in the order they are added or inserted. Weights are not
    // negative.
    int32 Append(int64 weight);
    // The new item comes right after the given one.
    int32 InsertAfter(int32 item, int64 weight);
    void SetWeight(int32 item, int64 weight);
    int64 Weight(int32 item) const { return fWeights[size_t(item)]; }
    int64 Total() const { return fTotal; }
    // The first item in order whose weight reaches past the point (0 <= point < Total()), as a
    // walk that subtracts each weight until the point is below one would find it; the point
    // becomes the offset within that item. -1 for a point past the total.
    int32 Find(int64& point) const;
    // Every item in order.
    std::vector<int32> Order() const;

private:
    struct Block {
        std::vector<int32> items;
        int64 total = 0;
    };

    // Cuts the items into blocks of the size their count calls for.
    void rebalance();

    std::vector<Block> fBlocks;
    std::vector<int64> fWeights;
    std::vector<int32> fBlockOf;
    int64 fTotal = 0;
    size_t fBlockSize = 64;
};
