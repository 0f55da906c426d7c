// Seeded random cross-check: the fast forms (skipping and run by run) must
// give bit-identical outputs to the literal one on graphs, values and
// incumbents of every awkward kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "literal_search.hpp"
#include "search.hpp"
#include "search_forms.hpp"
#include "test_support.hpp"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RandomCase {
  int32_t n = 0;
  int32_t k = 0;
  std::vector<double> matrix;
  std::vector<double> values;
  std::vector<int32_t> members;
  double value = 0;
};

class CaseMaker {
 public:
  // huge: values and incumbents of magnitudes near the largest double.
  explicit CaseMaker(uint32_t seed, bool huge = false)
      : random_(seed), huge_(huge) {}

  // sparseOnly: only the shapes in which whole subtrees can never be
  // joined, with incumbents that let most candidates through.
  RandomCase make(int32_t n, int32_t k, bool sparseOnly = false) {
    RandomCase c;
    c.n = n;
    c.k = k;
    c.matrix = matrix(n, sparseOnly ? pick(1, 3) : pick(0, 3));
    c.values = huge_ ? hugeValues(n, k) : values(n);
    c.members.resize(static_cast<std::size_t>(k));
    for (auto& m : c.members) m = pick(-2, n + 2);
    c.value = huge_                           ? hugeIncumbent(c.values, k)
              : sparseOnly && pick(0, 1) == 0 ? -kInf
                                              : incumbent();
    return c;
  }

  int32_t pick(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random_);
  }

 private:
  double chance() { return std::uniform_real_distribution<double>()(random_); }

  // Arcs of one of several shapes, directed or symmetric: random at a
  // density; sparse; several components; node 0 joined only to the last
  // quarter of the nodes. The non-arcs are a mix of 0, -0, negative and NaN
  // entries, the arcs of different weights.
  std::vector<double> matrix(int32_t n, int shape) {
    static const double kDensities[] = {0.05, 0.2, 0.5, 0.9};
    const double density = shape == 0   ? kDensities[pick(0, 3)]
                           : shape == 1 ? 1.5 / std::max(n, 1)
                                        : 0.4;
    const int32_t components = pick(2, 4);
    std::vector<int32_t> component(static_cast<std::size_t>(n));
    for (auto& c : component) c = pick(0, components - 1);
    auto allowed = [&](int32_t row, int32_t col) {
      if (shape == 2) return component[row] == component[col];
      if (shape == 3 && (row == 0 || col == 0)) {
        return std::max(row, col) >= n - n / 4;
      }
      return true;
    };
    const bool symmetric = pick(0, 1) == 1;
    const double noArc[] = {0.0, 0.0, -0.0, -1.0, kNaN};
    const double arc[] = {1.0, 1.0, 0.5, 1e-300, kInf};
    std::vector<double> m(static_cast<std::size_t>(n) * n);
    for (int32_t col = 0; col < n; ++col) {
      for (int32_t row = symmetric ? col : 0; row < n; ++row) {
        const bool isArc = allowed(row, col) && chance() < density;
        const double entry = isArc ? arc[pick(0, 4)] : noArc[pick(0, 4)];
        m[row + static_cast<std::size_t>(n) * col] = entry;
        if (symmetric) m[col + static_cast<std::size_t>(n) * row] = entry;
      }
    }
    return m;
  }

  // Sorted with ties, unsorted, or sprinkled with NaN, +-Inf and -0.
  std::vector<double> values(int32_t n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = pick(-4, 12) * 0.25;
    const int kind = pick(0, 3);
    if (kind <= 1)
      std::sort(v.begin() + (n > 0 ? 1 : 0), v.end(), std::greater<>());
    if (kind == 1 && n > 0) v[0] = pick(0, 1) ? 1e300 : 0.1;
    if (kind == 3) {
      const double specials[] = {kNaN, kInf, -kInf, -0.0, 0.1, 1e16};
      for (int i = pick(1, 3); i > 0 && n > 0; --i) {
        v[pick(0, n - 1)] = specials[pick(0, 5)];
      }
    }
    return v;
  }

  // Magnitudes near the largest double, of both signs, with small ones
  // among them: sums overflow to +-inf (or would give NaN), cancel back,
  // or land on the largest double exactly (a quarter, a quarter and a
  // half of it); or the largest double over 1..k, so that k of them just
  // fit; or small multiples of powers of two near the top, give or take a
  // little, whose sums round there.
  std::vector<double> hugeValues(int32_t n, int32_t k) {
    static const double kChoices[] = {
        kLargest, -kLargest, kLargest / 2, kLargest / 4, -kLargest / 2, 1e308,
        -1e308,   8e307,     -8e307,       0x1p1023,     0x1p970,       1.0,
        0.0,      -0.5,      0x1p1016,     -0x1p1016,    3 * 0x1p1014};
    constexpr int kCount = sizeof kChoices / sizeof kChoices[0];
    std::vector<double> v(static_cast<std::size_t>(n));
    const int kind = pick(0, 2);
    for (auto& x : v) {
      if (kind == 0) {
        x = kChoices[pick(0, kCount - 1)];
      } else if (kind == 1) {
        x = (pick(0, 1) == 0 ? kLargest : -kLargest) / pick(1, k);
      } else {
        x = pick(-4, 4) * std::ldexp(1.0, pick(1016, 1023)) + pick(-2, 2);
      }
    }
    if (pick(0, 1) == 0 && n > 1) {
      std::sort(v.begin() + 1, v.end(), std::greater<>());
    }
    return v;
  }

  // An incumbent among the extremes, or the sum of k values added in
  // order, or the double just below it, so that a list's sum meets it.
  double hugeIncumbent(const std::vector<double>& values, int32_t k) {
    const int kind = pick(0, 5);
    if (kind == 0) return -kInf;
    if (kind == 1) return pick(0, 1) == 0 ? -kLargest : kLargest;
    if (kind == 2) return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < k && !values.empty(); ++i) {
      sum += values[pick(0, static_cast<int32_t>(values.size()) - 1)];
    }
    return kind == 3 ? sum : std::nextafter(sum, -kInf);
  }

  double incumbent() {
    const double choices[] = {-kInf, -kInf, kNaN, kInf, 0.0, -0.0, 1.0, 2.5};
    const int i = pick(0, 8);
    return i < 8 ? choices[i] : pick(-8, 40) * 0.25;
  }

  std::mt19937 random_;
  bool huge_;
};

