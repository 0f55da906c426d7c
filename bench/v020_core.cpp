// Compiled once per earlier core, with -Dzentrova=zentrova_<name> next to
// that core's sources and ZENTROVA_BENCH_OLD_CORE=<name> (v020 or landed),
// so every name below that reads zentrova:: is that core's. Without the
// sources, ZENTROVA_BENCH_MISSING_CORE=<name> gives a core that is not
// available.
#include "v020_core.hpp"

#include <stdexcept>

#ifdef ZENTROVA_BENCH_OLD_CORE
#include "search_forms.hpp"

namespace ZENTROVA_BENCH_OLD_CORE {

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

}  // namespace ZENTROVA_BENCH_OLD_CORE

#else

namespace ZENTROVA_BENCH_MISSING_CORE {

bool available() { return false; }

bool search(int32_t, const Matrix&, const double*, int32_t, int32_t*, double*,
            bool (*)(void*), void*, bool, std::vector<Count>*) {
  throw std::logic_error("built without this core");
}

}  // namespace ZENTROVA_BENCH_MISSING_CORE

#endif
