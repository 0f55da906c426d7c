// Internal to the search core: where arcs come from, and the out-neighbour
// bitsets that the walk reads them through.
#ifndef ZENTROVA_SEARCH_ARCS_HPP
#define ZENTROVA_SEARCH_ARCS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bits.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

inline bool isArc(double entry) { return entry > 0.0; }
inline bool isArc(std::uint8_t entry) { return entry != 0; }

// Arcs of a full column-major matrix: m -> v when entry v + n*m is an arc.
template <class Entry>
class FullArcs {
 public:
  FullArcs(int32_t n, const Entry* entries) : n_(n), entries_(entries) {}

  int32_t nodeCount() const { return n_; }

  bool hasArc(int32_t from, int32_t to) const {
    return isArc(entries_[flat(to, from)]);
  }

  // Writes the out-neighbour bits of `from` into row (wordCount(n) words).
  void writeOutRow(int32_t from, Word* row) const {
    const Entry* column = entries_ + flat(0, from);
    for (int32_t w = 0; w < wordCount(n_); ++w) {
      const int32_t base = w * kWordBits;
      const int32_t count = n_ - base < kWordBits ? n_ - base : kWordBits;
      Word bits = 0;
      for (int32_t b = 0; b < count; ++b) {
        bits |= static_cast<Word>(isArc(column[base + b])) << b;
      }
      row[w] = bits;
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
  SparseArcs(int32_t n, std::size_t rows, const std::size_t* columnStarts,
             const std::size_t* rowIndices, const Entry* entries)
      : n_(n),
        rows_(rows),
        columnStarts_(columnStarts),
        rowIndices_(rowIndices),
        entries_(entries) {}

  int32_t nodeCount() const { return n_; }

  bool hasArc(int32_t from, int32_t to) const {
    const std::size_t p = flat(to, from);
    const std::size_t column = p / rows_;
    const std::size_t* begin = rowIndices_ + columnStarts_[column];
    const std::size_t* end = rowIndices_ + columnStarts_[column + 1];
    const std::size_t* found = std::lower_bound(begin, end, p % rows_);
    return found != end && *found == p % rows_ &&
           isArc(entries_[found - rowIndices_]);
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
          row[v / kWordBits] |= Word(1) << (v % kWordBits);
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

// Out-neighbour bitsets, each built from the arc source on first use and
// kept for the rest of the call. The storage is reserved up front but only
// the rows of nodes that are asked for are ever written (or touched). The
// words written are counted on `meter`, when there is one.
template <class Arcs>
class OutRows {
 public:
  explicit OutRows(const Arcs& arcs, WorkMeter* meter = nullptr)
      : arcs_(arcs),
        meter_(meter),
        words_(wordCount(arcs.nodeCount())),
        bits_(new Word[static_cast<std::size_t>(words_) *
                       static_cast<std::size_t>(arcs.nodeCount())]),
        built_(static_cast<std::size_t>(arcs.nodeCount()), 0) {}

  int32_t words() const { return words_; }

  const Word* row(int32_t node) {
    Word* bits = bits_.get() + static_cast<std::ptrdiff_t>(words_) * node;
    if (built_[node] == 0) {
      arcs_.writeOutRow(node, bits);
      built_[node] = 1;
      if (meter_ != nullptr) meter_->add(words_);
    }
    return bits;
  }

 private:
  const Arcs& arcs_;
  WorkMeter* meter_;
  int32_t words_;
  std::unique_ptr<Word[]> bits_;
  std::vector<std::uint8_t> built_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_ARCS_HPP
