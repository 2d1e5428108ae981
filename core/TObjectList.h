// TObjectList: a TList that deletes its items while it owns them.
#pragma once

#include "core/TList.h"

template <typename T>
class TObjectList : public TList<T> {
public:
    explicit TObjectList(bool owns = true) : fOwns(owns) {}
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    ~TObjectList() override { deleteItems(); }

    void MakeEmpty() override
    {
        deleteItems();
        TList<T>::MakeEmpty();
    }

    // Deletes the item first when the list owns it; the returned pointer is then dangling.
    T RemoveItemAt(int32 index) override
    {
        if (fOwns && index >= 0 && index < this->Count())
            delete this->ItemAt(index);
        return TList<T>::RemoveItemAt(index);
    }

    virtual bool RemoveItem(T item)
    {
        const int32 index = this->IndexOf(item);
        if (index < 0)
            return false;
        RemoveItemAt(index);
        return item != nullptr;
    }

    bool Owns() const { return fOwns; }
    void SetOwns(bool owns) { fOwns = owns; }

private:
    void deleteItems()
    {
        if (!fOwns)
            return;
        for (T item : *this)
            delete item;
    }

    bool fOwns;
};