// C(n-1, k-1), the most lists a search can examine, capped at `cap`.
double listCount(int32_t n, int32_t k, double cap) {
  double count = 1;
  for (int32_t i = 1; i < k && count <= cap; ++i) {
    count = count * (n - i) / i;
  }
  return count;
}

// What a set of cases exercised: how many raised the incumbent, and how
// many subtrees the skipping form settled at once.
struct Exercised {
  int improved = 0;
  int skippedIn = 0;  // cases in which the skipping form skipped a subtree
  int passedIn = 0;   // cases in which it passed over a stretch of runs
  int boundIn = 0;    // cases in which the bound on sums settled a part
  int grownIn = 0;    // cases in which growing connected sets settled one
};

// Compares the three forms on one case, bit for bit.
void expectSameSearch(const RandomCase& c, const char* label, uint32_t seed,
                      Exercised& exercised) {
  Outcome literal{c.value, c.members};
  literal::searchConnectedSubset(c.n, c.matrix.data(), c.values.data(), c.k,
                                 literal.members.data(), &literal.value);
  const zentrova::Adjacency full =
      zentrova::Adjacency::doubles(c.matrix.data());
  // Stored non-arcs (negative, NaN) make some columns need filtering.
  const Csc csc(c.matrix, static_cast<std::size_t>(c.n));
  const zentrova::Adjacency sparse = zentrova::Adjacency::sparseDoubles(
      csc.rows, csc.starts.data(), csc.indices.data(), csc.entries.data());
  using zentrova::detail::RowStore;
  using zentrova::detail::WalkForm;
  for (const auto& [form, store, adjacency, name] : {
           std::tuple{WalkForm::RunByRun, RowStore::BitRows, &full, "runByRun"},
           std::tuple{WalkForm::Skipping, RowStore::BitRows, &full, "skipping"},
           std::tuple{WalkForm::RunByRun, RowStore::Lists, &full,
                      "runByRun, lists"},
           std::tuple{WalkForm::Skipping, RowStore::Lists, &full,
                      "skipping, lists"},
           std::tuple{WalkForm::Skipping, RowStore::Lists, &sparse,
                      "skipping, columns in place"},
           std::tuple{WalkForm::Skipping, RowStore::CopiedLists, &sparse,
                      "skipping, columns copied"},
       }) {
    Outcome fast{c.value, c.members};
    zentrova::detail::WalkCounters counters;
    zentrova::detail::searchInForm(c.n, *adjacency, c.values.data(), c.k,
                                   fast.members.data(), &fast.value, nullptr,
                                   form, &counters, store);
    EXPECT_TRUE(sameBits(fast.value, literal.value))
        << label << " " << name << " seed " << seed << " n " << c.n << " k "
        << c.k << ": " << fast.value << " vs " << literal.value;
    EXPECT_EQ(fast.members, literal.members)
        << label << " " << name << " seed " << seed << " n " << c.n << " k "
        << c.k;
    exercised.skippedIn += counters.subtreesSkipped > 0;
    exercised.passedIn += counters.runsPassed > 0;
    exercised.boundIn += counters.boundSkips > 0;
    exercised.grownIn += counters.grownSkips > 0;
  }
  exercised.improved += !sameBits(literal.value, c.value);
}

