// Calls beside the tuned families, each with the current core, release
// 0.2.0's and the landed rule for when to ask (the core before the budget
// rule) side by side in one process, run by run interleaved; then calls
// drawn at random from all families, with the distribution of the speed-up
// (the other core's time over the current one's) against each. A call that
// runs long is stopped at the deadline; its time then counts as the
// deadline (a bound), and the call is marked. Every core that finishes
// must give the same members and value, or the program fails.
//
//   zentrova_drawn_bench [--deadline=SECONDS] [--networks=DIR]
//                        [--draws=COUNT] [--seed=SEED] [--only-draws]
//                        [--list-draws] [--only=TEXT] [--csv=FILE]
//                        [--count-instructions=TIMES.csv
//                         [--instructions-below=SECONDS]]
//                        [--read-instructions=PREFIX]
//
// --networks: where bench/fetch_networks.sh put words_dat.txt and
// roget_dat.txt (their rows are left out without them); --draws: how many
// calls to draw (300); --list-draws: a line per drawn call too; --only:
// just the fixed rows whose description contains TEXT; --csv: a line per
// drawn call (bench/performance_page.m reads it).
//
// Short calls are timed to a few percent at best, so the drawn calls can
// be counted in instructions too, which do not vary from run to run: run
// under `valgrind --tool=callgrind --collect-atstart=no
// --callgrind-out-file=PREFIX` with --count-instructions (the --csv of a
// timed run with the same draws and seed), the program counts each core's
// instructions in the calls that every core finished there within
// --instructions-below seconds (0.02), each after one call left uncounted,
// and callgrind writes a file per count. --read-instructions then reads
// them and prints the same summaries, the counts in place of the times
// (the --csv likewise).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZENTROVA_BENCH_CALLGRIND 1
#endif

#include "bench_call.hpp"
#include "drawn_families.hpp"
#include "search.hpp"
#include "search_forms.hpp"
#include "v020_core.hpp"

namespace {

using bench::Call;
using bench::Deadline;
using bench::Instance;
using bench::Network;
using bench::SeedKind;
using bench::ValueKind;
using Clock = std::chrono::steady_clock;

enum Core { kCurrent, kLanded, kV020, kCores };
const char* const kCoreNames[] = {"current", "landed", "0.2.0"};

bool available(int core) {
  return core == kCurrent || (core == kLanded && landed::available()) ||
         (core == kV020 && v020::available());
}

// One call of a core; false when the deadline stopped it.
bool callCore(int core, const Call& call, std::vector<int32_t>& members,
              double& value, Deadline& deadline) {
  const Instance& g = call.instance;
  if (core == kV020 || core == kLanded) {
    auto search = core == kV020 ? v020::search : landed::search;
    return search(g.n, call.matrix(), g.values.data(), g.k, members.data(),
                  &value, Deadline::passed, &deadline, true, nullptr);
  }
  const zentrova::StopCheck stop{Deadline::passed, &deadline};
  try {
    zentrova::detail::searchInForm(
        g.n, call.adjacency(), g.values.data(), g.k, members.data(), &value,
        &stop, zentrova::detail::WalkForm::Skipping, nullptr);
  } catch (const zentrova::SearchStopped&) {
    return false;
  }
  return true;
}

struct Timing {
  double seconds[kCores] = {0, 0, 0};  // the least of the repetitions
  bool stopped[kCores] = {false, false, false};
  zentrova::detail::WalkCounters counters;  // the current core's
};

// The current core's counters on one call, stopped at the deadline.
zentrova::detail::WalkCounters countersOf(const Call& call, double limit) {
  auto members = call.instance.members;
  double value = call.instance.value;
  Deadline deadline{Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(limit))};
  const zentrova::StopCheck stop{Deadline::passed, &deadline};
  zentrova::detail::WalkCounters counters;
  try {
    zentrova::detail::searchInForm(
        call.instance.n, call.adjacency(), call.instance.values.data(),
        call.instance.k, members.data(), &value, &stop,
        zentrova::detail::WalkForm::Skipping, &counters);
  } catch (const zentrova::SearchStopped&) {
  }
  return counters;
}

