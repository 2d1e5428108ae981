// WeightedSequence: blocks of items with their totals, cut anew when a block, or the number of
// blocks, grows to twice the block size.
#include "music/notes/WeightedSequence.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps items in blocks that carry their own totals, so Find can skip whole blocks and a weight
// change touches one block and the grand total. Items are named by a fixed number that indexes
// fWeights and fBlockOf; only their place inside the blocks expresses order. Append and
// InsertAfter update these tables together and call rebalance when the blocks grow uneven, which
// renews fBlockOf but leaves item numbers valid.
constexpr size_t kSmallestBlock = 64;

} // namespace

int32 WeightedSequence::Append(int64 weight)
{
    const int32 item = int32(fWeights.size());
    if (fBlocks.empty() || fBlocks.back().items.size() >= fBlockSize)
        fBlocks.emplace_back();
    fBlocks.back().items.push_back(item);
    fBlocks.back().total += weight;
    fWeights.push_back(weight);
    fBlockOf.push_back(int32(fBlocks.size() - 1));
    fTotal += weight;
    // With blocks of 64, item 8193 opens block 129 and triggers the new cut, which makes 92 blocks
    // of up to 90.
    if (fBlocks.size() > 2 * fBlockSize)
        rebalance();
    return item;
}

int32 WeightedSequence::InsertAfter(int32 item, int64 weight)
{
    const int32 added = int32(fWeights.size());
    const int32 blockIndex = fBlockOf[size_t(item)];
    Block& block = fBlocks[size_t(blockIndex)];
    const auto at = std::find(block.items.begin(), block.items.end(), item);
    block.items.insert(at + 1, added);
    block.total += weight;
    fWeights.push_back(weight);
    fBlockOf.push_back(blockIndex);
    fTotal += weight;
    // The rebalance clears fBlocks, so the block reference must not be used after it.
    if (block.items.size() > 2 * fBlockSize)
        rebalance();
    return added;
}

void WeightedSequence::SetWeight(int32 item, int64 weight)
{
    int64& current = fWeights[size_t(item)];
    // Both totals take the difference to the old weight, so they must change before it is
    // overwritten.
    fBlocks[size_t(fBlockOf[size_t(item)])].total += weight - current;
    fTotal += weight - current;
    current = weight;
}

int32 WeightedSequence::Find(int64& point) const
{
    for (const Block& block : fBlocks) {
        if (point >= block.total) {
            point -= block.total;
            continue;
        }
        for (int32 item : block.items) {
            const int64 weight = fWeights[size_t(item)];
            // Strict, so an item of weight 0 is never found.
            if (point < weight)
                return item;
            point -= weight;
        }
    }
    return -1;
}

std::vector<int32> WeightedSequence::Order() const
{
    std::vector<int32> order;
    order.reserve(fWeights.size());
    for (const Block& block : fBlocks)
        order.insert(order.end(), block.items.begin(), block.items.end());
    return order;
}

void WeightedSequence::rebalance()
{
    // The order is copied out first because the blocks that hold it are cleared below.
    const std::vector<int32> order = Order();
    fBlockSize = std::max(kSmallestBlock, size_t(std::sqrt(double(order.size()))));
    fBlocks.clear();
    for (size_t start = 0; start < order.size(); start += fBlockSize) {
        Block block;
        const size_t end = std::min(order.size(), start + fBlockSize);
        block.items.assign(order.begin() + std::ptrdiff_t(start), order.begin() + std::ptrdiff_t(end));
        for (int32 item : block.items) {
            block.total += fWeights[size_t(item)];
            fBlockOf[size_t(item)] = int32(fBlocks.size());
        }
        fBlocks.push_back(std::move(block));
    }
}
