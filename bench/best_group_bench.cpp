// findBestGroup beside the walk route that zentrova_best took before (the
// ball around the seed renumbered by value, a greedy incumbent and the best
// group the walk skips, then one walk), call by call: random geometric,
// power law with hubs, directed, rings of cliques and word-ladder-like
// graphs (and the gene network, the word ladder, the thesaurus, the city
// distances, the drug users and the internet routes when fetched), hub, median
// and random seeds, normal, score and degree values, k = 3 to 20; then --draws
// calls drawn at random (any network, a random seed with out-arcs, any values,
// k from 3 to 12). Either search is stopped at the deadline. Then every node of
// a random geometric graph as the seed, on 1 thread and on all.
//   zentrova_best_group_bench [--deadline=SECONDS] [--networks=DIR]
//                             [--markdown=FILE] [--csv=FILE] [--repeat=N]
//                             [--walk=0] [--only=NAME] [--draws=N]
//                             [--seeds=KIND] [--values=KIND] [--k=K]
//   zentrova_best_group_bench --networks=DIR --arcs=OUT
// --repeat: findBestGroup's time is the least of N runs; --walk=0 leaves
// the walk route out; --only: the networks whose name holds NAME; --seeds
// (hub, median, random), --values (normal, scores, degree) and --k: only
// the calls of that kind, to time or profile one call; --arcs:
// writes the arcs of each network read from DIR into OUT (writeArcs) and
// measures nothing.
// The CSV has a row per call: network, seed, values, k, ball, and the two
// times in ms (-1 when stopped, or when left out), drawn by best_chart.m.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_call.hpp"
#include "drawn_families.hpp"
#include "hub_families.hpp"
#include "search.hpp"

namespace {

using bench::Deadline;
using bench::Network;
using Clock = std::chrono::steady_clock;

// Out-lists of a network, ascending.
struct Lists {
  explicit Lists(const Network& g) : out(static_cast<std::size_t>(g.n)) {
    for (const auto& a : g.arcs) out[a.first].push_back(a.second);
  }
  std::vector<std::vector<int32_t>> out;
};

// The network as a sparse logical matrix (arc m -> v at row v, column m).
struct Sparse {
  explicit Sparse(const std::vector<std::vector<int32_t>>& out) {
    starts.push_back(0);
    for (const auto& list : out) {
      for (const int32_t v : list) rows.push_back(static_cast<std::size_t>(v));
      starts.push_back(rows.size());
    }
    ones.assign(rows.size(), 1);
  }
  zentrova::Adjacency adjacency() const {
    return zentrova::Adjacency::sparseLogicals(starts.size() - 1, starts.data(),
                                               rows.data(), ones.data());
  }
  std::vector<std::size_t> starts, rows;
  std::vector<std::uint8_t> ones;
};

// The nodes within `hops` arcs of the seed.
std::vector<int32_t> ball(const Lists& g, int32_t seed, int32_t hops) {
  std::vector<int32_t> depth(g.out.size(), -1), nodes{seed};
  depth[seed] = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (depth[nodes[i]] == hops) continue;
    for (const int32_t w : g.out[nodes[i]]) {
      if (depth[w] < 0) {
        depth[w] = depth[nodes[i]] + 1;
        nodes.push_back(w);
      }
    }
  }
  return nodes;
}

// Whether members[0] reaches all members, local out-lists.
bool connected(const std::vector<std::vector<int32_t>>& out,
               const std::vector<int32_t>& members) {
  std::vector<int32_t> queue{members[0]};
  std::vector<char> in(out.size(), 0);
  for (const int32_t v : members) in[v] = 1;
  in[members[0]] = 2;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (const int32_t w : out[queue[i]]) {
      if (in[w] == 1) {
        in[w] = 2;
        queue.push_back(w);
      }
    }
  }
  return queue.size() == members.size();
}