// Each core once for its outputs, then the cores in turn, repeated while
// the fastest so far is short (at least three rounds, up to a fifth of a
// second each), the least time kept.
Timing measure(const Call& call, double limit) {
  Timing t;
  std::vector<int32_t> first;
  double firstValue = 0;
  bool haveFirst = false;
  auto once = [&](int core, bool check) {
    auto members = call.instance.members;
    double value = call.instance.value;
    Deadline deadline{Clock::now() +
                      std::chrono::duration_cast<Clock::duration>(
                          std::chrono::duration<double>(limit))};
    const auto start = Clock::now();
    const bool done = callCore(core, call, members, value, deadline);
    const double seconds =
        std::chrono::duration<double>(Clock::now() - start).count();
    if (!done) {
      t.stopped[core] = true;
      t.seconds[core] = limit;
      return;
    }
    if (check) {
      if (!haveFirst) {
        first = members;
        firstValue = value;
        haveFirst = true;
      } else if (!(members == first &&
                   (value == firstValue ||
                    (std::isnan(value) && std::isnan(firstValue))))) {
        std::fprintf(stderr, "%s, n = %d, k = %d: %s differs\n",
                     call.instance.name.c_str(), call.instance.n,
                     call.instance.k, kCoreNames[core]);
        std::exit(1);
      }
      t.seconds[core] = seconds;
    } else {
      t.seconds[core] = std::min(t.seconds[core], seconds);
    }
  };
  for (int core = 0; core < kCores; ++core) {
    if (available(core)) once(core, true);
  }
  const auto begin = Clock::now();
  for (int round = 0; round < 200; ++round) {
    double slowest = 0;
    for (int core = 0; core < kCores; ++core) {
      if (available(core) && !t.stopped[core]) {
        slowest = std::max(slowest, t.seconds[core]);
      }
    }
    const double spent =
        std::chrono::duration<double>(Clock::now() - begin).count();
    if (slowest > 0.5 || (round >= 3 && spent > 0.2)) break;
    // Each core in turn first, so that none always runs after the same
    // other one.
    for (int i = 0; i < kCores; ++i) {
      const int core = (i + round) % kCores;
      if (available(core) && !t.stopped[core]) once(core, false);
    }
  }
  t.counters = countersOf(call, limit);
  return t;
}

std::string describe(const Instance& g, bool full) {
  char text[160];
  std::snprintf(text, sizeof text, "%s, n = %d, k = %d, %s, %s", g.name.c_str(),
                g.n, g.k, full ? "full" : "sparse",
                g.greedy ? "greedy" : "-Inf");
  return text;
}

std::string timeCell(const Timing& t, int core) {
  if (!available(core)) return "";
  char text[32];
  if (t.stopped[core]) {
    std::snprintf(text, sizeof text, "> %.3g s", t.seconds[core]);
  } else {
    std::snprintf(text, sizeof text, "%.4f ms", t.seconds[core] * 1e3);
  }
  return text;
}

// The other core's time over the current one's.
double speedUp(const Timing& t, int other) {
  return t.seconds[other] / std::max(t.seconds[kCurrent], 1e-9);
}

std::string only;  // --only: just the fixed rows whose call contains it

void printRow(const std::string& what, const Timing& t) {
  std::printf("%-58s %14s %14s %14s %8.2f %8.2f %10lld %10lld %12lld\n",
              what.c_str(), timeCell(t, kCurrent).c_str(),
              timeCell(t, kLanded).c_str(), timeCell(t, kV020).c_str(),
              speedUp(t, kLanded), speedUp(t, kV020),
              static_cast<long long>(t.counters.runs),
              static_cast<long long>(t.counters.subtreesSkipped),
              static_cast<long long>(t.counters.testWork));
  std::fflush(stdout);
}

void printHeader() {
  std::printf("%-58s %14s %14s %14s %8s %8s %10s %10s %12s\n", "call",
              "current", "landed", "0.2.0", "x landed", "x 0.2.0", "runs",
              "skipped", "test work");
}

Instance numbered(const Network& g, SeedKind s, ValueKind v, int32_t k,
                  uint32_t seed) {
  Instance call = bench::numberedFor(g, s, v, k, seed);
  call.name =
      g.name + " (" + bench::seedName(s) + ", " + bench::valueName(v) + ")";
  return call;
}

void row(const Instance& g, bool full, double limit) {
  const std::string what = describe(g, full);
  if (what.find(only) == std::string::npos) return;
  const Call call(g, full);
  printRow(what, measure(call, limit));
}

