// Every implementation of the search contract, so that one test body runs
// against each of them.
#ifndef ZENTROVA_TESTS_IMPLEMENTATIONS_HPP
#define ZENTROVA_TESTS_IMPLEMENTATIONS_HPP

#include <cstdint>
#include <ostream>
#include <string>

#include "literal_search.hpp"
#include "search.hpp"

struct Implementation {
  std::string name;
  int32_t (*isSubsetConnected)(int32_t, const double*, int32_t, const int32_t*);
  void (*searchConnectedSubset)(int32_t, const double*, const double*, int32_t,
                                int32_t*, double*);
};

inline std::ostream& operator<<(std::ostream& out, const Implementation& i) {
  return out << i.name;
}

inline const Implementation kFast{"fast", zentrova::isSubsetConnected,
                                  zentrova::searchConnectedSubset};
inline const Implementation kLiteral{"literal", literal::isSubsetConnected,
                                     literal::searchConnectedSubset};

#endif
