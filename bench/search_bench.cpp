// Every form of the search on the same inputs, family by family: the
// literal walk, the walk that settles each run on its own, the walk that
// also skips subtrees that can never be joined (what callers get), and
// that walk as release 0.2.0 had it. Prints Google Benchmark's table, then
// one line per family with the times, the ratios, and the work each fast
// form did.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "families.hpp"
#include "literal_search.hpp"
#include "search.hpp"
#include "search_forms.hpp"
#include "v020_core.hpp"

namespace {

using zentrova::detail::WalkCounters;
using zentrova::detail::WalkForm;

// Full matrices up to this many nodes; sparse columns beyond.
constexpr int32_t kFullUpTo = 3000;

// The benchmarks and the table both read their input from here. adjacency is built from pointers
// into full or sparse, and Adjacency::doubles is not even told the size of the matrix, so
// whichever array was filled must stay unresized for as long as adjacency is used.
struct Family {
  bench::Instance instance;
  bool runLiteral;   // false where it would take more than a minute
  bool runRunByRun;  // likewise
  // Column-major n-by-n matrix, left empty above kFullUpTo; runV020 takes an empty one as the sign
  // to use sparse instead.
  std::vector<double> full;
  bench::Instance::Sparse sparse;
  zentrova::Adjacency adjacency;