// The fixed rows beside the tuned families.
void besideRows(const std::string& networks, double limit) {
  using namespace bench;
  printHeader();
  const std::pair<int32_t, int32_t> small[] = {
      {40, 5}, {48, 6}, {72, 7}, {100, 7}, {150, 8}};
  for (const auto& [n, k] : small) {
    const Instance calls[] = {
        randomGeometric(n, k, radiusForDegree(n, 6)),
        sparseRandom(n, k, 3.0),
        directed(n, k, 3.0),
        ringOfCliques(n / 6, 6, k),
        unsortedValues(n, k, 4.0),
    };
    for (const Instance& g : calls) row(g, true, limit);
  }
  for (const int32_t n : {1000, 3000, 10000}) {
    for (const int32_t k : {5, 6}) {
      row(unsortedValues(n, k, 4.0, true), false, limit);
    }
  }
  const Network directedHubs =
      chungLu("directed hubs", 300, 5, 2.3, 2, 41, true);
  const Network webDown = foodWeb("food web (down)", 300, 6, 2.5, 42, false);
  const Network webUp = foodWeb("food web (up)", 300, 6, 2.5, 42, true);
  for (const Network* net : {&directedHubs, &webDown, &webUp}) {
    for (const int32_t k : {8, 10}) {
      for (const SeedKind s : {SeedKind::Hub, SeedKind::Median}) {
        for (const ValueKind v : {ValueKind::Scores, ValueKind::Degree}) {
          row(numbered(*net, s, v, k, 43), false, limit);
        }
      }
    }
  }
  const Network words = readWordLadder(networks + "/words_dat.txt");
  const Network thesaurus = readThesaurus(networks + "/roget_dat.txt");
  for (const Network* net : {&words, &thesaurus}) {
    if (net->n == 0) {
      std::printf("(%s: no file in %s, left out)\n", net->name.c_str(),
                  networks.c_str());
      continue;
    }
    for (const int32_t k : {5, 8}) {
      row(numbered(*net, SeedKind::Hub, ValueKind::Scores, k, 44), false,
          limit);
    }
  }
}

// A call drawn at random from every family: its kind, size, k, density,
// graph seed, numbering and incumbent all drawn.
Call drawCall(std::mt19937& random) {
  using namespace bench;
  auto uniformInt = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo, hi)(random);
  };
  auto uniformReal = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const auto seed = static_cast<uint32_t>(random());
  const bool greedy = uniformInt(0, 2) == 0;
  const int kind = uniformInt(0, 10);
  if (kind <= 4) {  // small full matrices
    const int32_t n = uniformInt(40, 150);
    const int32_t k = uniformInt(5, 8);
    const double degree = uniformReal(2.0, 6.0);
    Instance g =
        kind == 0
            ? randomGeometric(n, k, radiusForDegree(n, degree), greedy, seed)
        : kind == 1
            ? sparseRandom(n, k, degree, "sparse random", true, greedy, seed)
        : kind == 2 ? directed(n, k, degree, greedy, seed)
        : kind == 3 ? ringOfCliques(std::max(2, n / 6), 6, k, greedy, seed)
                    : unsortedValues(n, k, degree, greedy, seed);
    return Call(std::move(g), true);
  }
  if (kind == 5) {  // sparse, unsorted values
    const int32_t n = uniformInt(300, 10000);
    Instance g = unsortedValues(n, uniformInt(4, 6), uniformReal(3.0, 8.0),
                                greedy, seed);
    return Call(std::move(g), false);
  }
  const auto seedKind = static_cast<SeedKind>(uniformInt(0, 2));
  const auto valueKind = static_cast<ValueKind>(uniformInt(0, 1));
  Network net;
  int32_t k = uniformInt(5, 8);
  switch (kind) {
    case 6:
      net = chungLu("directed hubs", uniformInt(150, 500), uniformReal(3, 6),
                    2.3, 2, seed, true);
      k = uniformInt(6, 10);
      break;
    case 7: {
      const bool up = uniformInt(0, 1) == 1;
      net = foodWeb(up ? "food web (up)" : "food web (down)",
                    uniformInt(150, 500), uniformInt(4, 8),
                    uniformReal(1.5, 4.0), seed, up);
      k = uniformInt(6, 10);
      break;
    }
    case 8:
      net = chungLu("power law", uniformInt(1000, 3000), uniformReal(4, 12),
                    uniformReal(2.1, 3.0), 3, seed);
      break;
    case 9:
      net = preferentialAttachment("pref. attachment", uniformInt(1000, 5000),
                                   uniformInt(2, 4), seed);
      break;
    default:
      net = hamming("Hamming", uniformInt(1000, 3000), uniformInt(4, 5),
                    {5, 4, 3, 2, 1, 1}, seed);
      break;
  }
  Instance g = numbered(net, seedKind, valueKind, k, seed);
  if (!greedy) {
    g.greedy = false;
    g.value = -std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < k; ++i) g.members[i] = i;
  }
  return Call(std::move(g), false);
}

