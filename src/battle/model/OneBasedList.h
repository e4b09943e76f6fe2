// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list whose positions, counted from 1, are the ids by which other records refer to its
// entries. Entries are only ever added, so an id stays valid for the whole battle.
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvoss {

template <class T>
class OneBasedList {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    // Positions 1..size(); any other id throws std::out_of_range rather than reading garbage.
    T& operator[](int id) { return at(id); }
    const T& operator[](int id) const { return at(id); }
    T& at(int id) { check(id); return items_[static_cast<std::size_t>(id - 1)]; }
    const T& at(int id) const { check(id); return items_[static_cast<std::size_t>(id - 1)]; }

    // The entry at id, or nullptr when there is none: for lookups by stored ids.
    T* find(int id) { return has(id) ? &items_[static_cast<std::size_t>(id - 1)] : nullptr; }
    const T* find(int id) const { return has(id) ? &items_[static_cast<std::size_t>(id - 1)] : nullptr; }
    bool has(int id) const { return id >= 1 && id <= size(); }

    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // The position the next entry takes.
    int nextId() const { return size() + 1; }
    void append(T item) { items_.push_back(std::move(item)); }
    T& back() { return items_.back(); }
    const T& back() const { return items_.back(); }
    void clear() { items_.clear(); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    void check(int id) const {
        if (!has(id)) throw std::out_of_range("list position " + std::to_string(id) + " of " + std::to_string(size()));
    }
    std::vector<T> items_;
};

}  // namespace tarvoss
