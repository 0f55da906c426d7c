// Internal to the search core, for its own tests and benchmarks: the walk
// in each of its forms, with counters of the work it did. Callers use
// search.hpp, which always runs the skipping form.
#ifndef ZENTROVA_SEARCH_FORMS_HPP
#define ZENTROVA_SEARCH_FORMS_HPP

#include <cstdint>

#include "search.hpp"

namespace zentrova {
namespace detail {

enum class WalkForm {
  RunByRun,  // every run settled on its own
  Skipping,  // whole subtrees whose kept members can never join skipped
};

// How the walk keeps the out-neighbours: n-bit rows or sorted lists.
// Automatic: bit rows for full matrices, lists for sparse ones. Lists of a
// square sparse matrix are its own columns, read in place; CopiedLists
// always copies them into lists of their own, as other shapes need.
enum class RowStore { Automatic, BitRows, Lists, CopiedLists };

struct WalkCounters {
  int64_t runs = 0;             // runs settled, one by one
  int64_t subtreesSkipped = 0;  // parts of the walk settled at once
  int64_t boundSkips = 0;       // of those, by the bound on their sums
  int64_t grownSkips = 0;       // of those, by growing connected sets
  int64_t testWork = 0;         // arc tests and words read to settle parts
  int64_t runsPassed = 0;       // runs passed over in stretches at once
};

// searchConnectedSubset in the given form; adds its work to *counters when
// counters is not null. Every form and row store gives the same outputs.
void searchInForm(int32_t n, const Adjacency& adjacency, const double* values,
                  int32_t k, int32_t* members, double* value,
                  const StopCheck* stop, WalkForm form, WalkCounters* counters,
                  RowStore store = RowStore::Automatic);

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_FORMS_HPP