// The geometric mean: over many calls it moves little when a rule's
// choices shift a few of them by a lot either way, as small changes of
// when to ask do.
double geometricMean(const std::vector<double>& v) {
  if (v.empty()) return 0;
  double logs = 0;
  for (const double x : v) logs += std::log(x);
  return std::exp(logs / static_cast<double>(v.size()));
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  const auto at =
      static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  return v[at];
}

// A drawn call's kind of graph: its name without the seed and values.
std::string kindOf(const Call& call) {
  std::string name = call.instance.name;
  const std::size_t open = name.find(" (");
  if (open != std::string::npos) name.erase(open);
  return name;
}

// Its family: the kind and the adjacency's form, so that a full matrix and
// a sparse one of the same kind count apart.
std::string familyOf(const Call& call) {
  return kindOf(call) + (call.fullMatrix ? ", full" : ", sparse");
}

// What the current core's speed-up against `core` was, family by family:
// the calls, the least and the median, and how many are below 1.
void familySummary(const std::vector<std::string>& family,
                   const std::vector<double>& ratio, const char* against) {
  std::vector<std::string> names;
  for (const std::string& f : family) {
    if (std::find(names.begin(), names.end(), f) == names.end()) {
      names.push_back(f);
    }
  }
  std::sort(names.begin(), names.end());
  std::printf("\nby family, against %s:\n", against);
  std::printf("%-34s %6s %8s %8s %8s\n", "family", "calls", "least", "median",
              "below 1");
  for (const std::string& name : names) {
    std::vector<double> r;
    for (std::size_t i = 0; i < family.size(); ++i) {
      if (family[i] == name) r.push_back(ratio[i]);
    }
    const auto below =
        std::count_if(r.begin(), r.end(), [](double x) { return x < 1.0; });
    std::printf("%-34s %6zu %8.3f %8.3f %8td\n", name.c_str(), r.size(),
                quantile(r, 0), quantile(r, 0.5), below);
  }
}

// One line per drawn call: its kind of graph, n, k, form and incumbent, each
// core's time in seconds (the deadline where stopped) and whether it was
// stopped, and the current core's counters.
// `unit`: s, or instructions.
void writeCsvHeader(std::FILE* csv, const char* unit) {
  std::fprintf(csv,
               "kind,n,k,full,greedy,current_%s,landed_%s,v020_%s,"
               "current_stopped,landed_stopped,v020_stopped,runs,skipped,"
               "test_work\n",
               unit, unit, unit);
}

void writeCsvRow(std::FILE* csv, const Call& call, const Timing& t) {
  const Instance& g = call.instance;
  std::fprintf(
      csv, "%s,%d,%d,%d,%d,%.9g,%.9g,%.9g,%d,%d,%d,%lld,%lld,%lld\n",
      kindOf(call).c_str(), g.n, g.k, call.fullMatrix ? 1 : 0, g.greedy ? 1 : 0,
      t.seconds[kCurrent], available(kLanded) ? t.seconds[kLanded] : 0.0,
      available(kV020) ? t.seconds[kV020] : 0.0, t.stopped[kCurrent] ? 1 : 0,
      t.stopped[kLanded] ? 1 : 0, t.stopped[kV020] ? 1 : 0,
      static_cast<long long>(t.counters.runs),
      static_cast<long long>(t.counters.subtreesSkipped),
      static_cast<long long>(t.counters.testWork));
}

