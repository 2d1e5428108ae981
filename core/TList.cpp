// The untyped core of every TList: storage, growth and the item operations on void*.
#include "core/TList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/PString.h"

// An fCapacity of 0 means fItems points at fInline; above 0, fItems is a heap array that this list
// must delete. A change of storage has to set both.
TListBase::TListBase()
    : fItems(fInline), fCount(0), fInline{}, fCapacity(0), fGrowthStep(kFirstGrowthStep)
{
}

// The growth step is not copied: the new list starts with the default, while takeStorageFrom
// carries the source's step over.
TListBase::TListBase(const TListBase& other) : TListBase()
{
    if (other.fCount > kInlineSlots) {
        fCapacity = other.fCount + kFirstGrowthStep;
        fItems = new void*[size_t(fCapacity)];
    }
    std::memcpy(fItems, other.fItems, sizeof(void*) * size_t(other.fCount));
    fCount = other.fCount;
}

TListBase::TListBase(TListBase&& other) noexcept : TListBase()
{
    takeStorageFrom(other);
}

TListBase::~TListBase()
{
    if (fCapacity > 0)
        delete[] fItems;
}

void TListBase::MakeEmpty()
{
    // Only the count goes back to 0; a heap array is kept for reuse and the items are not deleted.
    fCount = 0;
}

// Leaves fCount as it was, so the caller must set it together with the contents of the slots.
void TListBase::useInlineSlots()
{
    if (fCapacity > 0)
        delete[] fItems;
    fItems = fInline;
    fCapacity = 0;
}

TListBase& TListBase::assignFrom(const TListBase& other)
{
    if (&other == this)
        return *this;
    if (other.fCount <= kInlineSlots) {
        useInlineSlots();
    } else {
        // Allocated before the old array is deleted, so a failed allocation leaves the list as it
        // was.
        void** items = new void*[size_t(other.fCount) + size_t(fGrowthStep)];
        if (fCapacity > 0)
            delete[] fItems;
        fItems = items;
        fCapacity = other.fCount + fGrowthStep;
    }
    std::memcpy(fItems, other.fItems, sizeof(void*) * size_t(other.fCount));
    fCount = other.fCount;
    return *this;
}

TListBase& TListBase::takeStorageFrom(TListBase& other)
{
    if (&other == this)
        return *this;
    useInlineSlots();
    if (other.fCapacity > 0) {
        fItems = other.fItems;
        fCapacity = other.fCapacity;
    } else {
        std::memcpy(fInline, other.fInline, sizeof(fInline));
    }
    fCount = other.fCount;
    fGrowthStep = other.fGrowthStep;
    // Back on its inline slots, the source no longer deletes the array that this list now owns.
    other.fItems = other.fInline;
    other.fCapacity = 0;
    other.fCount = 0;
    return *this;
}

void TListBase::swapWith(TListBase& other)
{
    if (&other == this)
        return;
    std::swap(fInline, other.fInline);
    std::swap(fCapacity, other.fCapacity);
    std::swap(fCount, other.fCount);
    std::swap(fGrowthStep, other.fGrowthStep);
    std::swap(fItems, other.fItems);
    // An inline list's pointer came across aimed at the other object's fInline, so it is turned to
    // its own.
    if (fCapacity == 0)
        fItems = fInline;
    if (other.fCapacity == 0)
        other.fItems = other.fInline;
}

void TListBase::Reserve(int32 count)
{
    // Never below the items already held, so a small request cannot cut the list.
    if (count < fCount)
        count = fCount;
    // With the inline slots in use fCapacity is 0, so a positive count moves the list to the heap
    // even when it would fit inline.
    if (fCapacity >= count || count <= 0)
        return;
    void** items = new void*[size_t(count)];
    std::memcpy(items, fItems, sizeof(void*) * size_t(fCount));
    if (fCapacity > 0)
        delete[] fItems;
    fItems = items;
    fCapacity = count;
}

void TListBase::ClearAndReserve(int32 count)
{
    MakeEmpty();
    Reserve(count);
}

// Growth: 8 inline slots, then the growth step (128), then capacity + step with the step
// rising by half (kept even) up to its cap: 8, 128, 256, 448, 736, ...
void TListBase::ensureRoomForOneMore()
{
    if (fCapacity == 0) {
        if (fCount < kInlineSlots)
            return;
        // A growth step below the inline slots still makes room for one more.
        Reserve(std::max(fGrowthStep, fCount + 1));
        return;
    }
    if (fCount < fCapacity)
        return;
    // The present step is used before it rises: 128 + 128 gives 256 and a step of 192, then 256 +
    // 192 gives 448 and a step of 288.
    Reserve(fCapacity + fGrowthStep);
    // Kept even and at least 2, so that a step of 1 does not become 0.
    const int64 step = std::max(int64(2), (int64(fGrowthStep) * 3 / 2) & ~int64(1));
    fGrowthStep = step > kMaxGrowthStep ? kMaxGrowthStep : int32(step);
}

void* TListBase::itemAt(int32 index) const
{
    return (index >= 0 && index < fCount) ? fItems[index] : nullptr;
}

// The address points into the current storage, so it must not be kept across calls that may
// replace the array or shift items.
void** TListBase::slotAt(int32 index) const
{
    return (index >= 0 && index < fCount) ? &fItems[index] : nullptr;
}

