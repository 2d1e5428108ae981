// TList: an ordered list of pointers with 8 slots inside the object and a heap array
// beyond them. One untyped core (TListBase) serves every instantiation.
// Not locked: a list shared between threads is guarded by its owner's lock.
#pragma once

#include <type_traits>

#include "core/Types.h"

class PString;

class TListBase {
public:
    static constexpr int32 kInlineSlots = 8;
    static constexpr int32 kFirstGrowthStep = 128;
    static constexpr int32 kMaxGrowthStep = 10000000;

    TListBase();
    TListBase(const TListBase& other);
    // Hands the storage over: inline items are copied, a heap array changes owner, and
    // the source is left empty on its inline slots.
    TListBase(TListBase&& other) noexcept;
    virtual ~TListBase();
    virtual void MakeEmpty();

    int32 Count() const { return fCount; }
    bool IsEmpty() const { return fCount == 0; }
    // Slots of the heap array; 0 while the inline slots are in use.
    int32 Capacity() const { return fCapacity; }
    int32 GrowthStep() const { return fGrowthStep; }
    void SetGrowthStep(int32 step) { fGrowthStep = step > 0 ? step : 1; }

    void Reserve(int32 count);
    void ClearAndReserve(int32 count);

protected:
    TListBase& assignFrom(const TListBase& other);
    TListBase& takeStorageFrom(TListBase& other);
    void swapWith(TListBase& other);

    void* itemAt(int32 index) const;
    void** slotAt(int32 index) const;
    int32 indexOf(const void* item) const;
    void append(void* item);
    void insert(void* item, int32 index);
    bool appendAll(const TListBase& other);
    bool prependAll(const TListBase& other);
    void* removeAt(int32 index);
    bool replace(int32 index, void* item);
    bool swapItems(int32 a, int32 b);
    bool moveItem(int32 from, int32 to);
    void sortWithCompare(int (*compare)(const void*, const void*));
    // Stable: equal items keep their order.
    void sortStable(bool (*less)(void* context, void* a, void* b), void* context);
    bool containsStringIgnoreCase(const char* text) const;
    int32 findEqualString(const PString& text) const;

    void** fItems;
    int32 fCount;

private:
    void ensureRoomForOneMore();
    void useInlineSlots();

    void* fInline[kInlineSlots];
    int32 fCapacity;
    int32 fGrowthStep;
};

// T is the item pointer type (TList<UIListItem*>). The list never owns its items.
template <typename T>
class TList : public TListBase {
    static_assert(std::is_pointer_v<T>, "TList holds pointers");

public:
    TList() = default;
    TList(const TList& other) = default;
    TList(TList&& other) noexcept : TListBase(static_cast<TListBase&&>(other)) {}
    TList& operator=(const TList& other) { return Assign(other); }
    TList& operator=(TList&& other) noexcept
    {
        takeStorageFrom(other);
        return *this;
    }

    TList& Assign(const TList& other)
    {
        assignFrom(other);
        return *this;
    }

    T ItemAt(int32 index) const { return fromSlot(itemAt(index)); }
    T* ItemSlotAt(int32 index) const { return reinterpret_cast<T*>(slotAt(index)); }
    T* Items() const { return reinterpret_cast<T*>(fItems); }
    T* begin() const { return Items(); }
    T* end() const { return Items() + fCount; }
    T First() const { return ItemAt(0); }
    T Last() const { return ItemAt(fCount - 1); }

    int32 IndexOf(T item) const { return indexOf(toSlot(item)); }
    bool HasItem(T item) const { return IndexOf(item) >= 0; }

    bool Add(T item)
    {
        append(toSlot(item));
        return true;
    }
    // Inserts before the item at the index; any index outside the list appends.
    bool AddItem(T item, int32 index)
    {
        insert(toSlot(item), index);
        return true;
    }
    bool AddList(const TList& other) { return appendAll(other); }
    bool AddListAtStart(const TList& other) { return prependAll(other); }

    // Returns the removed item (null when the index is out of range); later items move down.
    virtual T RemoveItemAt(int32 index) { return fromSlot(removeAt(index)); }
    // True only when the pointer was found and is not null.
    bool RemoveItem(T item)
    {
        const int32 index = IndexOf(item);
        if (index < 0)
            return false;
        RemoveItemAt(index);
        return item != nullptr;
    }
    bool ReplaceItem(int32 index, T item) { return replace(index, toSlot(item)); }
    bool SwapItems(int32 a, int32 b) { return swapItems(a, b); }
    // Moves an item so that it lands before the item that was at 'to'.
    bool MoveItem(int32 from, int32 to) { return moveItem(from, to); }
    void Swap(TList& other) { swapWith(other); }

    void SortItems(int (*compare)(const void*, const void*)) { sortWithCompare(compare); }
    template <typename Less>
    void Sort(Less less)
    {
        sortStable(
            [](void* context, void* a, void* b) { return (*static_cast<Less*>(context))(fromSlot(a), fromSlot(b)); },
            &less);
    }

    template <typename Predicate>
    int32 FindFrom(Predicate predicate, int32 start) const
    {
        for (int32 i = start < 0 ? 0 : start; i < fCount; ++i) {
            if (predicate(fromSlot(fItems[i])))
                return i;
        }
        return -1;
    }
    template <typename Predicate>
    int32 CountIf(Predicate predicate) const
    {
        int32 count = 0;
        for (int32 i = 0; i < fCount; ++i)
            count += predicate(fromSlot(fItems[i])) ? 1 : 0;
        return count;
    }
    // A new list of the items for which the predicate is true, in list order.
    template <typename Predicate>
    TList Filter(Predicate predicate) const
    {
        TList filtered;
        for (int32 i = 0; i < fCount; ++i) {
            if (predicate(fromSlot(fItems[i])))
                filtered.Add(fromSlot(fItems[i]));
        }
        return filtered;
    }
    // Removes through the virtual RemoveItemAt, so an owning list deletes what it removes.
    template <typename Predicate>
    void RemoveIf(Predicate predicate)
    {
        for (int32 i = 0; i < fCount;) {
            if (predicate(fromSlot(fItems[i])))
                RemoveItemAt(i);
            else
                ++i;
        }
    }

    bool ContainsStringIgnoreCase(const char* text) const
        requires std::is_same_v<std::remove_const_t<std::remove_pointer_t<T>>, char>
    {
        return containsStringIgnoreCase(text);
    }
    int32 FindFirstEqualItem(const PString& text) const
        requires std::is_same_v<std::remove_const_t<std::remove_pointer_t<T>>, PString>
    {
        return findEqualString(text);
    }

protected:
    static void* toSlot(T item) { return const_cast<void*>(static_cast<const void*>(item)); }
    static T fromSlot(void* slot) { return static_cast<T>(slot); }
};
