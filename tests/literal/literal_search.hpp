// The search and the connectivity test written step by step, with no
// shortcut: the reference that every faster form is checked against.
#ifndef ZENTROVA_TESTS_LITERAL_SEARCH_HPP
#define ZENTROVA_TESTS_LITERAL_SEARCH_HPP

#include <cstdint>

namespace literal {

int32_t isSubsetConnected(int32_t n, const double* matrix, int32_t k,
                          const int32_t* members);

void searchConnectedSubset(int32_t n, const double* matrix,
                           const double* values, int32_t k, int32_t* members,
                           double* value);

// Number of candidates the last call of searchConnectedSubset on this
// thread examined (for benchmarks and tests of the walk order).
long long lastExaminedCount();

}  // namespace literal

#endif
