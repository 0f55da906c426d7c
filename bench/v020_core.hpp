// Earlier search cores, built from their commits' own sources under
// renamed namespaces (bench/CMakeLists.txt), for benchmarks side by side
// with the current core: release 0.2.0 (v020::) and the rule for when to
// ask as it landed before the budget rule (landed::). Plain types only, so
// that the cores' declarations never meet in one file.
#ifndef ZENTROVA_BENCH_V020_CORE_HPP
#define ZENTROVA_BENCH_V020_CORE_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace v020 {

// One work counter of a walk, by name.
struct Count {
  const char* name;
  int64_t value;
};

// An adjacency matrix: n*n doubles in column-major order, or, when
// `columnStarts` is set, compressed sparse columns of doubles.
struct Matrix {
  const double* full = nullptr;
  const std::size_t* columnStarts = nullptr;
  const std::size_t* rowIndices = nullptr;
  const double* entries = nullptr;
};

// Whether this build has the core (git and its commit were found).
bool available();

// searchInForm of that core, the skipping or the run-by-run form. `stop`,
// asked now and then, ends the walk early when it returns true: the call
// then returns false with the incumbent as last raised. `counts` gets the
// counters of the walk that 0.2.0 has.
bool search(int32_t n, const Matrix& matrix, const double* values, int32_t k,
            int32_t* members, double* value, bool (*stop)(void*),
            void* stopContext, bool skipping, std::vector<Count>* counts);

}  // namespace v020

namespace landed {

using v020::Count;
using v020::Matrix;
bool available();
bool search(int32_t n, const Matrix& matrix, const double* values, int32_t k,
            int32_t* members, double* value, bool (*stop)(void*),
            void* stopContext, bool skipping, std::vector<Count>* counts);

}  // namespace landed

#endif
