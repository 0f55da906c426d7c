// The inputs of one benchmarked call, built once in the forms the cores
// read, and the deadline that stops a call running long.
#ifndef ZENTROVA_BENCH_BENCH_CALL_HPP
#define ZENTROVA_BENCH_BENCH_CALL_HPP

#include <chrono>
#include <cstddef>
#include <utility>
#include <vector>

#include "families.hpp"
#include "search.hpp"
#include "v020_core.hpp"

namespace bench {

// A call's graph as a full matrix or in compressed sparse columns: the
// current core's view of it, and the older cores' (0.2.0, the landed one).
struct Call {
  Instance instance;
  bool fullMatrix = false;
  std::vector<double> full;
  Instance::Sparse sparse;

  Call(Instance g, bool asFull) : instance(std::move(g)), fullMatrix(asFull) {
    if (fullMatrix) {
      full = instance.full();
    } else {
      sparse = instance.sparse();
    }
  }
  zentrova::Adjacency adjacency() const {
    return fullMatrix
               ? zentrova::Adjacency::doubles(full.data())
               : zentrova::Adjacency::sparseDoubles(
                     static_cast<std::size_t>(instance.n), sparse.starts.data(),
                     sparse.rows.data(), sparse.entries.data());
  }
  v020::Matrix matrix() const {
    v020::Matrix m;
    if (fullMatrix) {
      m.full = full.data();
    } else {
      m.columnStarts = sparse.starts.data();
      m.rowIndices = sparse.rows.data();
      m.entries = sparse.entries.data();
    }
    return m;
  }
};

// Asked by the cores' stop checks: true once the time is up.
struct Deadline {
  std::chrono::steady_clock::time_point end;
  static bool passed(void* self) {
    return std::chrono::steady_clock::now() > static_cast<Deadline*>(self)->end;
  }
};

}  // namespace bench

#endif
