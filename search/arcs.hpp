// Internal to the search core: where arcs come from, and the out-neighbour
// bitsets that the walk reads them through.
#ifndef ZENTROVA_SEARCH_ARCS_HPP
#define ZENTROVA_SEARCH_ARCS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "bits.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

inline bool isArc(double entry) { return entry > 0.0; }
inline bool isArc(std::uint8_t entry) { return entry != 0; }

// Bit b set when entries[b] is an arc, for b < count <= 64. Every row of a
// full matrix is read this way, so where SSE2 is there it tests two doubles
// (eight at a time, their bits joined before they go in) or sixteen bytes
// at once, with the same comparisons (NaN and -0.0 are no arcs either way).
template <class Entry>
Word arcBits(const Entry* entries, int32_t count) {
  Word bits = 0;
  int32_t b = 0;
#if defined(__SSE2__) || defined(_M_X64)
  if constexpr (std::is_same_v<Entry, double>) {
    const __m128d zero = _mm_setzero_pd();
    const auto pairAt = [&](int32_t at) {
      return static_cast<unsigned>(
          _mm_movemask_pd(_mm_cmpgt_pd(_mm_loadu_pd(entries + at), zero)));
    };
    for (; b + 8 <= count; b += 8) {
      const unsigned eight = pairAt(b) | pairAt(b + 2) << 2 |
                             pairAt(b + 4) << 4 | pairAt(b + 6) << 6;
      bits |= static_cast<Word>(eight) << b;
    }
    for (; b + 2 <= count; b += 2) bits |= static_cast<Word>(pairAt(b)) << b;
  } else {
    const __m128i zero = _mm_setzero_si128();
    for (; b + 16 <= count; b += 16) {
      const __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + b));
      const auto zeros =
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
      bits |= static_cast<Word>(~zeros & 0xFFFFU) << b;
    }
  }
#endif
  for (; b < count; ++b) bits |= static_cast<Word>(isArc(entries[b])) << b;
  return bits;
}

// Arcs of a full column-major matrix: m -> v when entry v + n*m is an arc.
template <class Entry>
class FullArcs {
 public:
  static constexpr bool kSparse = false;

  FullArcs(int32_t n, const Entry* entries) : n_(n), entries_(entries) {}

  int32_t nodeCount() const { return n_; }

  bool hasArc(int32_t from, int32_t to) const {
    return isArc(entries_[flat(to, from)]);
  }

  // Calls fn(from, to) for every arc, in increasing (from, to) order, and
  // meter.add for every column read.
  template <class Fn, class Meter>
  void forEachArc(Fn&& fn, Meter& meter) const {
    for (int32_t from = 0; from < n_; ++from) {
      const Entry* column = entries_ + flat(0, from);
      for (int32_t to = 0; to < n_; ++to) {
        if (isArc(column[to])) fn(from, to);
      }
      meter.add(n_);
    }
  }

  // Writes the out-neighbour bits of `from` into row (wordCount(n) words).
  void writeOutRow(int32_t from, Word* row) const {
    const Entry* column = entries_ + flat(0, from);
    for (int32_t w = 0; w < wordCount(n_); ++w) {
      const int32_t base = w * kWordBits;
      const int32_t count = n_ - base < kWordBits ? n_ - base : kWordBits;
      row[w] = arcBits(column + base, count);
    }
  }

 private:
  std::ptrdiff_t flat(int32_t row, int32_t column) const {
    return static_cast<std::ptrdiff_t>(row) +
           static_cast<std::ptrdiff_t>(n_) * column;
  }

  int32_t n_;
  const Entry* entries_;
};

// Arcs of a compressed-sparse-column matrix of `rows` rows, read in
// column-major order as n*n entries: entry p is stored at row p % rows of
// column p / rows, or is zero when not stored.
template <class Entry>
class SparseArcs {
 public:
  static constexpr bool kSparse = true;
  using EntryType = Entry;

  SparseArcs(int32_t n, std::size_t rows, const std::size_t* columnStarts,
             const std::size_t* rowIndices, const Entry* entries)
      : n_(n),
        rows_(rows),
        columnStarts_(columnStarts),
        rowIndices_(rowIndices),
        entries_(entries) {}

