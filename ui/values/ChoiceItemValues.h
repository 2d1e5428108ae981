// Reading and writing a controller's value through a data item at the item's own width, so
// that a byte or short variable bound to an item is never read or written past its end.
#pragma once

#include <type_traits>

#include "core/DataItem.h"

// The item's integer value widened to 64 bits: a 32-bit item by its own signedness, bytes
// and shorts as T's signedness says; an item of no integer width at fallbackWidth.
template <class T> int64 ReadItemInteger(const DataItem& item, int32 fallbackWidth)
{
    const int32 width = item.ScalarWidth() != 0 ? item.ScalarWidth() : fallbackWidth;
    constexpr bool isSigned = std::is_signed_v<T>;
    switch (width) {
    case 1: return isSigned ? int64(int8(item.UInt8Value())) : int64(item.UInt8Value());
    case 2: return isSigned ? int64(item.Int16Value()) : int64(item.UInt16Value());
    case 8: return item.Int64Value();
    default:
        return (item.Type() & ~DataItem::kBound) == DataItem::kULong ? int64(item.UInt32Value())
                                                                      : int64(item.Int32Value());
    }
}

// Writes the value at the item's own width (notifying its listeners when it changed); an
// item of no integer width takes it at fallbackWidth.
inline void WriteItemInteger(DataItem& item, int64 value, int32 fallbackWidth)
{
    const int32 width = item.ScalarWidth() != 0 ? item.ScalarWidth() : fallbackWidth;
    switch (width) {
    case 1: item.SetInt8(int8(value)); break;
    case 2: item.SetInt16(int16(value)); break;
    case 8: item.SetInt64(value); break;
    default:
        if ((item.Type() & ~DataItem::kBound) == DataItem::kULong)
            item.SetUInt32(uint32(value));
        else
            item.SetInt32(int32(value));
        break;
    }
}
