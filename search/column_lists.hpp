// Internal to the search core: the out-lists of a square sparse matrix,
// read where the caller keeps them.
#ifndef ZENTROVA_SEARCH_COLUMN_LISTS_HPP
#define ZENTROVA_SEARCH_COLUMN_LISTS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "arcs.hpp"
#include "bits.hpp"

namespace zentrova {
namespace detail {

// In a compressed-sparse-column matrix of n rows, column m holds the
// entries (v, m) in increasing row order: node m's out-neighbours, sorted,
// once the stored entries that are no arcs (zero, negative, NaN) are left
// out. So a column whose stored entries are all arcs is used in place; a
// column is looked at only when the walk first asks for it, and only the
// columns with stored non-arcs get a filtered copy. Nothing is read or
// copied up front: the cost follows the nodes the walk visits. The same
// calls as ArcLists (see arcs.hpp).
template <class Entry>
class ColumnLists {
 public:
  using Index = std::size_t;
  struct Handle {
    const Index* begin;
    const Index* end;
  };
  static constexpr bool kBitRows = false;

  ColumnLists(int32_t n, const std::size_t* columnStarts,
              const std::size_t* rowIndices, const Entry* entries)
      : n_(n),
        columnStarts_(columnStarts),
        rowIndices_(rowIndices),
        entries_(entries),
        state_(new std::uint8_t[static_cast<std::size_t>(n)]()) {}

  int32_t nodeCount() const { return n_; }

  // The stored entries, arcs or not.
  int64_t entryCount() const {
    return static_cast<int64_t>(columnStarts_[n_] - columnStarts_[0]);
  }

  // A column read before and kept in place, the usual case, is answered
  // here; the first read and a filtered copy out of line.
  Handle row(int32_t node) {
    if (state_[node] == kInPlace) return inPlace(node);
    return firstOrFiltered(node);
  }

  static bool has(Handle row, int32_t to) {
    const Index* at = gallopTo(row.begin, row.end, static_cast<Index>(to));
    return at != row.end && *at == static_cast<Index>(to);
  }

  bool hasArc(int32_t from, int32_t to) { return has(row(from), to); }

  static bool meets(Handle row, const Word* set, int64_t& work) {
    return meetsSet(row.begin, row.end, set, work);
  }

  // Counts the stored entries, arcs or not, so that the column need not be
  // looked at first.
  int64_t readCost(int32_t node) const {
    return static_cast<int64_t>(1 + columnStarts_[node + 1] -
                                columnStarts_[node]);
  }

  // The first out-neighbour at or above x, or n when there is none.
  int32_t firstAtOrAbove(Handle row, int32_t x) const {
    const Index* at =
        std::lower_bound(row.begin, row.end, static_cast<Index>(x));
    return at == row.end ? n_ : static_cast<int32_t>(*at);
  }

  template <class Fn>
  static int64_t forEachAbove(Handle row, int32_t floor, Word* seen, Fn&& fn,
                              int32_t ceiling = kNoCeiling) {
    const Index* at = floor < 0 ? row.begin
                                : std::upper_bound(row.begin, row.end,
                                                   static_cast<Index>(floor));
    return forEachUnseen(at, row.end, seen, fn, ceiling);
  }

 private:
  enum : std::uint8_t { kUnread = 0, kInPlace = 1, kFiltered = 2 };

  Handle inPlace(int32_t node) const {
    return {rowIndices_ + columnStarts_[node],
            rowIndices_ + columnStarts_[node + 1]};
  }

#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  Handle
  firstOrFiltered(int32_t node) {
    std::uint8_t& state = state_[node];
    if (state == kUnread) state = classify(node);
    if (state == kInPlace) return inPlace(node);
    const std::vector<Index>& list = filtered_.find(node)->second;
    return {list.data(), list.data() + list.size()};
  }

  // Reads column `node` once: in place when every stored entry is an arc,
  // else a copy of the rows of those that are.
  std::uint8_t classify(int32_t node) {
    const std::size_t begin = columnStarts_[node];
    const std::size_t end = columnStarts_[node + 1];
    std::size_t at = begin;
    while (at < end && isArc(entries_[at])) ++at;
    if (at == end) return kInPlace;
    std::vector<Index> list(rowIndices_ + begin, rowIndices_ + at);
    for (; at < end; ++at) {
      if (isArc(entries_[at])) list.push_back(rowIndices_[at]);
    }
    filtered_.emplace(node, std::move(list));
    return kFiltered;
  }

  int32_t n_;
  const std::size_t* columnStarts_;
  const std::size_t* rowIndices_;
  const Entry* entries_;
  std::unique_ptr<std::uint8_t[]> state_;  // per node: kUnread, ...
  std::unordered_map<int32_t, std::vector<Index>> filtered_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_COLUMN_LISTS_HPP