  // g is moved from before the body runs, so the body has to read instance and not g.
  Family(bench::Instance g, bool literal, bool runByRun)
      : instance(std::move(g)), runLiteral(literal), runRunByRun(runByRun) {
    // The full form costs 8 * n * n bytes: 72 MB at n = 3000, but 800 MB at n = 10000. Only one of
    // the two forms is ever filled.
    if (instance.n <= kFullUpTo) {
      full = instance.full();
      adjacency = zentrova::Adjacency::doubles(full.data());
    } else {
      sparse = instance.sparse();
      adjacency = zentrova::Adjacency::sparseDoubles(
          static_cast<std::size_t>(instance.n), sparse.starts.data(),
          sparse.rows.data(), sparse.entries.data());
    }
  }
};

std::vector<std::unique_ptr<Family>> makeFamilies() {
  using namespace bench;
  std::vector<std::unique_ptr<Family>> f;
  // The two flags say which slow forms are timed. A family above kFullUpTo must pass literal =
  // false, because the literal search reads the full matrix, which such a family does not have.
  auto add = [&f](Instance g, bool literal = true, bool runByRun = true) {
    // Each Family gets its own heap block, so growing the vector moves only the owning pointers
    // and adjacency keeps pointing at live arrays.
    f.push_back(std::make_unique<Family>(std::move(g), literal, runByRun));
  };
  // The families of earlier releases, incumbent -Inf.
  add(randomGeometric(300, 4, 0.08));
  add(sparseRandom(300, 4, 3.0));
  add(directed(300, 4, 3.0));
  add(grid(24, 5));
  add(ringOfCliques(30, 6, 5));
  add(nodeOneIsolated(200, 4, 4.0));
  add(smallComponent(200, 4, 4.0));
  add(lateNeighbour(200, 4, 4.0));
  add(unsortedValues(200, 4, 4.0));
  // Sparse graphs as users bring them, with a greedy incumbent.
  add(randomGeometric(1000, 5, radiusForDegree(1000, 8), true), false);
  add(randomGeometric(1000, 6, radiusForDegree(1000, 8), true), false);
  add(randomGeometric(3000, 5, radiusForDegree(3000, 8), true), false);
  add(randomGeometric(3000, 6, radiusForDegree(3000, 8), true), false, false);
  add(randomGeometric(10000, 5, radiusForDegree(10000, 8), true), false, false);
  add(randomGeometric(10000, 6, radiusForDegree(10000, 8), true), false, false);
  add(sparseRandom(2000, 5, 4.0, "sparse random", true, true), false);
  add(directed(2000, 5, 4.0, true, 16), false);
  add(ringOfCliques(100, 6, 7, true), false, false);
  // Dense: every prefix can be joined, so there is nothing to skip.
  add(denseLateNeighbour(100, 5, 0.5));
  return f;
}

// Runs one untimed search on copies of the incumbent's members and value, so the family is
// unchanged and every later call starts from the same state. No stop check is passed, so the
// polled benchmark's counters also come from an unpolled walk.
WalkCounters countWork(const Family& family, WalkForm form) {
  const bench::Instance& g = family.instance;
  auto members = g.members;
  double value = g.value;
  WalkCounters counters;
  zentrova::detail::searchInForm(g.n, family.adjacency, g.values.data(), g.k,
                                 members.data(), &value, nullptr, form,
                                 &counters);
  return counters;
}

// Each form's time per call; the walk's forms also count, in one more call
// after the timed ones, the runs they settled and the parts they skipped
// (counters "runs" and "skipped" in the JSON, for bench/performance_page.m).
void runSearch(benchmark::State& state, const Family* family, WalkForm form,
               bool literal, bool polled) {
  // A stop check that never asks to stop: the gap between the polled and skipping times is what
  // asking costs. It is static, so its address holds for every call.
  static const zentrova::StopCheck idle{[](void*) { return false; }, nullptr};
  const bench::Instance& g = family->instance;
  for (auto _ : state) {
    // The search overwrites members and value, so each iteration starts again from the family's
    // incumbent. Otherwise the second iteration would begin with the first one's result and time a
    // different search. The copy is part of the time in every form.
    auto members = g.members;
    double value = g.value;
    if (literal) {
      // form plays no part in this branch.
      literal::searchConnectedSubset(g.n, family->full.data(), g.values.data(),
                                     g.k, members.data(), &value);
    } else {
      // The null counters argument keeps counting out of the timed calls; countWork gathers the
      // counters afterwards.
      zentrova::detail::searchInForm(g.n, family->adjacency, g.values.data(),
                                     g.k, members.data(), &value,
                                     polled ? &idle : nullptr, form, nullptr);
    }
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(members.data());
  }
  if (!literal) {
    const WalkCounters work = countWork(*family, form);
    state.counters["runs"] = static_cast<double>(work.runs);
    state.counters["skipped"] = static_cast<double>(work.subtreesSkipped);
  }
}

// The skipping walk of release 0.2.0 on the same input.
void runV020(benchmark::State& state, const Family* family) {
  const bench::Instance& g = family->instance;
  v020::Matrix matrix;
  // The core takes the sparse arrays whenever columnStarts is set, so just one side is filled and
  // the other keeps its null defaults.
  if (family->full.empty()) {
    matrix.columnStarts = family->sparse.starts.data();
    matrix.rowIndices = family->sparse.rows.data();
    matrix.entries = family->sparse.entries.data();
  } else {
    matrix.full = family->full.data();
  }
  for (auto _ : state) {
    auto members = g.members;
    double value = g.value;
    // The call passes no stop function and asks for no counts; the argument true selects the
    // skipping form, which makes this time comparable with the "skipping" benchmark.
    v020::search(g.n, matrix, g.values.data(), g.k, members.data(), &value,
                 nullptr, nullptr, true, nullptr);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(members.data());
  }
}

// Keeps each run's time per iteration, by name, for the ratio table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // Aggregates such as means over repetitions are passed over. With repetitions, runs share
      // one name, so the last one's time stays.
      if (run.run_type == Run::RT_Iteration) {
        // The adjusted time is in the run's own unit, and the multiplier is units per second: 2.5
        // ms / 1000 gives 0.0025 s.
        seconds[run.benchmark_name()] =
            run.GetAdjustedRealTime() /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    // The base class still has to be called, or the console table would not be printed.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

// Serves both as the registered name and as the key printTable looks up, so the two cannot drift
// apart. A greedy instance with n = 1000 and k = 5 ends in "/n=1000/k=5/greedy". Two families with
// equal labels would share one entry in the time map.
std::string label(const bench::Instance& g, const char* form) {
  return std::string(form) + "/" + g.name + "/n=" + std::to_string(g.n) +
         "/k=" + std::to_string(g.k) + (g.greedy ? "/greedy" : "");
}

// Sorts its own copy. An even count gives the mean of the middle two: 1, 4, 9, 10 gives 6.5. An
// empty list gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size();
  return m == 0 ? 0.0 : m % 2 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
}

// Must run after the benchmarks, since the times come from the reporter; the work counts come from
// fresh untimed searches made here.
void printTable(const std::vector<std::unique_ptr<Family>>& families,
                const RecordingReporter& reporter) {
  // Milliseconds per call, or -1 when no time was recorded under that label.
  auto ms = [&](const bench::Instance& g, const char* form) {
    const auto found = reporter.seconds.find(label(g, form));
    return found == reporter.seconds.end() ? -1.0 : found->second * 1e3;
  };
  // The static buffer is copied into a string before returning, so several cells can be used in
  // one printf call.
  auto cell = [](double t) {
    static char text[32];
    if (t < 0) return std::string("> 1 min");
    std::snprintf(text, sizeof text, "%.4f", t);
    return std::string(text);
  };
  std::vector<double> literalRatios;
  std::printf(
      "\n%-20s %6s %2s %7s %11s %11s %9s %12s %12s %12s %12s %12s %9s %9s "
      "%9s\n",
      "family", "n", "k", "incumb", "runs rbr", "runs skip", "skipped",
      "literal ms", "run-by-run", "skipping", "polled", "0.2.0", "x rbr",
      "x literal", "x 0.2.0");
  for (const auto& f : families) {
    const auto& g = f->instance;
    const WalkCounters rbr =
        f->runRunByRun ? countWork(*f, WalkForm::RunByRun) : WalkCounters{-1};
    const WalkCounters skip = countWork(*f, WalkForm::Skipping);
    const double literal = ms(g, "literal");
    const double runByRun = ms(g, "runByRun");
    const double skipping = ms(g, "skipping");
    const double polled = ms(g, "polled");
    const double v020 = ms(g, "v020");
    // Each ratio is the other form's time over the skipping walk's, so above 1 means skipping is
    // faster: 12 ms against 3 ms gives 4. A form without a time has -1, fails the test and shows
    // 0.
    const double xRbr = runByRun > 0 ? runByRun / skipping : 0;
    const double xV020 = v020 > 0 ? v020 / skipping : 0;
    const double xLiteral = literal > 0 ? literal / skipping : 0;
    if (literal > 0 && !g.greedy) literalRatios.push_back(xLiteral);
    std::printf(
        "%-20s %6d %2d %7s %11lld %11lld %9lld %12s %12s %12s %12s %12s "
        "%9.2f %9.0f %9.2f\n",
        g.name.c_str(), g.n, g.k, g.greedy ? "greedy" : "-Inf",
        static_cast<long long>(rbr.runs), static_cast<long long>(skip.runs),
        static_cast<long long>(skip.subtreesSkipped), cell(literal).c_str(),
        cell(runByRun).c_str(), cell(skipping).c_str(), cell(polled).c_str(),
        v020::available() ? cell(v020).c_str() : "", xRbr, xLiteral, xV020);
  }
  std::printf(
      "median ratio to the literal form over the earlier families: %.0f\n",
      median(literalRatios));
}

}  // namespace

// families must outlive the runs and the table, because each registered benchmark holds a raw
// pointer to its Family.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto families = makeFamilies();
  for (const auto& f : families) {
    const auto& g = f->instance;
    const Family* family = f.get();
    if (f->runLiteral) {
      benchmark::RegisterBenchmark(label(g, "literal").c_str(), runSearch,
                                   family, WalkForm::RunByRun, true, false)
          ->Unit(benchmark::kMillisecond);
    }
    if (f->runRunByRun) {
      benchmark::RegisterBenchmark(label(g, "runByRun").c_str(), runSearch,
                                   family, WalkForm::RunByRun, false, false)
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(label(g, "skipping").c_str(), runSearch,
                                 family, WalkForm::Skipping, false, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(label(g, "polled").c_str(), runSearch, family,
                                 WalkForm::Skipping, false, true)
        ->Unit(benchmark::kMillisecond);
    // Without the old core, v020::search throws, so it is registered only when available.
    if (v020::available()) {
      benchmark::RegisterBenchmark(label(g, "v020").c_str(), runV020, family)
          ->Unit(benchmark::kMillisecond);
    }
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printTable(families, reporter);
  benchmark::Shutdown();
  return 0;
}