int32 TListBase::indexOf(const void* item) const
{
    for (int32 i = 0; i < fCount; ++i) {
        if (fItems[i] == item)
            return i;
    }
    return -1;
}

void TListBase::append(void* item)
{
    ensureRoomForOneMore();
    fItems[fCount++] = item;
}

void TListBase::insert(void* item, int32 index)
{
    if (index < 0 || index >= fCount) {
        append(item);
        return;
    }
    ensureRoomForOneMore();
    std::memmove(fItems + index + 1, fItems + index, sizeof(void*) * size_t(fCount - index));
    fItems[index] = item;
    ++fCount;
}

bool TListBase::appendAll(const TListBase& other)
{
    if (other.fCount == 0)
        return false;
    if (&other == this)
        return appendAll(TListBase(other));
    const int32 combined = fCount + other.fCount;
    // An inline list has fCapacity 0 and so moves to the heap here: 2 items plus 3 reserve 25
    // slots, 20 of them spare.
    if (fCapacity < combined)
        Reserve(combined + 20);
    std::memcpy(fItems + fCount, other.fItems, sizeof(void*) * size_t(other.fCount));
    fCount = combined;
    return true;
}

bool TListBase::prependAll(const TListBase& other)
{
    if (other.fCount == 0)
        return false;
    if (&other == this)
        return prependAll(TListBase(other));
    const int32 combined = fCount + other.fCount;
    if (fCapacity < combined)
        Reserve(combined + 20);
    std::memmove(fItems + other.fCount, fItems, sizeof(void*) * size_t(fCount));
    std::memcpy(fItems, other.fItems, sizeof(void*) * size_t(other.fCount));
    fCount = combined;
    return true;
}

void* TListBase::removeAt(int32 index)
{
    if (index < 0 || index >= fCount)
        return nullptr;
    void* item = fItems[index];
    std::memmove(fItems + index, fItems + index + 1, sizeof(void*) * size_t(fCount - index - 1));
    --fCount;
    return item;
}

bool TListBase::replace(int32 index, void* item)
{
    if (index < 0 || index >= fCount)
        return false;
    fItems[index] = item;
    return true;
}

bool TListBase::swapItems(int32 a, int32 b)
{
    if (a < 0 || a >= fCount || b < 0 || b >= fCount)
        return false;
    std::swap(fItems[a], fItems[b]);
    return true;
}

bool TListBase::moveItem(int32 from, int32 to)
{
    if (from < 0 || from >= fCount || to < 0 || to >= fCount || from == to)
        return false;
    void* item = removeAt(from);
    // The removal has moved the items behind 'from' down by one, so a target after it is one less.
    // In A B C D, moving 0 to 2 inserts A at 1 and gives B A C D.
    insert(item, from < to ? to - 1 : to);
    return true;
}

// qsort passes the addresses of two slots, so compare must dereference each argument to reach the
// item pointer. Equal items may end up in either order.
void TListBase::sortWithCompare(int (*compare)(const void*, const void*))
{
    if (fCount > 1)
        std::qsort(fItems, size_t(fCount), sizeof(void*), compare);
}

void TListBase::sortStable(bool (*less)(void* context, void* a, void* b), void* context)
{
    if (fCount < 2)
        return;
    // Bottom-up merge sort: stable, O(n log n), one scratch array.
    void** scratch = new void*[size_t(fCount)];
    void** source = fItems;
    void** target = scratch;
    // Each pass merges neighbouring sorted runs of 'width' items from source into target; 5 items
    // take three passes, with widths 1, 2 and 4.
    for (int32 width = 1; width < fCount; width *= 2) {
        for (int32 left = 0; left < fCount; left += 2 * width) {
            const int32 middle = left + width < fCount ? left + width : fCount;
            const int32 right = left + 2 * width < fCount ? left + 2 * width : fCount;
            int32 i = left, j = middle, k = left;
            // The right run gives its item only when that is strictly less, so on a tie the left
            // one goes first, which keeps the sort stable.
            while (i < middle && j < right)
                target[k++] = less(context, source[j], source[i]) ? source[j++] : source[i++];
            while (i < middle)
                target[k++] = source[i++];
            while (j < right)
                target[k++] = source[j++];
        }
        std::swap(source, target);
    }
    // After the last swap source holds the sorted items. An odd number of passes, such as the
    // three for 5 items, ends in scratch and needs the copy back.
    if (source != fItems)
        std::memcpy(fItems, source, sizeof(void*) * size_t(fCount));
    delete[] scratch;
}

bool TListBase::containsStringIgnoreCase(const char* text) const
{
    for (int32 i = 0; i < fCount; ++i) {
        const auto* item = static_cast<const char*>(fItems[i]);
        // Null items are passed over, and a null text finds nothing, not even a null item.
        if (item != nullptr && text != nullptr && StrCaseCmp(item, text) == 0)
            return true;
    }
    return false;
}

int32 TListBase::findEqualString(const PString& text) const
{
    for (int32 i = 0; i < fCount; ++i) {
        // The cast relies on the slots holding PString pointers; TList offers FindFirstEqualItem
        // for that item type only.
        const auto* item = static_cast<const PString*>(fItems[i]);
        if (item != nullptr && item->EqualsString(text))
            return i;
    }
    return -1;
}