// How the drawn calls are measured: timed; their instructions counted,
// under callgrind; or those counts read back from callgrind's files.
struct Measure {
  enum Kind { kTimed, kCounting, kReading } kind = kTimed;
  std::string timings;  // kCounting: the timed run's CSV
  double below = 0.02;  // kCounting: the longest call counted, in seconds
  std::string prefix;   // kReading: callgrind's files are PREFIX.N
};

// The drawn calls whose every core finished within `below` seconds in
// the timed run's CSV, by their place in the draws.
std::vector<bool> shortCalls(const std::string& path, double below) {
  std::ifstream in(path);
  std::vector<bool> countable;
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, ',')) cells.push_back(cell);
    bool fits = cells.size() >= 11;
    for (std::size_t c = 5; fits && c < 8; ++c) {
      fits = std::atof(cells[c].c_str()) <= below &&
             std::atoi(cells[c + 3].c_str()) == 0;
    }
    countable.push_back(fits);
  }
  return countable;
}

// Each core's instructions in one call, after one call of each left
// uncounted (its first allocations): one callgrind file per core, named
// by the call's place and the core.
void countInstructions(const Call& call, int place) {
#ifdef ZENTROVA_BENCH_CALLGRIND
  Deadline never{Clock::now() + std::chrono::hours(24 * 365)};
  for (const bool counted : {false, true}) {
    for (int core = 0; core < kCores; ++core) {
      if (!available(core)) continue;
      auto members = call.instance.members;
      double value = call.instance.value;
      if (counted) {
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
      }
      callCore(core, call, members, value, never);
      if (counted) {
        CALLGRIND_TOGGLE_COLLECT;
        char name[48];
        std::snprintf(name, sizeof name, "drawn_%d_core_%d", place, core);
        CALLGRIND_DUMP_STATS_AT(name);
      }
    }
  }
#else
  (void)call;
  (void)place;
#endif
}

// The counts of callgrind's files PREFIX.N: by the call's place, each
// core's instructions (0 where there is none).
std::map<int, std::vector<double>> readInstructions(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::map<int, std::vector<double>> counts;
  const fs::path base(prefix);
  const fs::path dir = base.has_parent_path() ? base.parent_path() : ".";
  const std::string stem = base.filename().string() + ".";
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind(stem, 0) != 0) continue;
    std::ifstream in(entry.path());
    std::string line;
    int place = -1;
    int core = -1;
    double total = -1;
    while (std::getline(in, line)) {
      const std::size_t at = line.find("Client Request: drawn_");
      if (at != std::string::npos) {
        std::sscanf(line.c_str() + at, "Client Request: drawn_%d_core_%d",
                    &place, &core);
      } else if (line.rfind("summary: ", 0) == 0) {
        total = std::atof(line.c_str() + 9);
      }
    }
    if (place < 0 || core < 0 || core >= kCores || total < 0) continue;
    auto& row = counts[place];
    row.resize(kCores, 0.0);
    row[core] = total;
  }
  return counts;
}

