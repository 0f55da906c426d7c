// Every implementation of the search contract, so that one test body runs
// against each of them.
#ifndef ZENTROVA_TESTS_IMPLEMENTATIONS_HPP
#define ZENTROVA_TESTS_IMPLEMENTATIONS_HPP

#include <cstdint>
#include <ostream>
#include <string>

#include "literal_search.hpp"
#include "search.hpp"
#include "search_forms.hpp"

// Plain function pointers fix the signature that a test body can call: a full matrix of doubles,
// with members and value updated in place.
struct Implementation {
  std::string name;
  int32_t (*isSubsetConnected)(int32_t, const double*, int32_t, const int32_t*);
  void (*searchConnectedSubset)(int32_t, const double*, const double*, int32_t,
                                int32_t*, double*);
};

// GoogleTest prints values through this operator; without it a failing parameter would show as raw
// bytes.
inline std::ostream& operator<<(std::ostream& out, const Implementation& i) {
  return out << i.name;
}

// zentrova::searchConnectedSubset is overloaded; the pointer's type picks the version that takes a
// plain matrix.
inline const Implementation kFast{"fast", zentrova::isSubsetConnected,
                                  zentrova::searchConnectedSubset};
inline const Implementation kLiteral{"literal", literal::isSubsetConnected,
                                     literal::searchConnectedSubset};

// The walk that settles every run on its own, without skipping subtrees.
inline void searchRunByRun(int32_t n, const double* matrix,
                           const double* values, int32_t k, int32_t* members,
                           double* value) {
  // A function pointer cannot carry the extra arguments, so this wrapper fixes the form and wraps
  // the matrix.
  zentrova::detail::searchInForm(n, zentrova::Adjacency::doubles(matrix),
                                 values, k, members, value, nullptr,
                                 zentrova::detail::WalkForm::RunByRun, nullptr);
}
// Shares the connectivity test with kFast, so only the search differs.
inline const Implementation kRunByRun{"runByRun", zentrova::isSubsetConnected,
                                      searchRunByRun};

#endif
