/*
 * Keeps a list of sizes as the leaves of a binary tree laid out in one array: node n has the
 * children 2n and 2n + 1, and node 1 holds the sum of everything. Edits write the leaves first and
 * then repair the inner nodes, along single paths with UpdateLeaf or all at once with Rebuild, and
 * the sums are right only after that step. Range sums climb from the leaves, while IndexAt
 * descends from the root unless the count of irregular sizes says that sums may fall.
 */
#include "widgets/table/TSizeList.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace {

// A NaN fails the comparison too, so it counts as irregular along with the negative sizes.
bool IsRegular(double size)
{
    return size >= 0;
}

} // namespace

float TSizeList::ItemAt(int32 index) const
{
    if (index < 0 || index >= fCount)
        return 0;
    return float(fTree[size_t(fCapacity) + size_t(index)]);
}

void TSizeList::SetItemAt(int32 index, float size)
{
    if (index < 0 || index >= fCount)
        return;
    double& leaf = fTree[size_t(fCapacity) + size_t(index)];
    // Needs the old leaf, so it comes before the write: a negative size replaced by 5 adds 0 - 1 =
    // -1.
    fIrregular += int32(!IsRegular(size)) - int32(!IsRegular(leaf));
    leaf = size;
    UpdateLeaf(index);
}

void TSizeList::AddItem(float size)
{
    AddItems(fCount, 1, size);
}

void TSizeList::AddItems(int32 index, int32 count, float size)
{
    if (index < 0 || count <= 0)
        return;
    index = std::min(index, fCount);
    count = std::min(count, std::numeric_limits<int32>::max() - fCount);
    if (!IsRegular(size))
        fIrregular += count;

    const bool appending = index == fCount;
    const bool grown = fCount + count > fCapacity;
    if (grown)
        Grow(fCount + count);
    double* leaves = fTree.data() + fCapacity;
    // Source and target overlap to the right, hence backward: with 4 entries, 2 more at index 1
    // move leaves 1 to 3 to the places 3 to 5.
    std::copy_backward(leaves + index, leaves + fCount, leaves + fCount + count);
    std::fill(leaves + index, leaves + index + count, double(size));
    fCount += count;

    // A few entries added at the end only change their own paths to the root; anything else
    // moves leaves under other inner nodes, which is cheaper to rebuild in one pass.
    if (appending && !grown && count <= 64) {
        for (int32 i = index; i < index + count; i++)
            UpdateLeaf(i);
    } else {
        Rebuild();
    }
}

void TSizeList::RemoveItems(int32 index, int32 count)
{
    if (index < 0 || index >= fCount || count <= 0)
        return;
    count = std::min(count, fCount - index);
    double* leaves = fTree.data() + fCapacity;
    for (int32 i = index; i < index + count; i++)
        fIrregular -= int32(!IsRegular(leaves[i]));

    const bool atEnd = index + count == fCount;
    std::copy(leaves + index + count, leaves + fCount, leaves + index);
    // Inner nodes add up unused leaves as well, so the freed ones must go back to 0.
    std::fill(leaves + fCount - count, leaves + fCount, 0.0);
    fCount -= count;
    if (atEnd && count <= 64) {
        for (int32 i = fCount; i < fCount + count; i++)
            UpdateLeaf(i);
    } else {
        Rebuild();
    }
}

void TSizeList::MakeEmpty()
{
    fCount = 0;
    fCapacity = 0;
    fIrregular = 0;
    fTree.clear();
    fTree.shrink_to_fit();
}

double TSizeList::SumBefore(int64 index) const
{
    return SumRange(0, index - 1);
}

double TSizeList::SumRange(int64 from, int64 to) const
{
    from = std::max<int64>(from, 0);
    to = std::min<int64>(to, int64(fCount) - 1);
    if (to < from)
        return 0;
    double sum = 0;
    size_t left = size_t(fCapacity) + size_t(from);
    size_t right = size_t(fCapacity) + size_t(to) + 1;
    // The range is half open and shrinks inwards as it climbs, taking a node whenever its parent
    // would reach outside. With capacity 16, entries 1 to 4 are nodes 17 to 20: 17 and 20 are
    // added, then node 9 for 18 and 19.
    while (left < right) {
        if (left & 1)
            sum += fTree[left++];
        if (right & 1)
            sum += fTree[--right];
        left >>= 1;
        right >>= 1;
    }
    return sum;
}

int32 TSizeList::IndexAt(double position, int32 limit) const
{
    if (limit <= 0)
        return -1;
    if (!(position > 0))
        return -1;

    if (fIrregular > 0) {
        double sum = 0;
        int32 taken = 0;
        while (taken < limit && taken < fCount && sum < position)
            sum += fTree[size_t(fCapacity) + size_t(taken++)];
        // Past the entries every size is 0, so the walk runs on to the limit or stops here.
        if (taken == fCount && sum < position)
            taken = limit;
        return taken - 1;
    }

    // Sums only grow, so the walk stops after the first entry that brings the sum to the
    // position: find it by descending the tree.
    if (fCount == 0 || Total() < position)
        return limit - 1;
    // For sizes 10, 20, 30 and position 30 the descent ends at entry 1, as 10 + 20 is not below
    // 30.
    size_t node = 1;
    double sum = 0;
    while (node < size_t(fCapacity)) {
        const double left = fTree[2 * node];
        if (sum + left < position) {
            sum += left;
            node = 2 * node + 1;
        } else {
            node = 2 * node;
        }
    }
    const int32 last = int32(node - size_t(fCapacity));
    return std::min(last + 1, limit) - 1;
}

void TSizeList::Rebuild()
{
    if (fCapacity == 0)
        return;
    // Runs downwards so that both children are final before their parent.
    for (size_t node = size_t(fCapacity) - 1; node >= 1; node--)
        fTree[node] = fTree[2 * node] + fTree[2 * node + 1];
}

// Copies only the leaves; the inner nodes stay 0 until the caller runs Rebuild. Capacities are
// powers of two from 16 up, so 17 entries get 32.
void TSizeList::Grow(int32 count)
{
    if (count > (1 << 30))
        throw std::length_error("a table has at most 2^30 columns or rows");
    const int32 capacity = int32(std::bit_ceil(uint32(std::max(count, 16))));
    std::vector<double> tree(2 * size_t(capacity), 0.0);
    std::copy(fTree.begin() + fCapacity, fTree.begin() + fCapacity + fCount,
              tree.begin() + capacity);
    fTree.swap(tree);
    fCapacity = capacity;
}

void TSizeList::UpdateLeaf(int32 index)
{
    for (size_t node = (size_t(fCapacity) + size_t(index)) / 2; node >= 1; node /= 2)
        fTree[node] = fTree[2 * node] + fTree[2 * node + 1];
}