  int32_t nodeCount() const { return n_; }
  std::size_t rowCount() const { return rows_; }
  const std::size_t* columnStarts() const { return columnStarts_; }
  const std::size_t* rowIndices() const { return rowIndices_; }
  const Entry* entries() const { return entries_; }

  bool hasArc(int32_t from, int32_t to) const {
    const std::size_t p = flat(to, from);
    const std::size_t column = p / rows_;
    const std::size_t* begin = rowIndices_ + columnStarts_[column];
    const std::size_t* end = rowIndices_ + columnStarts_[column + 1];
    const std::size_t* found = std::lower_bound(begin, end, p % rows_);
    return found != end && *found == p % rows_ &&
           isArc(entries_[found - rowIndices_]);
  }

  // Calls fn(from, to) for every arc, in increasing (from, to) order: the
  // stored entries in column-major order, up to position n*n-1. Calls
  // meter.add for every column read.
  template <class Fn, class Meter>
  void forEachArc(Fn&& fn, Meter& meter) const {
    const std::size_t cells =
        static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_);
    const std::size_t columns = cells == 0 ? 0 : (cells - 1) / rows_ + 1;
    for (std::size_t column = 0; column < columns; ++column) {
      const std::size_t end = columnStarts_[column + 1];
      for (std::size_t at = columnStarts_[column]; at < end; ++at) {
        const std::size_t p = column * rows_ + rowIndices_[at];
        if (p >= cells) break;
        if (isArc(entries_[at])) {
          fn(static_cast<int32_t>(p / static_cast<std::size_t>(n_)),
             static_cast<int32_t>(p % static_cast<std::size_t>(n_)));
        }
      }
      meter.add(1 + static_cast<int64_t>(end - columnStarts_[column]));
    }
  }

  // Writes the out-neighbour bits of `from`: the stored entries among the
  // n positions n*from .. n*from+n-1, which may span several columns.
  void writeOutRow(int32_t from, Word* row) const {
    std::fill(row, row + wordCount(n_), Word(0));
    const std::size_t first = flat(0, from);
    const std::size_t last = first + static_cast<std::size_t>(n_) - 1;
    for (std::size_t column = first / rows_; column <= last / rows_; ++column) {
      const std::size_t low = column == first / rows_ ? first % rows_ : 0;
      const std::size_t* end = rowIndices_ + columnStarts_[column + 1];
      const std::size_t* at =
          std::lower_bound(rowIndices_ + columnStarts_[column], end, low);
      for (; at != end; ++at) {
        const std::size_t p = column * rows_ + *at;
        if (p > last) break;
        if (isArc(entries_[at - rowIndices_])) {
          const auto v = static_cast<int32_t>(p - first);
          setBit(row, v);
        }
      }
    }
  }

 private:
  std::size_t flat(int32_t row, int32_t column) const {
    return static_cast<std::size_t>(row) +
           static_cast<std::size_t>(n_) * static_cast<std::size_t>(column);
  }

  int32_t n_;
  std::size_t rows_;
  const std::size_t* columnStarts_;
  const std::size_t* rowIndices_;
  const Entry* entries_;
};

// No upper limit on the nodes forEachAbove gives.
constexpr int32_t kNoCeiling = std::numeric_limits<int32_t>::max();

// The walk reads arcs through one of two row stores, with the same calls:
//   Handle row(node): the out-neighbours of node;
//   has(handle, to): whether they include `to`;
//   hasArc(from, to): the same without a handle;
//   firstAtOrAbove(handle, x): the least out-neighbour >= x, or n;
//   forEachAbove(handle, floor, seen, fn[, ceiling]): fn(v) for each
//     out-neighbour v > floor (and v <= ceiling) whose bit in `seen` is
//     clear, in increasing order, setting that bit; returns the work done.
//   readCost(node): the most work that forEachAbove or meets can do on the
//     node's row, known without reading the row.
// OutRows keeps n-bit rows, fast for graphs of up to a few thousand nodes;
// ArcLists keeps sorted lists of 4-byte node indices, in proportion to the
// arcs, for large sparse graphs.

