// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calling a list of listeners kept as (id, function) pairs when any of them may add or remove
// listeners, itself included, while it runs: the call goes to those present when it began, in
// order, each looked up again by its id just before its turn and run through a copy.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace tv {

using ListenerId = std::uint64_t;

template <class Fn>
using ListenerList = std::vector<std::pair<ListenerId, Fn>>;

template <class Fn>
std::vector<ListenerId> idsOf(const ListenerList<Fn>& list) {
    std::vector<ListenerId> ids;
    ids.reserve(list.size());
    for (const auto& l : list) ids.push_back(l.first);
    return ids;
}

// Calls the listeners of a snapshot of ids in the given order, skipping those removed meanwhile.
// Listeners that answer bool take the call by answering true: the rest are then not called.
template <class Fn, class... Args>
bool callListeners(const ListenerList<Fn>& list, const std::vector<ListenerId>& order, const Args&... args) {
    for (ListenerId id : order) {
        auto it = list.begin();
        while (it != list.end() && it->first != id) ++it;
        if (it == list.end() || !it->second) continue;
        Fn fn = it->second;  // the list may change while it runs
        if constexpr (std::is_void_v<std::invoke_result_t<Fn&, const Args&...>>) fn(args...);
        else if (fn(args...)) return true;
    }
    return false;
}

// The same over the whole list in its order, on every step: the snapshot reuses `spare`'s room
// instead of allocating. A listener that starts another such call gets room of its own.
template <class Fn, class... Args>
bool callListenersInOrder(const ListenerList<Fn>& list, std::vector<ListenerId>& spare, const Args&... args) {
    if (list.empty()) return false;
    std::vector<ListenerId> ids = std::move(spare);
    ids.clear();
    for (const auto& l : list) ids.push_back(l.first);
    const bool taken = callListeners(list, ids, args...);
    spare = std::move(ids);
    return taken;
}

}  // namespace tv
