/*
 * Steps through ascending groups of k nodes that all contain node 0, and replaces the caller's
 * members and value when a connected group has a larger sum. The sum is compared first, so the
 * costlier connectivity test, which spreads from the first member along the matrix's arcs, runs
 * only for groups that could win. A per-thread count of the candidates can be read after a search.
 */
#include "literal_search.hpp"

#include <cstddef>
#include <vector>

namespace literal {
namespace {
thread_local long long examinedCount = 0;
}

int32_t isSubsetConnected(int32_t n, const double* matrix, int32_t k,
                          const int32_t* members) {
  std::vector<int32_t> reached(static_cast<std::size_t>(k), 0);
  std::vector<int32_t> pending(static_cast<std::size_t>(k), 0);
  for (int32_t i = 0; i < k; ++i) {
    reached[i] = 0;
    pending[i] = 1;
  }
  reached[0] = 1;
  pending[0] = 0;
  int32_t count = 1;
  for (int32_t pass = 0;;) {
    for (int32_t i = 0; i < k; ++i) {
      if (reached[i] != 1) continue;
      for (int32_t v = 0; v < n; ++v) {
        const std::ptrdiff_t flat = static_cast<std::ptrdiff_t>(v) +
                                    static_cast<std::ptrdiff_t>(n) * members[i];
        if (!(matrix[flat] > 0.0)) continue;
        // Finds only the first place holding v, so a node listed twice leaves a place unreached
        // and the result is 0.
        int32_t l = 0;
        while (l < k && members[l] != v) ++l;
        if (l == k) continue;
        if (pending[l] == 1) {
          reached[l] = 1;
          pending[l] = 0;
          count = count + 1;
        }
      }
    }
    if (count > k - 1) break;
    pass = pass + 1;
    if (pass >= k) break;
  }
  return count >= k ? 1 : 0;
}

void searchConnectedSubset(int32_t n, const double* matrix,
                           const double* values, int32_t k, int32_t* members,
                           double* value) {
  examinedCount = 0;
  if (k - 1 <= 1) return;
  std::vector<int32_t> c(static_cast<std::size_t>(k));
  for (int32_t i = 0; i < k; ++i) c[i] = i;
  int32_t p = k - 1;
  for (;;) {
    // Moves place p - 1 and packs the later places behind it. For k = 3 the first candidate is {0,
    // 2, 3}. The move leaves a gap before place p - 1, so a following move one place further left
    // stays below n, provided k < n.
    c[p - 1] = c[p - 1] + 1;
    for (int32_t t = p; t <= k - 1; ++t) c[t] = c[t - 1] + 1;
    p = p - 1;
    for (;;) {
      ++examinedCount;
      double s = 0.0;
      for (int32_t i = 0; i < k; ++i) s = s + values[c[i]];
      // A tie, a smaller sum or NaN ends this run of last members. With values in descending order
      // the later ones could not do better.
      if (!(s > *value)) break;
      if (isSubsetConnected(n, matrix, k, c.data()) == 1) {
        *value = s;
        for (int32_t i = 1; i <= k - 1; ++i) members[i] = c[i];
        break;
      }
      if (c[k - 1] >= n - 1) break;
      c[k - 1] = c[k - 1] + 1;
      p = k - 1;
    }
    if (p > 1) continue;
    return;
  }
}

long long lastExaminedCount() { return examinedCount; }

}  // namespace literal
