#pragma once

// Sorting many texts by their packed prefixes a byte at a time, from the first byte on (a radix sort), instead of
// comparing rows: a run of entries is split by the byte where their prefixes first differ, and only a run the
// prefixes cannot split (few entries, equal prefixes, a prefix cut short before that byte) is sorted by comparing.
// The comparison must be a strict total order (ties broken by row) that agrees with the prefixes: the result is
// then exactly the order of sorting by it alone.

#include "lib/grid/GridTextPrefix.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace GridPrefixSortDetail {

// Runs this short are sorted by comparing.
constexpr std::ptrdiff_t comparedRun = 48;

// The first byte where some entry's prefix differs from the first one's; Length when none does.
template <class Entry, class PrefixOf> int firstDifference(const Entry *first, const Entry *last, PrefixOf prefixOf)
{
    const GridTextPrefix &lead = prefixOf(*first);
    int differs = GridTextPrefix::Length;
    for (const Entry *entry = first + 1; entry != last; ++entry)
        differs = std::min(differs, lead.firstDifference(prefixOf(*entry)));
    return differs;
}

// Counts the entries by their byte at position; false when a prefix does not hold it.
template <class Entry, class PrefixOf>
bool countBytes(
    const Entry *first, const Entry *last, int at, std::array<std::ptrdiff_t, 256> &count, PrefixOf prefixOf)
{
    count.fill(0);
    for (const Entry *entry = first; entry != last; ++entry) {
        const GridTextPrefix &prefix = prefixOf(*entry);
        if (!prefix.holds(at))
            return false;
        ++count[prefix.byteAt(at)];
    }
    return true;
}

// Sorts the entries at data; the result ends in other (of the same size) when intoOther, else in data. A split
// moves each entry into its byte's run in the other buffer, reading and writing in order: swapping entries into
// their runs in place waits on a scattered read for nearly every entry. The entries share their bytes before
// next (0: none known).
template <class Entry, class PrefixOf, class Less>
void sortRun(Entry *data, Entry *other, std::ptrdiff_t size, bool intoOther, bool ascending, PrefixOf prefixOf,
    Less less, int next = 0)
{
    const auto sortHere = [&] {
        std::sort(data, data + size, less);
        if (intoOther)
            std::copy(data, data + size, other);
    };
    if (size < comparedRun) {
        sortHere();
        return;
    }
    std::array<std::ptrdiff_t, 256> count;
    // A run split off at a byte mostly splits at the next one already: that is tried before a pass that looks
    // for the first byte where the entries differ.
    int at = next;
    bool split = next > 0 && next < GridTextPrefix::Length && countBytes(data, data + size, at, count, prefixOf);
    if (split && count[prefixOf(*data).byteAt(at)] == size)
        split = false;
    else if (next > 0 && !split) {
        sortHere();
        return;
    }
    if (!split) {
        // The entries of a run share their bytes up to the one that split it, and maybe more: skip them all.
        at = firstDifference(data, data + size, prefixOf);
        split = at < GridTextPrefix::Length && countBytes(data, data + size, at, count, prefixOf);
    }
    if (!split) {
        sortHere();
        return;
    }
    // The runs of the bytes in their order.
    std::array<std::ptrdiff_t, 256> start {};
    std::ptrdiff_t runStart = 0;
    for (int i = 0; i < 256; ++i) {
        const size_t byte = size_t(ascending ? i : 255 - i);
        start[byte] = runStart;
        runStart += count[byte];
    }
    std::array<std::ptrdiff_t, 256> fill = start;
    for (const Entry *entry = data; entry != data + size; ++entry)
        other[fill[prefixOf(*entry).byteAt(at)]++] = *entry;
    // The runs now lie in other: sorting each from there ends it where this run's result belongs.
    for (size_t byte = 0; byte < 256; ++byte)
        if (count[byte] > 0)
            sortRun(
                other + start[byte], data + start[byte], count[byte], !intoOther, ascending, prefixOf, less, at + 1);
}

} // namespace GridPrefixSortDetail

// Sorts entries ascending or descending by their prefixes (prefixOf), ties and what the prefixes leave open by
// less, which already orders that way. other is the room of a second copy of the entries: what it holds does not
// matter, it only grows, and a caller that sorts often may keep it (and its pages) from one sort to the next.
template <class Entry, class PrefixOf, class Less>
void GridSortByPrefixes(
    std::vector<Entry> &entries, std::vector<Entry> &other, bool ascending, PrefixOf prefixOf, Less less)
{
    if (other.size() < entries.size())
        other.assign(entries.begin(), entries.end());
    GridPrefixSortDetail::sortRun(
        entries.data(), other.data(), std::ptrdiff_t(entries.size()), false, ascending, prefixOf, less);
}

template <class Entry, class PrefixOf, class Less>
void GridSortByPrefixes(std::vector<Entry> &entries, bool ascending, PrefixOf prefixOf, Less less)
{
    std::vector<Entry> other;
    GridSortByPrefixes(entries, other, ascending, prefixOf, less);
}
