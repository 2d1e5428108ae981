// TArray: an array of values in 32-byte aligned storage with an explicit count, capacity
// and growth step. Growing leaves the capacity past the items untouched (no constructor runs
// there and no page of it is written), so a large listing costs only what it holds; storage
// asked for as such (SetSize, SetCapacity, the sized constructor) holds empty values, and so
// does every slot that SetCount brings into use.
// Not locked: an array shared between threads is guarded by its owner's lock.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <new>
#include <utility>

#include "core/Types.h"

template <typename T>
class TArray {
public:
    static constexpr int32 kDefaultGrowthStep = 128;

    TArray() = default;
    TArray(std::initializer_list<T> values) : fGrowthStep(kDefaultGrowthStep)
    {
        replaceStorage(int32(values.size()), 0, 0);
        for (const T& value : values)
            new (fItems + fConstructed++) T(value);
        fCount = fConstructed;
    }
    // max(count, capacity) empty values, of which count are in use.
    TArray(int32 count, int32 capacity, int32 growthStep) : fGrowthStep(growthStep)
    {
        const int32 size = count > capacity ? count : capacity;
        if (size > 0)
            replaceStorage(size, 0, size);
        fCount = count > 0 ? count : 0;
    }
    TArray(const TArray& other) : fGrowthStep(other.fGrowthStep) { copyFrom(other); }
    TArray(TArray&& other) noexcept { swap(other); }
    TArray& operator=(const TArray& other)
    {
        if (&other != this) {
            FreeStorage();
            fGrowthStep = other.fGrowthStep;
            copyFrom(other);
        }
        return *this;
    }
    TArray& operator=(TArray&& other) noexcept
    {
        if (&other != this) {
            FreeStorage();
            fGrowthStep = kDefaultGrowthStep;
            swap(other);
        }
        return *this;
    }
    ~TArray() { FreeStorage(); }

    int32 Count() const { return fCount; }
    bool IsEmpty() const { return fCount == 0; }
    int32 Capacity() const { return fCapacity; }
    int32 GrowthStep() const { return fGrowthStep; }
    void SetGrowthStep(int32 step) { fGrowthStep = step; }
    // Sets the number of items in use, within the capacity; slots never used before hold
    // empty values.
    void SetCount(int32 count)
    {
        fCount = count < 0 ? 0 : (count > fCapacity ? fCapacity : count);
        while (fConstructed < fCount)
            new (fItems + fConstructed++) T{};
    }

    T* Items() { return fItems; }
    const T* Items() const { return fItems; }
    T* begin() { return fItems; }
    T* end() { return fItems + fCount; }
    const T* begin() const { return fItems; }
    const T* end() const { return fItems + fCount; }
    T& operator[](int32 index) { return fItems[index]; }
    const T& operator[](int32 index) const { return fItems[index]; }

    // The item at the index clamped to the array (an empty value when there is none).
    const T& ItemClamped(int32 index) const
    {
        static const T emptyValue{};
        if (fConstructed == 0)
            return emptyValue;
        if (index >= fCount)
            index = fCount - 1;
        return fItems[index < 0 ? 0 : index];
    }

    // A block of exactly n items unless the capacity already suffices (or when forced); never
    // less than the items held, which all stay.
    void Reserve(int32 count, bool force = false)
    {
        if (!force && fCapacity >= count)
            return;
        replaceStorage(count > fCount ? count : fCount, fCount, fCount);
    }

    // Fresh storage of n empty items; the old contents are dropped. Small arrays never
    // shrink. The count stays (within the new capacity) for the caller to set.
    void SetSize(int32 count)
    {
        if (!needsResize(count))
            return;
        replaceStorage(count, 0, count);
    }
    // As SetSize, but the items are kept.
    void SetCapacity(int32 count)
    {
        if (!needsResize(count))
            return;
        replaceStorage(count, fCount < count ? fCount : count, count);
    }

