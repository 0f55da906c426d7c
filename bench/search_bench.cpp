// The fast search against the literal walk on the same inputs, family by
// family. Prints Google Benchmark's table, then one line per family with
// both times, the ratio, and the fast form's time per candidate that the
// written walk examines.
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

namespace {

using SearchFn = void (*)(int32_t, const double*, const double*, int32_t,
                          int32_t*, double*);

// The fast search as the host gateway calls it: with a stop check, here
// one that never fires, to show what polling costs.
void searchPolled(int32_t n, const double* matrix, const double* values,
                  int32_t k, int32_t* members, double* value) {
  static const zentrova::StopCheck idle{[](void*) { return false; }, nullptr};
  zentrova::searchConnectedSubset(n, zentrova::Adjacency::doubles(matrix),
                                  values, k, members, value, &idle);
}

std::vector<bench::Instance> makeInstances() {
  return {
      bench::randomGeometric(300, 4, 0.08), bench::sparseRandom(300, 4, 3.0),
      bench::directed(300, 4, 3.0),         bench::grid(24, 5),
      bench::ringOfCliques(30, 6, 5),       bench::nodeOneIsolated(200, 4, 4.0),
      bench::smallComponent(200, 4, 4.0),   bench::lateNeighbour(200, 4, 4.0),
      bench::unsortedValues(200, 4, 4.0),
  };
}

// Candidates the written walk examines on an instance.
long long candidateCount(const bench::Instance& g) {
  auto members = g.members;
  double value = g.value;
  literal::searchConnectedSubset(g.n, g.matrix.data(), g.values.data(), g.k,
                                 members.data(), &value);
  return literal::lastExaminedCount();
}

void runSearch(benchmark::State& state, const bench::Instance* g,
               SearchFn search, long long candidates) {
  for (auto _ : state) {
    auto members = g->members;
    double value = g->value;
    search(g->n, g->matrix.data(), g->values.data(), g->k, members.data(),
           &value);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(members.data());
  }
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["candidates/s"] = benchmark::Counter(
      static_cast<double>(candidates) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

// Keeps each run's time per iteration, by name, for the ratio table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        seconds[run.benchmark_name()] =
            run.GetAdjustedRealTime() /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

std::string label(const bench::Instance& g, const char* form) {
  return std::string(form) + "/" + g.name + "/n=" + std::to_string(g.n) +
         "/k=" + std::to_string(g.k);
}

void printRatios(const std::vector<bench::Instance>& instances,
                 const std::vector<long long>& candidates,
                 const RecordingReporter& reporter) {
  std::vector<double> ratios;
  std::printf("\n%-28s %6s %3s %12s %12s %12s %12s %9s %11s\n", "family", "n",
              "k", "candidates", "literal ms", "fast ms", "polled ms", "ratio",
              "fast ns/cand");
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const auto& g = instances[i];
    const auto literal = reporter.seconds.find(label(g, "literal"));
    const auto fast = reporter.seconds.find(label(g, "fast"));
    if (literal == reporter.seconds.end() || fast == reporter.seconds.end()) {
      continue;
    }
    const auto polled = reporter.seconds.find(label(g, "polled"));
    const double polledMs =
        polled == reporter.seconds.end() ? 0.0 : polled->second * 1e3;
    const double ratio = literal->second / fast->second;
    ratios.push_back(ratio);
    std::printf(
        "%-28s %6d %3d %12lld %12.3f %12.4f %12.4f %9.0f %11.3f\n",
        g.name.c_str(), g.n, g.k, candidates[i], literal->second * 1e3,
        fast->second * 1e3, polledMs, ratio,
        fast->second * 1e9 / static_cast<double>(std::max(1LL, candidates[i])));
  }
  if (!ratios.empty()) {
    std::sort(ratios.begin(), ratios.end());
    const std::size_t m = ratios.size();
    const double median =
        m % 2 ? ratios[m / 2] : (ratios[m / 2 - 1] + ratios[m / 2]) / 2;
    std::printf("median ratio %.0f, smallest %.0f\n", median, ratios.front());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto instances = makeInstances();
  std::vector<long long> candidates;
  for (const auto& g : instances) {
    candidates.push_back(candidateCount(g));
    benchmark::RegisterBenchmark(label(g, "literal").c_str(), runSearch, &g,
                                 literal::searchConnectedSubset,
                                 candidates.back())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        label(g, "fast").c_str(), runSearch, &g,
        static_cast<SearchFn>(zentrova::searchConnectedSubset),
        candidates.back())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(label(g, "polled").c_str(), runSearch, &g,
                                 searchPolled, candidates.back())
        ->Unit(benchmark::kMillisecond);
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(instances, candidates, reporter);
  benchmark::Shutdown();
  return 0;
}