// Out-neighbour bitsets, each built from the arc source on first use and
// kept for the rest of the call. The storage is reserved up front but only
// the rows of nodes that are asked for are ever written (or touched). The
// words written are counted on `meter`, when there is one.
template <class Arcs>
class OutRows {
 public:
  using Handle = const Word*;
  using Index = int32_t;
  static constexpr bool kBitRows = true;

  explicit OutRows(const Arcs& arcs, WorkMeter* meter = nullptr)
      : arcs_(arcs),
        meter_(meter),
        words_(wordCount(arcs.nodeCount())),
        bits_(new Word[static_cast<std::size_t>(words_) *
                       static_cast<std::size_t>(arcs.nodeCount())]),
        built_(static_cast<std::size_t>(arcs.nodeCount()), 0) {}

  int32_t nodeCount() const { return arcs_.nodeCount(); }
  int32_t words() const { return words_; }

  static bool has(Handle row, int32_t to) { return testBit(row, to); }

  int64_t readCost(int32_t) const { return words_; }

  // Whether some out-neighbour lies in `set` (n bits); adds the work done.
  bool meets(Handle row, const Word* set, int64_t& work) const {
    for (int32_t w = 0; w < words_; ++w) {
      if ((row[w] & set[w]) != 0) {
        work += w + 1;
        return true;
      }
    }
    work += words_;
    return false;
  }

  // Read from the source, so that a row is built only for nodes the walk
  // extends from.
  bool hasArc(int32_t from, int32_t to) const { return arcs_.hasArc(from, to); }

  template <class Fn>
  int64_t forEachAbove(Handle row, int32_t floor, Word* seen, Fn&& fn,
                       int32_t ceiling = kNoCeiling) const {
    const int32_t firstWord = (floor + 1) / kWordBits;
    const int32_t lastWord = std::min(words_ - 1, ceiling / kWordBits);
    for (int32_t w = firstWord; w <= lastWord; ++w) {
      Word fresh = row[w] & ~seen[w];
      if (w == firstWord) fresh &= bitsFrom((floor + 1) % kWordBits);
      if (w == ceiling / kWordBits) {
        fresh &= ~bitsFrom(ceiling % kWordBits) | bitOf(ceiling);
      }
      seen[w] |= fresh;
      while (fresh != 0) {
        fn(w * kWordBits + lowestBit(fresh));
        fresh &= fresh - 1;
      }
    }
    return std::max(lastWord - firstWord + 1, 0);
  }

  // The first out-neighbour at or above x, or n when there is none.
  int32_t firstAtOrAbove(Handle row, int32_t x) const {
    for (int32_t w = x / kWordBits; w < words_; ++w) {
      Word bits = row[w];
      if (w == x / kWordBits) bits &= bitsFrom(x % kWordBits);
      if (bits != 0) return w * kWordBits + lowestBit(bits);
    }
    return nodeCount();
  }

  // A row built before is answered here; its first read out of line.
  const Word* row(int32_t node) {
    if (built_[node] == 0) return build(node);
    return bits_.get() + static_cast<std::ptrdiff_t>(words_) * node;
  }

 private:
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  const Word*
  build(int32_t node) {
    Word* bits = bits_.get() + static_cast<std::ptrdiff_t>(words_) * node;
    arcs_.writeOutRow(node, bits);
    built_[node] = 1;
    // A row is read from up to n entries of the source.
    if (meter_ != nullptr) meter_->add(static_cast<int64_t>(words_) * 64);
    return bits;
  }

  const Arcs& arcs_;
  WorkMeter* meter_;
  int32_t words_;
  std::unique_ptr<Word[]> bits_;
  std::vector<std::uint8_t> built_;
};