TEST(Differential, SmallGraphsEveryK) {
  Exercised exercised;
  for (uint32_t seed = 1; seed <= 20000; ++seed) {
    CaseMaker maker(seed);
    const int32_t n = maker.pick(1, 13);
    const int32_t k = maker.pick(0, n <= 3 ? 2 : n - 1);
    expectSameSearch(maker.make(n, k), "small", seed, exercised);
  }
  EXPECT_GT(exercised.improved, 20000 / 8);
  EXPECT_GT(exercised.skippedIn, 20000 / 50) << exercised.skippedIn;
  EXPECT_GT(exercised.boundIn, 20000 / 20) << exercised.boundIn;
  EXPECT_GT(exercised.grownIn, 0) << exercised.grownIn;
}

// Sums that overflow along the way, to +inf (which beats every finite
// incumbent) or -inf, that cancel back to a finite value, or that the
// bounds would round near the top of the range.
TEST(Differential, MagnitudesNearTheLargestDouble) {
  Exercised exercised;
  for (uint32_t seed = 1; seed <= 20000; ++seed) {
    CaseMaker maker(seed, true);
    const int32_t n = maker.pick(4, 16);
    const int32_t k = maker.pick(3, n - 1);
    expectSameSearch(maker.make(n, k), "huge", seed, exercised);
  }
  EXPECT_GT(exercised.improved, 20000 / 8);
  EXPECT_GT(exercised.skippedIn, 20000 / 50) << exercised.skippedIn;
}

TEST(Differential, GraphsAcrossWordBoundaries) {
  Exercised exercised;
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    CaseMaker maker(seed);
    const int32_t n = maker.pick(20, 140);
    // Keep the literal walk affordable: lists x its k*k*n connectivity cost.
    int32_t k = maker.pick(3, n - 1);
    while (listCount(n, k, 1e9) * k * k * n > 2e7) k = maker.pick(3, n - 1);
    expectSameSearch(maker.make(n, k), "wide", seed, exercised);
  }
  EXPECT_GT(exercised.improved, 1000 / 8);
  EXPECT_GT(exercised.skippedIn, 1000 / 50) << exercised.skippedIn;
  EXPECT_GT(exercised.grownIn, 0) << exercised.grownIn;
}

TEST(Differential, SparseShapesWhereSubtreesAreSkipped) {
  Exercised exercised;
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    CaseMaker maker(seed);
    const int32_t n = maker.pick(8, 30);
    int32_t k = maker.pick(4, 7);
    while (listCount(n, k, 1e9) * k * k * n > 2e7) k = maker.pick(4, 7);
    expectSameSearch(maker.make(n, k, true), "sparse", seed, exercised);
  }
  EXPECT_GT(exercised.improved, 3000 / 8);
  EXPECT_GT(exercised.skippedIn, 3000 / 5) << exercised.skippedIn;
  EXPECT_GT(exercised.passedIn, 3000 / 5) << exercised.passedIn;
  EXPECT_GT(exercised.grownIn, 0) << exercised.grownIn;
}

TEST(Differential, ConnectivityOfRandomMemberLists) {
  for (uint32_t seed = 1; seed <= 3000; ++seed) {
    CaseMaker maker(seed);
    const int32_t n = maker.pick(1, 80);
    RandomCase c = maker.make(n, 0);
    std::vector<int32_t> nodes(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) nodes[i] = i;
    std::shuffle(nodes.begin(), nodes.end(), std::mt19937(seed));
    const int32_t k = maker.pick(1, std::min(n, 12));
    std::vector<int32_t> members(nodes.begin(), nodes.begin() + k);
    if (maker.pick(0, 9) == 0 && k >= 2)
      members[k - 1] = members[maker.pick(0, k - 2)];
    ASSERT_EQ(
        zentrova::isSubsetConnected(n, c.matrix.data(), k, members.data()),
        literal::isSubsetConnected(n, c.matrix.data(), k, members.data()))
        << "seed " << seed;
  }
}

}  // namespace