// zentrova_best's route before it had a search of its own.
double walkRoute(const Lists& g, const std::vector<double>& values,
                 int32_t seed, int32_t k, const zentrova::StopCheck* stop) {
  std::vector<int32_t> order = ball(g, seed, k - 1);
  const auto m = static_cast<int32_t>(order.size());
  if (m < k) return -HUGE_VAL;
  std::sort(order.begin() + 1, order.end(), [&](int32_t a, int32_t b) {
    return values[a] > values[b] || (values[a] == values[b] && a < b);
  });
  std::vector<int32_t> local(g.out.size(), -1);
  for (int32_t i = 0; i < m; ++i) local[order[i]] = i;
  std::vector<std::vector<int32_t>> out(static_cast<std::size_t>(m));
  std::vector<double> localValues(static_cast<std::size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    localValues[i] = values[order[i]];
    for (const int32_t w : g.out[order[i]]) {
      if (local[w] >= 0) out[i].push_back(local[w]);
    }
    std::sort(out[i].begin(), out[i].end());
  }
  std::vector<int32_t> found(static_cast<std::size_t>(k));
  for (int32_t i = 0; i < k; ++i) found[i] = i;
  if (m > k && k >= 3) {
    // Greedy: each time the lowest-numbered node an arc leads to.
    std::vector<int32_t> greedy{0};
    std::vector<char> taken(static_cast<std::size_t>(m), 0);
    taken[0] = 1;
    while (static_cast<int32_t>(greedy.size()) < k) {
      int32_t next = m;
      for (const int32_t v : greedy) {
        for (const int32_t w : out[v]) {
          if (!taken[w]) next = std::min(next, w);
        }
      }
      taken[next] = 1;
      greedy.push_back(next);
    }
    std::sort(greedy.begin(), greedy.end());
    auto walkSum = [&](const std::vector<int32_t>& members) {
      double sum = 0.0;
      for (const int32_t v : members) sum += localValues[v];
      return sum;
    };
    for (int32_t x = k - 1; x < m; ++x) {
      std::vector<int32_t> head(found.begin(), found.end() - 1);
      head.push_back(x);
      if (connected(out, head)) {
        if (walkSum(head) > walkSum(greedy)) greedy = head;
        break;
      }
    }
    found = greedy;
    double value = walkSum(found);
    const Sparse matrix(out);
    zentrova::searchConnectedSubset(m, matrix.adjacency(), localValues.data(),
                                    k, found.data(), &value, stop);
  } else if (k == 2 && m > k) {
    found = {0, 1};
  }
  std::vector<int32_t> members;
  for (const int32_t i : found) members.push_back(order[i]);
  std::sort(members.begin(), members.end());
  double sum = 0.0;
  for (const int32_t v : members) sum += values[v];
  return sum;
}

Network randomGeometric(int32_t n, double degree, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit;
  std::vector<double> x(n), y(n);
  for (int32_t i = 0; i < n; ++i) {
    x[i] = unit(random);
    y[i] = unit(random);
  }
  const double radius = std::sqrt(degree / (3.141592653589793 * n));
  Network g{"random geometric", n, {}, {}};
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (std::hypot(x[i] - x[j], y[i] - y[j]) < radius) g.edge(i, j);
    }
  }
  return g.finish();
}

Network directedRandom(int32_t n, double degree, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int32_t> node(0, n - 1);
  Network g{"directed random", n, {}, {}};
  for (int64_t a = 0; a < static_cast<int64_t>(degree * n); ++a) {
    g.arcs.emplace_back(node(random), node(random));
  }
  return g.finish();
}

Network ringOfCliques(int32_t cliques, int32_t size) {
  Network g{"ring of cliques", cliques * size, {}, {}};
  for (int32_t c = 0; c < cliques; ++c) {
    for (int32_t a = 0; a < size; ++a) {
      for (int32_t b = a + 1; b < size; ++b) g.edge(c * size + a, c * size + b);
    }
    g.edge(c * size + size - 1, ((c + 1) % cliques) * size);
  }
  return g.finish();
}

enum class Values { Normal, Scores, Degree };
const char* valuesName(Values v) {
  return v == Values::Normal   ? "normal"
         : v == Values::Scores ? "scores"
                               : "degree";
}

std::vector<double> makeValues(const Network& g, Values kind, uint32_t seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> unit;
  const auto degree = g.outDegrees();
  std::vector<double> values(static_cast<std::size_t>(g.n));
  for (int32_t v = 0; v < g.n; ++v) {
    values[v] = kind == Values::Normal   ? normal(random)
                : kind == Values::Scores ? std::round(unit(random) * 1000) / 8
                                         : degree[v];
  }
  return values;
}