// Calls fn(v) for each node v <= ceiling of a sorted list from `at` to
// `end` whose bit in `seen` is clear, setting it; returns the work done
// (the entries read).
template <class Index, class Fn>
int64_t forEachUnseen(const Index* at, const Index* end, Word* seen, Fn& fn,
                      int32_t ceiling) {
  const Index* const from = at;
  for (; at != end && *at <= static_cast<Index>(ceiling); ++at) {
    const auto v = static_cast<int32_t>(*at);
    Word& word = seen[wordOf(v)];
    const Word bit = bitOf(v);
    if ((word & bit) == 0) {
      word |= bit;
      fn(v);
    }
  }
  return 1 + (at - from);
}

// The first entry of the increasing list from `at` to `end` that is not
// below `value` (or `end`): steps that double from `at`, then a binary
// search inside the last one, so it costs O(log d) for an answer d
// entries on. Kept members are low numbers, near the start of a row.
template <class Index>
const Index* gallopTo(const Index* at, const Index* end, Index value) {
  if (at == end || !(*at < value)) return at;  // the usual case, at once
  std::ptrdiff_t step = 1;
  const Index* from = at;
  while (end - at > step && at[step - 1] < value) {
    from = at + step;
    step *= 2;
  }
  return std::lower_bound(from, end - at > step ? at + step : end, value);
}

// Whether some node of a list from `at` to `end` lies in `set`; adds the
// entries read to `work`.
template <class Index>
bool meetsSet(const Index* begin, const Index* end, const Word* set,
              int64_t& work) {
  for (const Index* at = begin; at != end; ++at) {
    if (testBit(set, static_cast<int32_t>(*at))) {
      work += 1 + (at - begin);
      return true;
    }
  }
  work += 1 + (end - begin);
  return false;
}

// Out-neighbour lists: the out-neighbours of each node in increasing
// order, as 4-byte node indices in one array (compressed sparse rows).
// Built in two passes over the arc source, one to count and one to fill,
// so that exactly 4 bytes per arc and 8 per node are taken, all at once.
class ArcLists {
 public:
  using Index = int32_t;
  struct Handle {
    const int32_t* begin;
    const int32_t* end;
  };
  static constexpr bool kBitRows = false;

  template <class Arcs>
  ArcLists(const Arcs& arcs, WorkMeter& meter)
      : n_(arcs.nodeCount()), starts_(static_cast<std::size_t>(n_) + 1, 0) {
    arcs.forEachArc([this](int32_t from, int32_t) { ++starts_[from + 1]; },
                    meter);
    for (int32_t v = 0; v < n_; ++v) starts_[v + 1] += starts_[v];
    targets_.resize(starts_[n_]);
    std::size_t next = 0;
    arcs.forEachArc([&](int32_t, int32_t to) { targets_[next++] = to; }, meter);
  }

  int32_t nodeCount() const { return n_; }
  int64_t entryCount() const { return static_cast<int64_t>(targets_.size()); }

  Handle row(int32_t node) const {
    return {targets_.data() + starts_[node],
            targets_.data() + starts_[node + 1]};
  }

  static bool has(Handle row, int32_t to) {
    const int32_t* at = gallopTo(row.begin, row.end, to);
    return at != row.end && *at == to;
  }

  bool hasArc(int32_t from, int32_t to) const { return has(row(from), to); }

  static bool meets(Handle row, const Word* set, int64_t& work) {
    return meetsSet(row.begin, row.end, set, work);
  }

  int64_t readCost(int32_t node) const {
    return static_cast<int64_t>(1 + starts_[node + 1] - starts_[node]);
  }

  // The first out-neighbour at or above x, or n when there is none.
  int32_t firstAtOrAbove(Handle row, int32_t x) const {
    const int32_t* at = std::lower_bound(row.begin, row.end, x);
    return at == row.end ? n_ : *at;
  }

  template <class Fn>
  static int64_t forEachAbove(Handle row, int32_t floor, Word* seen, Fn&& fn,
                              int32_t ceiling = kNoCeiling) {
    return forEachUnseen(std::upper_bound(row.begin, row.end, floor), row.end,
                         seen, fn, ceiling);
  }

 private:
  int32_t n_;
  std::vector<std::size_t> starts_;  // list of v: starts_[v] .. starts_[v+1]
  std::vector<int32_t> targets_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_ARCS_HPP
