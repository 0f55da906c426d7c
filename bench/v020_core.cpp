// Compiled with -Dzentrova=zentrova_v020 next to the 0.2.0 sources, so
// every name below that reads zentrova:: is that release's.
#include "v020_core.hpp"

#include <stdexcept>

#ifdef ZENTROVA_BENCH_V020
#include "search_forms.hpp"

namespace v020 {

bool available() { return true; }

bool search(int32_t n, const Matrix& matrix, const double* values, int32_t k,
            int32_t* members, double* value, bool (*stop)(void*),
            void* stopContext, bool skipping, std::vector<Count>* counts) {
  using zentrova::Adjacency;
  namespace detail = zentrova::detail;
  const Adjacency adjacency =
      matrix.columnStarts != nullptr
          ? Adjacency::sparseDoubles(static_cast<std::size_t>(n),
                                     matrix.columnStarts, matrix.rowIndices,
                                     matrix.entries)
          : Adjacency::doubles(matrix.full);
  const zentrova::StopCheck check{stop, stopContext};
  detail::WalkCounters counters;
  bool finished = true;
  try {
    detail::searchInForm(
        n, adjacency, values, k, members, value, &check,
        skipping ? detail::WalkForm::Skipping : detail::WalkForm::RunByRun,
        &counters);
  } catch (const zentrova::SearchStopped&) {
    finished = false;
  }
  if (counts != nullptr) {
    *counts = {{"runs", counters.runs},
               {"subtreesSkipped", counters.subtreesSkipped},
               {"testWork", counters.testWork},
               {"runsPassed", counters.runsPassed}};
  }
  return finished;
}

}  // namespace v020

#else

namespace v020 {

bool available() { return false; }

bool search(int32_t, const Matrix&, const double*, int32_t, int32_t*, double*,
            bool (*)(void*), void*, bool, std::vector<Count>*) {
  throw std::logic_error("built without the 0.2.0 core");
}

}  // namespace v020

#endif