// The arcs of g into DIR/NAME.arcs (spaces in the name as '_'): a line
// "n arcs", then one "tail head" line per arc, nodes numbered from 1, for
// milp_bench.m.
bool writeArcs(const Network& g, const std::string& dir) {
  std::string file = g.name;
  std::replace(file.begin(), file.end(), ' ', '_');
  file = dir + "/" + file + ".arcs";
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
  }
  std::fprintf(out, "%d %zu\n", g.n, g.arcs.size());
  for (const auto& a : g.arcs)
    std::fprintf(out, "%d %d\n", a.first + 1, a.second + 1);
  std::fclose(out);
  std::printf("%s: %d nodes, %zu arcs\n", file.c_str(), g.n, g.arcs.size());
  return true;
}

// Seconds of fn, or -1 when the deadline stopped it.
template <class Fn>
double timed(double deadlineSeconds, Fn&& fn) {
  Deadline deadline;
  const auto start = Clock::now();
  deadline.end = start + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(deadlineSeconds));
  const zentrova::StopCheck stop{Deadline::passed, &deadline};
  try {
    fn(&stop);
  } catch (const zentrova::SearchStopped&) {
    return -1.0;
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string argument(int argc, char** argv, const std::string& name,
                     const std::string& otherwise) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind(name + "=", 0) == 0) return a.substr(name.size() + 1);
  }
  return otherwise;
}

// One call's figures: findBestGroup's time (least of the repetitions) and
// the walk route's, in seconds, -1 when stopped or left out.
struct Call {
  double fresh = -1.0;
  double walk = -1.0;
  double value = 0.0;
  double walkValue = 0.0;
};

struct Options {
  double deadline = 2.0;
  int repeat = 1;
  bool walk = true;
};

Call measure(const Network& g, const Lists& lists, const Sparse& matrix,
             const std::vector<double>& values, int32_t seed, int32_t k,
             const Options& options) {
  Call call;
  std::vector<int32_t> members(static_cast<std::size_t>(k));
  for (int rep = 0; rep < options.repeat; ++rep) {
    const double t = timed(options.deadline, [&](const zentrova::StopCheck* s) {
      zentrova::findBestGroup(g.n, matrix.adjacency(), values.data(), k, seed,
                              members.data(), &call.value, s);
    });
    if (t < 0) {
      call.fresh = -1.0;
      break;
    }
    call.fresh = rep == 0 ? t : std::min(call.fresh, t);
  }
  if (options.walk) {
    call.walk = timed(options.deadline, [&](const zentrova::StopCheck* s) {
      call.walkValue = walkRoute(lists, values, seed, k, s);
    });
  }
  return call;
}

