// Internal to the search core: where arcs come from, and the out-neighbour
// bitsets that the walk reads them through.
#ifndef ZENTROVA_SEARCH_OUT_ROWS_HPP
#define ZENTROVA_SEARCH_OUT_ROWS_HPP

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zentrova {
namespace detail {

using Word = std::uint64_t;
constexpr int32_t kWordBits = 64;

inline int32_t wordCount(int32_t n) { return (n + kWordBits - 1) / kWordBits; }

inline bool testBit(const Word* bits, int32_t i) {
  return ((bits[i / kWordBits] >> (i % kWordBits)) & 1U) != 0;
}

// Arcs of a dense column-major matrix: m -> v when matrix[v + n*m] > 0.
class DenseArcs {
 public:
  DenseArcs(int32_t n, const double* matrix) : n_(n), matrix_(matrix) {}

  int32_t nodeCount() const { return n_; }

  bool hasArc(int32_t from, int32_t to) const {
    return matrix_[flat(to, from)] > 0.0;
  }

  // Writes the out-neighbour bits of `from` into row (wordCount(n) words).
  void writeOutRow(int32_t from, Word* row) const {
    const double* column = matrix_ + flat(0, from);
    for (int32_t w = 0; w < wordCount(n_); ++w) {
      const int32_t base = w * kWordBits;
      const int32_t count = n_ - base < kWordBits ? n_ - base : kWordBits;
      Word bits = 0;
      for (int32_t b = 0; b < count; ++b) {
        bits |= static_cast<Word>(column[base + b] > 0.0) << b;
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
  const double* matrix_;
};

// Out-neighbour bitsets, each built from the arc source on first use and
// kept for the rest of the call. The storage is reserved up front but only
// the rows of nodes that are asked for are ever written (or touched).
template <class Arcs>
class OutRows {
 public:
  explicit OutRows(const Arcs& arcs)
      : arcs_(arcs),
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
    }
    return bits;
  }

 private:
  const Arcs& arcs_;
  int32_t words_;
  std::unique_ptr<Word[]> bits_;
  std::vector<std::uint8_t> built_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_OUT_ROWS_HPP