    void Add(const T& value) { Insert(value, -1); }
    void Add(T&& value) { Insert(std::move(value), -1); }
    // Appends an empty item made in its slot, where a large item built aside would be moved
    // in field by field, and answers it.
    T& AddEmpty()
    {
        growForOneMore();
        if (fCount == fConstructed)
            new (fItems + fConstructed++) T{};
        else
            fItems[fCount] = T{};
        return fItems[fCount++];
    }
    // Appends a copy and answers the array, so appends chain.
    TArray& operator+=(const T& value)
    {
        Insert(value, -1);
        return *this;
    }
    // Inserts before the index; a negative index (or one past the items) appends.
    void Insert(T value, int32 index)
    {
        growForOneMore();
        if (index < 0 || index > fCount)
            index = fCount;
        int32 last = fCount;
        if (fCount == fConstructed) {
            // The first use of the slot after the items constructs it.
            new (fItems + fCount) T(std::move(index == fCount ? value : fItems[fCount - 1]));
            ++fConstructed;
            --last;
        }
        for (int32 i = last; i > index; --i)
            fItems[i] = std::move(fItems[i - 1]);
        if (last >= index)
            fItems[index] = std::move(value);
        ++fCount;
    }
    void RemoveAt(int32 index)
    {
        if (index < 0 || index >= fCount)
            return;
        for (int32 i = index; i + 1 < fCount; ++i)
            fItems[i] = std::move(fItems[i + 1]);
        fItems[fCount - 1] = T{};
        --fCount;
    }

    // Unstable sort with a function object less(a, b).
    template <typename Less>
    void Sort(Less less)
    {
        std::sort(fItems, fItems + fCount, less);
    }

    void FreeStorage()
    {
        if (fItems != nullptr) {
            for (int32 i = fConstructed - 1; i >= 0; --i)
                fItems[i].~T();
            ::operator delete(fItems, std::align_val_t(kAlignment));
        }
        fItems = nullptr;
        fCount = 0;
        fConstructed = 0;
        fCapacity = 0;
    }

private:
    static constexpr size_t kAlignment = 32;

    bool needsResize(int32 count) const
    {
        if (count == fCapacity)
            return false;
        return !(count < fCapacity && fCapacity <= kDefaultGrowthStep);
    }

    // Growth: max(step, 1) at first, then capacity + max(capacity × 1.5, step).
    void growForOneMore()
    {
        if (fCapacity == 0) {
            replaceStorage(fGrowthStep > 1 ? fGrowthStep : 1, fCount, fCount);
            return;
        }
        if (fCount < fCapacity)
            return;
        const int32 half = fCapacity + fCapacity / 2;
        int32 capacity = fCapacity + (half > fGrowthStep ? half : fGrowthStep);
        if (capacity < fCount + 1)
            capacity = fCount + 1;
        replaceStorage(capacity, fCount, fCount);
    }

    // New storage for 'capacity' items: the first 'kept' items move across, empty values follow
    // up to 'constructed', and the rest stays raw memory.
    void replaceStorage(int32 capacity, int32 kept, int32 constructed)
    {
        T* items = nullptr;
        if (capacity > 0) {
            void* block = ::operator new(sizeof(T) * size_t(capacity), std::align_val_t(kAlignment));
            items = static_cast<T*>(block);
            for (int32 i = 0; i < kept; ++i)
                new (items + i) T(std::move(fItems[i]));
            for (int32 i = kept; i < constructed; ++i)
                new (items + i) T{};
        }
        const int32 count = fCount;
        FreeStorage();
        fItems = items;
        fCapacity = capacity > 0 ? capacity : 0;
        fConstructed = capacity > 0 ? constructed : 0;
        fCount = count < fConstructed ? count : fConstructed;
    }

    void copyFrom(const TArray& other)
    {
        if (other.fCount > 0) {
            replaceStorage(other.fCount, 0, 0);
            for (int32 i = 0; i < other.fCount; ++i)
                new (fItems + fConstructed++) T(other.fItems[i]);
        }
        fCount = other.fCount;
    }

    void swap(TArray& other)
    {
        std::swap(fItems, other.fItems);
        std::swap(fCount, other.fCount);
        std::swap(fConstructed, other.fConstructed);
        std::swap(fCapacity, other.fCapacity);
        std::swap(fGrowthStep, other.fGrowthStep);
    }

    T* fItems = nullptr;
    int32 fCount = 0;
    int32 fConstructed = 0;  // slots from the start that hold a value; never below fCount
    int32 fCapacity = 0;
    int32 fGrowthStep = kDefaultGrowthStep;
};