void drawnRows(int count, uint32_t seed, double limit, bool list,
               std::FILE* csv, const Measure& how) {
  std::mt19937 random(seed);
  std::vector<double> ratios[kCores];
  std::vector<std::string> families[kCores];
  int stopped[kCores] = {0, 0, 0};
  const bool counting = how.kind == Measure::kCounting;
  const bool reading = how.kind == Measure::kReading;
  const std::vector<bool> countable =
      counting ? shortCalls(how.timings, how.below) : std::vector<bool>();
  const auto counts = reading ? readInstructions(how.prefix)
                              : std::map<int, std::vector<double>>();
  if (list) printHeader();
  if (csv != nullptr) writeCsvHeader(csv, reading ? "instructions" : "s");
  int measured = 0;
  for (int i = 0; i < count; ++i) {
    const Call call = drawCall(random);
    if (counting) {
      if (static_cast<std::size_t>(i) < countable.size() && countable[i]) {
        countInstructions(call, i);
      }
      continue;
    }
    Timing t;
    if (reading) {
      const auto found = counts.find(i);
      if (found == counts.end()) continue;
      for (int core = 0; core < kCores; ++core) {
        t.seconds[core] = found->second[core];
      }
      t.counters = countersOf(call, limit);
    } else {
      t = measure(call, limit);
    }
    ++measured;
    for (int core = 0; core < kCores; ++core) {
      stopped[core] += t.stopped[core];
      if (core != kCurrent && available(core) &&
          !(t.stopped[core] && t.stopped[kCurrent])) {
        ratios[core].push_back(speedUp(t, core));
        families[core].push_back(familyOf(call));
      }
    }
    if (list && !reading) printRow(describe(call.instance, call.fullMatrix), t);
    if (csv != nullptr) writeCsvRow(csv, call, t);
  }
  if (counting) return;
  if (reading) {
    std::printf("\n%d of %d calls drawn (seed %u) counted in instructions\n",
                measured, count, seed);
    std::printf(
        "fewer instructions in the current core (other's count / current "
        "count):\n");
  } else {
    std::printf(
        "\n%d calls drawn (seed %u); stopped at %.3g s: current %d, "
        "landed %d, 0.2.0 %d\n",
        count, seed, limit, stopped[kCurrent], stopped[kLanded],
        stopped[kV020]);
    std::printf(
        "speed-up of the current core (other's time / current time):\n");
  }
  std::printf("%-10s %8s %8s %8s %8s %8s %8s %8s\n", "against", "least",
              "5th pc", "median", "95th pc", "most", "geo mean", "calls");
  for (const int core : {kLanded, kV020}) {
    if (!available(core)) continue;
    const auto& r = ratios[core];
    std::printf("%-10s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8zu\n",
                kCoreNames[core], quantile(r, 0), quantile(r, 0.05),
                quantile(r, 0.5), quantile(r, 0.95), quantile(r, 1),
                geometricMean(r), r.size());
  }
  for (const int core : {kV020, kLanded}) {
    if (available(core)) {
      familySummary(families[core], ratios[core], kCoreNames[core]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double limit = 2;
  std::string networks = "build-bench/networks";
  int draws = 300;
  uint32_t seed = 2027;
  bool onlyDraws = false;
  bool list = false;
  std::string csvPath;
  Measure how;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strncmp(a, "--deadline=", 11) == 0) {
      limit = std::atof(a + 11);
    } else if (std::strncmp(a, "--networks=", 11) == 0) {
      networks = a + 11;
    } else if (std::strncmp(a, "--draws=", 8) == 0) {
      draws = std::atoi(a + 8);
    } else if (std::strncmp(a, "--seed=", 7) == 0) {
      seed = static_cast<uint32_t>(std::strtoul(a + 7, nullptr, 10));
    } else if (std::strncmp(a, "--only=", 7) == 0) {
      only = a + 7;
    } else if (std::strcmp(a, "--only-draws") == 0) {
      onlyDraws = true;
    } else if (std::strcmp(a, "--list-draws") == 0) {
      list = true;
    } else if (std::strncmp(a, "--csv=", 6) == 0) {
      csvPath = a + 6;
    } else if (std::strncmp(a, "--count-instructions=", 21) == 0) {
      how.kind = Measure::kCounting;
      how.timings = a + 21;
    } else if (std::strncmp(a, "--instructions-below=", 21) == 0) {
      how.below = std::atof(a + 21);
    } else if (std::strncmp(a, "--read-instructions=", 20) == 0) {
      how.kind = Measure::kReading;
      how.prefix = a + 20;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a);
      return 2;
    }
  }
  if (how.kind == Measure::kCounting) {
#ifdef ZENTROVA_BENCH_CALLGRIND
    if (RUNNING_ON_VALGRIND == 0) {
      std::fprintf(stderr,
                   "--count-instructions: run under valgrind --tool=callgrind "
                   "--collect-atstart=no\n");
      return 2;
    }
#else
    std::fprintf(stderr,
                 "--count-instructions: built without valgrind's headers\n");
    return 2;
#endif
    onlyDraws = true;
  }
  if (how.kind == Measure::kReading) onlyDraws = true;
  if (!onlyDraws) besideRows(networks, limit);
  std::FILE* csv = nullptr;
  if (!csvPath.empty()) {
    csv = std::fopen(csvPath.c_str(), "w");
    if (csv == nullptr) {
      std::fprintf(stderr, "cannot write %s\n", csvPath.c_str());
      return 2;
    }
  }
  if (draws > 0) drawnRows(draws, seed, limit, list, csv, how);
  if (csv != nullptr) std::fclose(csv);
  return 0;
}
