#pragma once
// A small map from 32-bit keys to items, kept sorted by key and searched by bisection. It is
// sized for a handful of entries (one per running timer): the array grows by exactly one entry
// per Add and keeps no spare capacity.
#include <QtGlobal>
#include <vector>

namespace support {

class SortedList {
public:
    // Items are 64-bit so that an item can carry a reference to an object (an address or a
    // handle) on a 64-bit machine; a 32-bit item could not hold an address there.
    using Item = qint64;
    using Key = qint32;

    qint32 Count() const { return count_; }
    // 1-based positions; error 9 outside 1..Count.
    Item ItemByIndex(qint32 index) const;
    Key KeyByIndex(qint32 index) const;
    // Error 5 when the key is absent.
    Item ItemByKey(Key key) const;

    // Error 457 when the key is present.
    void Add(Item item, Key key);
    // Returns the item that was stored under the key; error 5 when absent. The array keeps its
    // length: positions past Count then hold stale entries.
    Item Remove(Key key);
    // Empties the list and releases the array.
    void Clear();

    // True when the key is present, with its position in `index`; otherwise false with the
    // position at which the key would be inserted.
    bool FindItem(Key key, qint32& index) const;

    // The storage as it is, stale entries included: its length (0 while no array exists) and
    // the entry at a 1-based position of it. For diagnostics; nothing in the list reads them.
    qint32 arrayLength() const { return qint32(entries_.size()); }
    struct Entry {
        Item item;
        Key key;
    };
    const Entry& storedEntry(qint32 position) const { return entries_.at(size_t(position - 1)); }

private:
    void checkIndex(qint32 index) const;
    std::vector<Entry> entries_;   // position p lives at entries_[p - 1]
    qint32 count_ = 0;
};

// The bisection's probe: the mean of low and high rounded to the nearest integer, halves to the
// even neighbour.
qint32 bisectionMidpoint(qint32 low, qint32 high);

}  // namespace support