// What the rows add up to.
struct Summary {
  std::vector<double> ratios;
  double worstNew = 0.0;
  int stoppedNew = 0, stoppedWalk = 0, differ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  options.deadline = std::stod(argument(argc, argv, "--deadline", "2"));
  options.repeat =
      std::max(1, std::stoi(argument(argc, argv, "--repeat", "1")));
  options.walk = argument(argc, argv, "--walk", "1") != "0";
  const std::string only = argument(argc, argv, "--only", "");
  const int draws = std::stoi(argument(argc, argv, "--draws", "0"));
  const std::string onlySeeds = argument(argc, argv, "--seeds", "");
  const std::string onlyValues = argument(argc, argv, "--values", "");
  const int onlyK = std::stoi(argument(argc, argv, "--k", "0"));
  auto chosen = [&](const char* seedKind, Values kind, int32_t k) {
    return (onlySeeds.empty() || onlySeeds == seedKind) &&
           (onlyValues.empty() || onlyValues == valuesName(kind)) &&
           (onlyK == 0 || onlyK == k);
  };
  const double deadline = options.deadline;
  const std::string networks = argument(argc, argv, "--networks", "");
  const std::string markdown = argument(argc, argv, "--markdown", "");
  const std::string csvName = argument(argc, argv, "--csv", "");
  const std::string arcsDir = argument(argc, argv, "--arcs", "");
  std::FILE* csv = csvName.empty() ? nullptr : std::fopen(csvName.c_str(), "w");
  if (csv != nullptr)
    std::fprintf(csv, "network,seed,values,k,ball,new_ms,walk_ms\n");
  std::vector<std::function<Network()>> makers = {
      [] { return randomGeometric(3000, 8, 11); },
      [] { return bench::chungLu("power law", 3000, 6, 2.2, 3, 21); },
      [] {
        return bench::chungLu("directed power law", 1000, 5, 2.3, 2, 24, true);
      },
      [] { return directedRandom(2000, 4, 13); },
      [] { return ringOfCliques(100, 10); },
      [] {
        return bench::hamming("Hamming 26^4", 5000, 4,
                              {12, 9, 8, 8, 7, 7, 6, 6, 4, 4, 3, 3, 3,
                               2,  2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
                              25);
      }};
  const std::size_t fetchedFrom = makers.size();
  // A network fetched into `networks`, when its file is there.
  auto addFetched = [&](const char* file,
                        std::function<Network(const std::string&)> read) {
    const std::string path = networks + "/" + file;
    if (!networks.empty() && std::ifstream(path).good()) {
      makers.push_back([path, read] { return read(path); });
    }
  };
  addFetched("WormNet.v3.benchmark.txt", [](const std::string& path) {
    return bench::readEdgeList("gene network", path);
  });
  addFetched("words_dat.txt", bench::readWordLadder);
  addFetched("roget_dat.txt", bench::readThesaurus);
  // 128 cities, 1,044 arcs (2 cities with none under 300 miles).
  addFetched("knuth_miles.txt", [](const std::string& path) {
    return bench::readCityDistances(path, 300);
  });
  // 212 nodes, 568 arcs once symmetric (the file's 337 arcs, some both ways).
  addFetched("hartford_drug.edgelist", [](const std::string& path) {
    return bench::readEdgeList("drug users", path);
  });
  // 1,358 nodes, 2,726 arcs (1,363 routes).
  addFetched("lanl_routes.edgelist", [](const std::string& path) {
    return bench::readEdgeList("internet routes", path);
  });
  if (!arcsDir.empty()) {
    for (std::size_t i = fetchedFrom; i < makers.size(); ++i) {
      if (!writeArcs(makers[i](), arcsDir)) return 1;
    }
    return 0;
  }
  std::FILE* table =
      markdown.empty() ? nullptr : std::fopen(markdown.c_str(), "w");
  auto row = [&](const char* format, auto... args) {
    std::printf(format, args...);
    std::fflush(stdout);
    if (table != nullptr) std::fprintf(table, format, args...);
  };
  row("| network | seed | values | k | ball | new ms | walk route ms | "
      "walk/new | same value |\n");
  row("|---|---|---|---|---|---|---|---|---|\n");
  Summary summary;
  auto report = [&](const Network& g, const Lists& lists, const char* seedKind,
                    int32_t seed, Values kind, int32_t k, const Call& call) {
    const auto ballSize = ball(lists, seed, k - 1).size();
    summary.stoppedNew += call.fresh < 0;
    summary.stoppedWalk += options.walk && call.walk < 0;
    const bool both = call.fresh >= 0 && call.walk >= 0;
    const bool same = !both || call.value == call.walkValue ||
                      std::fabs(call.value - call.walkValue) <=
                          1e-9 * (1 + std::fabs(call.value));
    summary.differ += !same;
    if (call.fresh >= 0) {
      summary.worstNew = std::max(summary.worstNew, call.fresh);
    }
    const double ratio =
        call.fresh > 0 && call.walk >= 0 ? call.walk / call.fresh : NAN;
    if (both) summary.ratios.push_back(ratio);
    char freshText[32], walkText[32];
    std::snprintf(freshText, sizeof freshText,
                  call.fresh < 0 ? "> %.0f" : "%.3f",
                  call.fresh < 0 ? deadline * 1e3 : call.fresh * 1e3);
    std::snprintf(walkText, sizeof walkText,
                  !options.walk   ? "-"
                  : call.walk < 0 ? "> %.0f"
                                  : "%.3f",
                  call.walk < 0 ? deadline * 1e3 : call.walk * 1e3);
    row("| %s | %s | %s | %d | %zu | %s | %s | %.1f | %s |\n", g.name.c_str(),
        seedKind, valuesName(kind), k, ballSize, freshText, walkText, ratio,
        both ? (same ? "yes" : "NO") : "-");
    if (csv != nullptr) {
      std::fprintf(csv, "%s,%s,%s,%d,%zu,%.6f,%.6f\n", g.name.c_str(), seedKind,
                   valuesName(kind), k, ballSize,
                   call.fresh < 0 ? -1.0 : call.fresh * 1e3,
                   call.walk < 0 ? -1.0 : call.walk * 1e3);
    }
  };
  std::vector<Network> drawable;
  for (const auto& make : makers) {
    const Network g = make();
    if (g.n == 0 || g.name.find(only) == std::string::npos) continue;
    const Lists lists(g);
    const Sparse matrix(lists.out);
    std::mt19937 random(7);
    for (const auto seedKind : {bench::SeedKind::Hub, bench::SeedKind::Median,
                                bench::SeedKind::Random}) {
      const int32_t seed = bench::pickSeed(g.outDegrees(), seedKind, random);
      for (const Values kind :
           {Values::Normal, Values::Scores, Values::Degree}) {
        const std::vector<double> values = makeValues(g, kind, 5);
        for (const int32_t k : {3, 5, 8, 10, 12, 15, 20}) {
          if (!chosen(bench::seedName(seedKind), kind, k)) continue;
          report(g, lists, bench::seedName(seedKind), seed, kind, k,
                 measure(g, lists, matrix, values, seed, k, options));
        }
      }
    }
    if (draws > 0) drawable.push_back(g);
  }
  // Calls drawn at random: a network, a seed with out-arcs, the values and
  // k from 3 to 12, each draw from its own generator.
  std::mt19937 drawing(2029);
  for (int d = 0; d < draws && !drawable.empty(); ++d) {
    const Network& g = drawable[drawing() % drawable.size()];
    const Lists lists(g);
    const Sparse matrix(lists.out);
    const int32_t seed =
        bench::pickSeed(g.outDegrees(), bench::SeedKind::Random, drawing);
    const auto kind = static_cast<Values>(drawing() % 3);
    const auto k = static_cast<int32_t>(3 + drawing() % 10);
    const std::vector<double> values = makeValues(g, kind, drawing());
    char name[32];
    std::snprintf(name, sizeof name, "drawn %d (node %d)", d, seed);
    report(g, lists, name, seed, kind, k,
           measure(g, lists, matrix, values, seed, k, options));
  }
  std::vector<double>& ratios = summary.ratios;
  std::sort(ratios.begin(), ratios.end());
  if (!ratios.empty()) {
    row("\nwalk route / new, over %zu calls both finished: worst %.2f, median "
        "%.1f; ",
        ratios.size(), ratios.front(), ratios[ratios.size() / 2]);
  }
  row("slowest new call %.3f s; stopped at %.0f s: new %d, walk route %d; "
      "values differing: %d\n",
      summary.worstNew, deadline, summary.stoppedNew, summary.stoppedWalk,
      summary.differ);
  if (!only.empty() || !onlySeeds.empty() || !onlyValues.empty() ||
      onlyK != 0) {  // the every-seed rows only with every network
    if (table != nullptr) std::fclose(table);
    if (csv != nullptr) std::fclose(csv);
    return summary.differ == 0 ? 0 : 1;
  }

  // Every node as the seed, k = 6, on 1 thread and on all.
  const Network g = randomGeometric(3000, 8, 11);
  const Sparse matrix(Lists(g).out);
  const std::vector<double> values = makeValues(g, Values::Scores, 5);
  std::vector<int32_t> seeds(static_cast<std::size_t>(g.n));
  for (int32_t i = 0; i < g.n; ++i) seeds[i] = i;
  const int32_t cores =
      static_cast<int32_t>(std::thread::hardware_concurrency());
  for (const int32_t k : {3, 6, 8}) {
    std::vector<int32_t> one(seeds.size() * k), many(seeds.size() * k);
    std::vector<double> oneValues(seeds.size()), manyValues(seeds.size());
    const double single = timed(1e9, [&](const zentrova::StopCheck*) {
      zentrova::findBestGroups(g.n, matrix.adjacency(), values.data(), k,
                               seeds.data(), g.n, 1, one.data(),
                               oneValues.data());
    });
    const double all = timed(1e9, [&](const zentrova::StopCheck*) {
      zentrova::findBestGroups(g.n, matrix.adjacency(), values.data(), k,
                               seeds.data(), g.n, cores, many.data(),
                               manyValues.data());
    });
    row("every seed of random geometric n = %d, k = %d: 1 thread %.3f s, %d "
        "threads %.3f s, same answers: %s\n",
        g.n, k, single, cores, all,
        one == many && oneValues == manyValues ? "yes" : "NO");
  }
  if (table != nullptr) std::fclose(table);
  if (csv != nullptr) std::fclose(csv);
  return summary.differ == 0 ? 0 : 1;
}
