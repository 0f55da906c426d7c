// libFuzzer target: the fast forms (skipping, run by run, over full and
// sparse storage) must match the literal ones bit for bit on any graph,
// values, incumbent and member list the input spells out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "literal_search.hpp"
#include "search.hpp"
#include "search_forms.hpp"
#include "test_support.hpp"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// Reads the fuzzer's bytes in order; past the end it reads zeros.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  double raw() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // Mostly small values with ties and the awkward ones, magnitudes near
  // the largest double among them (whose sums overflow, or land on it
  // exactly: a quarter and a quarter and a half of it); now and then any
  // double at all.
  double value() {
    static const double kChoices[] = {
        0.0,
        -0.0,
        1.0,
        2.0,
        3.0,
        0.5,
        -1.0,
        1e16,
        1e300,
        -1e300,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        4.0,
        0.1,
        kLargest,
        -kLargest,
        kLargest / 2,
        kLargest / 4,
        -kLargest / 2,
        1e308,
        -1e308,
        8e307,
        0x1p1023,
        0x1p970,
        std::numeric_limits<double>::denorm_min()};
    constexpr int kCount = sizeof kChoices / sizeof kChoices[0];
    const uint8_t b = byte();
    return b < 240 ? kChoices[b % kCount] : raw();
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const int32_t n = 1 + in.byte() % 70;
  const int32_t kLimit = n <= 3 ? 3 : n;  // k in 0..2, or 3..n-1
  int32_t k = in.byte() % kLimit;
  // Keep the literal walk quick: large n only with small or large k.
  if (n > 16 && k > 4 && k < n - 3) k = 4;

  std::vector<double> matrix(static_cast<std::size_t>(n) * n);
  const uint8_t density = in.byte();
  for (auto& entry : matrix) {
    const uint8_t b = in.byte();
    entry = b < density
                ? (b % 3 == 0 ? 0.5 : 1.0)
                : (b % 4 == 0   ? -0.0
                   : b % 4 == 1 ? -1.0
                   : b % 4 == 2 ? std::numeric_limits<double>::quiet_NaN()
                                : 0.0);
  }
  std::vector<double> values(static_cast<std::size_t>(n));
  for (auto& v : values) v = in.value();
  const double start = in.value();
  std::vector<int32_t> members(static_cast<std::size_t>(k));
  for (auto& m : members) m = static_cast<int32_t>(in.byte()) - 3;

  auto fastMembers = members;
  double fastValue = start;
  auto literalMembers = members;
  double literalValue = start;
  zentrova::searchConnectedSubset(n, matrix.data(), values.data(), k,
                                  fastMembers.data(), &fastValue);
  literal::searchConnectedSubset(n, matrix.data(), values.data(), k,
                                 literalMembers.data(), &literalValue);
  if (!sameBits(fastValue, literalValue) || fastMembers != literalMembers) {
    __builtin_trap();
  }

  // Every form of the walk, over bit rows and over arc lists, gives the
  // same answer.
  using zentrova::detail::RowStore;
  using zentrova::detail::WalkForm;
  for (const WalkForm form : {WalkForm::RunByRun, WalkForm::Skipping}) {
    for (const RowStore store :
         {RowStore::BitRows, RowStore::Lists, RowStore::CopiedLists}) {
      auto formMembers = members;
      double formValue = start;
      zentrova::detail::searchInForm(
          n, zentrova::Adjacency::doubles(matrix.data()), values.data(), k,
          formMembers.data(), &formValue, nullptr, form, nullptr, store);
      if (!sameBits(formValue, literalValue) || formMembers != literalMembers) {
        __builtin_trap();
      }
    }
  }

  // The same matrix in compressed sparse columns gives the same answer.
  const Csc sparse(matrix, static_cast<std::size_t>(n));
  auto sparseMembers = members;
  double sparseValue = start;
  zentrova::searchConnectedSubset(
      n,
      zentrova::Adjacency::sparseDoubles(sparse.rows, sparse.starts.data(),
                                         sparse.indices.data(),
                                         sparse.entries.data()),
      values.data(), k, sparseMembers.data(), &sparseValue);
  if (!sameBits(sparseValue, fastValue) || sparseMembers != fastMembers) {
    __builtin_trap();
  }

  // A member list of distinct nodes in any order.
  std::vector<int32_t> group;
  std::vector<uint8_t> taken(static_cast<std::size_t>(n), 0);
  for (int32_t i = 1 + in.byte() % n; i > 0; --i) {
    const int32_t node = in.byte() % n;
    if (taken[node] == 0) {
      taken[node] = 1;
      group.push_back(node);
    }
  }
  const auto count = static_cast<int32_t>(group.size());
  if (zentrova::isSubsetConnected(n, matrix.data(), count, group.data()) !=
      literal::isSubsetConnected(n, matrix.data(), count, group.data())) {
    __builtin_trap();
  }
  return 0;
}
