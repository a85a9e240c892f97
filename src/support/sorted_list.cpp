/*
 * Stores the entries in a vector sorted by key, of which the first count_ are live; removals leave
 * the rest behind. Insertion, removal and lookup by key all start with FindItem, whose bisection
 * gives the key's position or the place where it belongs. Positions count from 1, so each array
 * access subtracts one.
 */
#include "support/sorted_list.h"

#include "platform/host/error.h"

#include <algorithm>

namespace support {

qint32 bisectionMidpoint(qint32 low, qint32 high) {
    // Positions are positive, so the sum is too.
    const qint64 sum = qint64(low) + high;
    qint64 half = sum / 2;
    // 5 and 6 add up to 11: half is 5, odd, so the result is 6. For 4 and 5 half is 4, already
    // even, and stays.
    if (sum % 2 != 0 && half % 2 != 0) ++half;   // an exact half goes to the even neighbour
    return qint32(half);
}

bool SortedList::FindItem(Key key, qint32& index) const {
    qint32 low = 1;
    qint32 high = count_;
    while (low <= high) {
        const qint32 mid = bisectionMidpoint(low, high);
        const Key k = entries_[size_t(mid - 1)].key;
        if (k == key) {
            index = mid;
            return true;
        }
        if (k < key)
            low = mid + 1;
        else
            high = mid - 1;
    }
    // Keys before low are smaller, those from low on are larger. With keys 10, 20 and 30, looking
    // for 25 gives 3; an empty list gives 1.
    index = low;
    return false;
}

static platform::Error noSuchKey(SortedList::Key key) {
    return platform::Error(platform::ErrInvalidCall,
                           QStringLiteral("There is no item with the key ") + QString::number(key) + QStringLiteral("."));
}

void SortedList::checkIndex(qint32 index) const {
    if (index < 1 || index > count_) throw platform::Error(platform::ErrSubscript);
}

SortedList::Item SortedList::ItemByIndex(qint32 index) const {
    checkIndex(index);
    return entries_[size_t(index - 1)].item;
}

SortedList::Key SortedList::KeyByIndex(qint32 index) const {
    checkIndex(index);
    return entries_[size_t(index - 1)].key;
}

SortedList::Item SortedList::ItemByKey(Key key) const {
    qint32 p = 0;
    if (!FindItem(key, p)) throw noSuchKey(key);
    return entries_[size_t(p - 1)].item;
}

void SortedList::Add(Item item, Key key) {
    qint32 p = 0;
    if (FindItem(key, p)) throw platform::Error(platform::ErrKeyInUse);
    // Exactly Count entries: a longer array left by removals is cut back here.
    const size_t n = size_t(count_) + 1;
    if (entries_.capacity() < n) entries_.reserve(n);   // no spare capacity
    entries_.resize(n);
    ++count_;
    // count_ already includes the new entry, so p equals it when the key goes last and nothing has
    // to shift.
    if (p < count_)
        std::copy_backward(entries_.begin() + (p - 1), entries_.begin() + (count_ - 1), entries_.begin() + count_);
    entries_[size_t(p - 1)] = {item, key};
}

SortedList::Item SortedList::Remove(Key key) {
    qint32 p = 0;
    if (!FindItem(key, p)) throw noSuchKey(key);
    const Item item = entries_[size_t(p - 1)].item;
    if (p < count_) std::copy(entries_.begin() + p, entries_.begin() + count_, entries_.begin() + (p - 1));
    --count_;
    return item;
}

void SortedList::Clear() {
    count_ = 0;
    // Swapping with an empty vector frees the storage, which clear() would keep.
    std::vector<Entry>().swap(entries_);
}

}  // namespace support
