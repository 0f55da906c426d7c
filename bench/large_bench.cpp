// Sparse graphs of 10^4 to 10^7 nodes as users bring them (a lattice with
// its diagonals, numbered at random, and random geometric graphs; mean
// degree about 8; incumbent grown greedily from node 1), with the memory
// the search takes beyond its input as counters: bytes in all, per node,
// and as a share of 24 bytes per node plus 8 per arc; at k = 5 the 0.2.0
// core beside it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "families.hpp"
#include "search.hpp"
#include "search_forms.hpp"
#include "v020_core.hpp"

// Every allocation of the process is counted, so that the search's peak
// can be read.
namespace {
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;
}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  liveBytes += malloc_usable_size(p);
  if (liveBytes > peakBytes) peakBytes = liveBytes;
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using zentrova::detail::RowStore;
using zentrova::detail::WalkForm;

struct Family {
  bench::Instance instance;
  bench::Instance::Sparse sparse;
  zentrova::Adjacency adjacency;
  std::size_t arcs = 0;
};

// One family at a time is kept: the largest take gigabytes.
const Family& family(const std::string& kind, int32_t n, int32_t k) {
  static std::string key;
  static std::unique_ptr<Family> kept;
  const std::string wanted = kind + std::to_string(n) + "/" + std::to_string(k);
  if (key != wanted) {
    kept.reset();
    auto f = std::make_unique<Family>();
    if (kind == "lattice") {
      f->instance =
          bench::lattice(static_cast<int32_t>(std::lround(std::sqrt(n))), k);
    } else {
      f->instance =
          bench::randomGeometric(n, k, bench::radiusForDegree(n, 8), true);
    }
    f->sparse = f->instance.sparse();
    f->instance.arcs.clear();
    f->instance.arcs.shrink_to_fit();
    f->arcs = f->sparse.rows.size();
    f->adjacency = zentrova::Adjacency::sparseDoubles(
        static_cast<std::size_t>(f->instance.n), f->sparse.starts.data(),
        f->sparse.rows.data(), f->sparse.entries.data());
    kept = std::move(f);
    key = wanted;
    // Building frees millions of small blocks, which glibc merges at the
    // next large request: that would be the first call's, timed. Merged
    // here instead, so that no call pays for the builder.
    malloc_trim(0);
  }
  return *kept;
}

// The search in one of its row stores, or (`v020`) the 0.2.0 core's.
void runSearch(benchmark::State& state, std::string kind, int32_t n, int32_t k,
               RowStore store, bool v020) {
  const Family& f = family(kind, n, k);
  const bench::Instance& g = f.instance;
  v020::Matrix matrix;
  matrix.columnStarts = f.sparse.starts.data();
  matrix.rowIndices = f.sparse.rows.data();
  matrix.entries = f.sparse.entries.data();
  std::size_t extra = 0;
  double value = g.value;
  for (auto _ : state) {
    auto members = g.members;
    value = g.value;
    const std::size_t before = liveBytes;
    peakBytes = liveBytes;
    if (v020) {
      v020::search(g.n, matrix, g.values.data(), g.k, members.data(), &value,
                   nullptr, nullptr, true, nullptr);
    } else {
      zentrova::detail::searchInForm(g.n, f.adjacency, g.values.data(), g.k,
                                     members.data(), &value, nullptr,
                                     WalkForm::Skipping, nullptr, store);
    }
    extra = peakBytes - before;
    benchmark::DoNotOptimize(members.data());
  }
  const double nodes = g.n;
  state.counters["n"] = nodes;
  state.counters["arcs"] = static_cast<double>(f.arcs);
  state.counters["MB"] = extra / 1e6;
  state.counters["B/node"] = extra / nodes;
  state.counters["of budget"] = extra / (24 * nodes + 8.0 * f.arcs);
  state.counters["improved"] = value > g.value;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Size {
    int32_t n;
    std::vector<int32_t> ks;
  };
  const Size sizes[] = {{10000, {4, 5, 6}},
                        {100000, {4, 5, 6}},
                        {1000000, {4, 5, 6}},
                        {10000000, {5}}};
  for (const char* kind : {"lattice", "random geometric"}) {
    for (const Size& size : sizes) {
      for (const int32_t k : size.ks) {
        const std::string name = std::string(kind) +
                                 "/n=" + std::to_string(size.n) +
                                 "/k=" + std::to_string(k);
        benchmark::RegisterBenchmark(("lists/" + name).c_str(), runSearch, kind,
                                     size.n, k, RowStore::Lists, false)
            ->Unit(benchmark::kMillisecond);
        if (size.n <= 10000) {
          benchmark::RegisterBenchmark(("bitRows/" + name).c_str(), runSearch,
                                       kind, size.n, k, RowStore::BitRows,
                                       false)
              ->Unit(benchmark::kMillisecond);
        }
        if (k == 5 && v020::available()) {
          benchmark::RegisterBenchmark(("0.2.0/" + name).c_str(), runSearch,
                                       kind, size.n, k, RowStore::Lists, true)
              ->Unit(benchmark::kMillisecond);
        }
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
