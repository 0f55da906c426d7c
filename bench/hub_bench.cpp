// Networks with hubs, called as a caller would (hub_families.hpp): the
// skipping walk, the run-by-run walk and the skipping walk of release 0.2.0
// on the same inputs, one table row per call with the time per call, every
// work counter and the ratios; for full matrices with k = n-1 the literal
// walk too. A call that would run long is stopped at a deadline and shown
// as "> D s", its counters as they stood. Every form that finishes must
// give the same members and value, or the program fails.
//
//   zentrova_hub_bench [--deadline=SECONDS] [--networks=DIR]
//                      [--markdown=FILE] [--csv=FILE] [--setup-case=FILE]
//                      [--only=TEXT]
//
// --networks: where bench/fetch_networks.sh put WormNet.v3.benchmark.txt
// (its rows are left out without it); --markdown: the table in Markdown;
// --csv: every row and form for bench/hub_chart.m; --setup-case: the setup
// case written out for bench/hub_host_bench.m; --only: just the rows of
// the networks whose name contains TEXT.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_call.hpp"
#include "hub_families.hpp"
#include "literal_search.hpp"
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
using Count = v020::Count;
using Clock = std::chrono::steady_clock;

// Every counter of the current core's walk, by name: the one place that
// knows WalkCounters' fields.
std::vector<Count> countsOf(const zentrova::detail::WalkCounters& c) {
  static_assert(sizeof(c) == 6 * sizeof(int64_t),
                "WalkCounters has a new field: list it here");
  return {{"runs", c.runs},
          {"subtreesSkipped", c.subtreesSkipped},
          {"boundSkips", c.boundSkips},
          {"grownSkips", c.grownSkips},
          {"testWork", c.testWork},
          {"runsPassed", c.runsPassed}};
}

std::string shortName(const std::string& counter) {
  static const std::map<std::string, std::string> names = {
      {"runs", "runs"},           {"subtreesSkipped", "subtrees"},
      {"boundSkips", "by bound"}, {"grownSkips", "by growth"},
      {"testWork", "test work"},  {"runsPassed", "passed"}};
  const auto found = names.find(counter);
  return found == names.end() ? counter : found->second;
}

enum class Form { Skipping, RunByRun, V020, Literal };
constexpr Form kForms[] = {Form::Skipping, Form::RunByRun, Form::V020,
                           Form::Literal};

const char* formName(Form f) {
  switch (f) {
    case Form::Skipping:
      return "skipping";
    case Form::RunByRun:
      return "run by run";
    case Form::V020:
      return "0.2.0";
    case Form::Literal:
      break;
  }
  return "literal";
}

struct Outcome {
  bool ran = false;
  bool stopped = false;
  double seconds = 0;  // per call: the median of the repetitions
  std::vector<Count> counts;
  std::vector<int32_t> members;
  double value = 0;
};

// One call of a form; false when the deadline stopped it.
bool callForm(Form form, const Call& call, std::vector<int32_t>& members,
              double& value, Deadline& deadline, std::vector<Count>* counts) {
  const Instance& g = call.instance;
  if (form == Form::Literal) {
    literal::searchConnectedSubset(g.n, call.full.data(), g.values.data(), g.k,
                                   members.data(), &value);
    return true;
  }
  if (form == Form::V020) {
    return v020::search(g.n, call.matrix(), g.values.data(), g.k,
                        members.data(), &value, Deadline::passed, &deadline,
                        true, counts);
  }
  const zentrova::StopCheck stop{Deadline::passed, &deadline};
  zentrova::detail::WalkCounters counters;
  bool finished = true;
  try {
    zentrova::detail::searchInForm(g.n, call.adjacency(), g.values.data(), g.k,
                                   members.data(), &value, &stop,
                                   form == Form::Skipping
                                       ? zentrova::detail::WalkForm::Skipping
                                       : zentrova::detail::WalkForm::RunByRun,
                                   &counters);
  } catch (const zentrova::SearchStopped&) {
    finished = false;
  }
  if (counts != nullptr) *counts = countsOf(counters);
  return finished;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size();
  return m % 2 ? v[m / 2] : (v[m / 2 - 1] + v[m / 2]) / 2;
}

// The calls of one form on one input: the first gives the outputs and the
// counters; short calls are repeated (at least five times and for a
// quarter second), calls of up to a few seconds three times, and the
// median kept.
class Sampler {
 public:
  Sampler(Form form, const Call& call, double limit)
      : form_(form), call_(call), limit_(limit) {
    outcome_.ran = true;
    outcome_.stopped = !callOnce(&outcome_.counts);
  }

  bool wantsMore() const {
    if (outcome_.stopped) return false;
    const double total = std::accumulate(seconds_.begin(), seconds_.end(), 0.0);
    const std::size_t done = seconds_.size();
    return seconds_.front() < 0.25 ? done < 2000 && (total < 0.25 || done < 5)
                                   : seconds_.front() < 3 && done < 3;
  }
  void sample() { callOnce(nullptr); }

  Outcome outcome() const {
    Outcome o = outcome_;
    o.seconds = o.stopped ? seconds_.front() : median(seconds_);
    return o;
  }

 private:
  bool callOnce(std::vector<Count>* counts) {
    auto members = call_.instance.members;
    double value = call_.instance.value;
    Deadline deadline;
    const auto start = Clock::now();
    deadline.end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(limit_));
    const bool finished =
        callForm(form_, call_, members, value, deadline, counts);
    seconds_.push_back(
        std::chrono::duration<double>(Clock::now() - start).count());
    if (counts != nullptr) {
      outcome_.members = members;
      outcome_.value = value;
    }
    return finished;
  }

  Form form_;
  const Call& call_;
  double limit_;
  Outcome outcome_;
  std::vector<double> seconds_;
};

// Every form on one input, their repetitions taken in turns so that a
// busy moment of the machine falls on all of them alike.
std::map<Form, Outcome> measure(const std::vector<Form>& forms,
                                const Call& call, double limit) {
  std::vector<Sampler> samplers;
  samplers.reserve(forms.size());
  for (Form f : forms) samplers.emplace_back(f, call, limit);
  for (bool more = true; more;) {
    more = false;
    for (Sampler& s : samplers) {
      if (s.wantsMore()) {
        s.sample();
        more = true;
      }
    }
  }
  std::map<Form, Outcome> outcomes;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    outcomes[forms[i]] = samplers[i].outcome();
  }
  return outcomes;
}

// One row of the benchmark: a network numbered for a call.
struct Case {
  std::string network;
  SeedKind seed;
  ValueKind values;
  int32_t k;
  bool fullMatrix = false;  // with the literal walk beside
  bool setup = false;       // the setup case the host benchmark reads
};

// The networks, made on first use. Mean degrees and exponents follow the
// networks of the issue: internet routes (sparse, a huge hub), a gene
// network (dense, milder hubs), a thesaurus (directed), a word ladder.
std::map<std::string, std::function<Network()>> networkMakers(
    const std::string& networksDir) {
  using namespace bench;
  return {
      {"power law", [] { return chungLu("power law", 3000, 6, 2.2, 3, 21); }},
      {"dense power law",
       [] { return chungLu("dense power law", 2500, 40, 3.0, 30, 22); }},
      {"directed power law",
       [] { return chungLu("directed power law", 1000, 5, 2.3, 2, 24, true); }},
      {"Hamming 5^5",
       [] {
         return hamming("Hamming 5^5", 2500, 5, {5, 4, 3, 2, 1}, 25);
       }},
      {"Hamming 26^4",
       [] {
         // Letters weighted roughly as in English text.
         return hamming("Hamming 26^4", 5000, 4,
                        {12, 9, 8, 8, 7, 7, 6, 6, 4, 4, 3, 3, 3,
                         2,  2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
                        25);
       }},
      {"gene network",
       [networksDir] {
         return readEdgeList("gene network",
                             networksDir + "/WormNet.v3.benchmark.txt");
       }},
      {"pref. attachment 10^4",
       [] { return preferentialAttachment("pref. attachment", 10000, 2, 31); }},
      {"random 10^4",
       [] { return randomEdges("random (degree 8)", 10000, 8, 27); }},
      {"star 10^4",
       [] { return starWithHubAt("star (node 1 a leaf)", 10000, 600, 28); }},
      {"cycle 4000", [] { return cycle("cycle", 4000); }},
      {"lattice 4000", [] { return latticeNetwork("lattice", 50, 80); }},
      {"pref. attachment 4000",
       [] { return preferentialAttachment("pref. attachment", 4000, 4, 29); }},
      {"setup", [] { return chungLu("setup case", 2500, 64, 3.5, 30, 49); }},
  };
}

std::vector<Case> cases() {
  std::vector<Case> all;
  const SeedKind seeds[] = {SeedKind::Hub, SeedKind::Median, SeedKind::Random};
  const ValueKind values[] = {ValueKind::Scores, ValueKind::Degree};
  // Every seed and value kind at k = 5 and 8, then more k from the hub
  // with scores (k = 9 where the current walk still ends in seconds).
  const std::pair<const char*, std::vector<int32_t>> families[] = {
      {"power law", {6, 7}},          {"dense power law", {6, 7, 9}},
      {"directed power law", {6, 7}}, {"Hamming 5^5", {6, 7}},
      {"Hamming 26^4", {6, 7}},       {"gene network", {6, 7}}};
  for (const auto& [network, hubKs] : families) {
    for (int32_t k : {5, 8}) {
      for (SeedKind s : seeds) {
        for (ValueKind v : values) all.push_back({network, s, v, k});
      }
    }
    for (int32_t k : hubKs) {
      all.push_back({network, SeedKind::Hub, ValueKind::Scores, k});
    }
  }
  // The synthetic cases: node 1 the biggest hub; a random node;
  // a leaf of a star whose hub comes about 600th by value.
  const std::pair<const char*, SeedKind> large[] = {
      {"pref. attachment 10^4", SeedKind::Hub},
      {"random 10^4", SeedKind::Random},
      {"star 10^4", SeedKind::Median}};
  for (const auto& [network, seed] : large) {
    for (int32_t k : {5, 6, 7}) {
      all.push_back({network, seed, ValueKind::Scores, k});
    }
  }
  for (const char* network :
       {"cycle 4000", "lattice 4000", "pref. attachment 4000"}) {
    Case c{network, SeedKind::Hub, ValueKind::Scores, 3999};
    c.fullMatrix = true;
    all.push_back(c);
  }
  Case setup{"setup", SeedKind::Hub, ValueKind::Scores, 5};
  setup.setup = true;
  all.push_back(setup);
  return all;
}

// The same values for every k of a network, seed and value kind.
uint32_t callSeed(const Case& c) {
  return 1000 * static_cast<uint32_t>(c.seed) +
         100 * static_cast<uint32_t>(c.values);
}

// The setup case as plain text for the host benchmark: n k value, the
// members, the values, then one arc "from to" a line; all 1-based.
void writeCall(const Instance& g, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return;
  }
  std::fprintf(f, "%d %d %.17g\n", g.n, g.k, g.value);
  for (int32_t m : g.members) std::fprintf(f, "%d ", m + 1);
  std::fprintf(f, "\n");
  for (double v : g.values) std::fprintf(f, "%.17g ", v);
  std::fprintf(f, "\n");
  for (const auto& a : g.arcs) {
    std::fprintf(f, "%d %d\n", a.first + 1, a.second + 1);
  }
  std::fclose(f);
}

// ---- the table ----

std::string withCommas(long long x) {
  std::string digits = std::to_string(x < 0 ? -x : x);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return (x < 0 ? "-" : "") + digits;
}

std::string format(const char* pattern, double x) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, x);
  return text;
}

std::string msCell(const Outcome& o, double limit) {
  if (!o.ran) return "";
  if (o.stopped) return "> " + format("%.0f", limit) + " s";
  const double ms = o.seconds * 1e3;
  return ms < 0.1    ? format("%.4f", ms)
         : ms < 10   ? format("%.3f", ms)
         : ms < 1000 ? format("%.1f", ms)
                     : withCommas(std::llround(ms));
}

// a / b, marked as a bound where one of the two was stopped.
std::string ratioCell(const Outcome& a, const Outcome& b) {
  if (!a.ran || !b.ran || (a.stopped && b.stopped)) return "";
  const std::string bound = a.stopped ? "> " : b.stopped ? "< " : "";
  const double r = a.seconds / b.seconds;
  if (r < 0.001) return "< 0.001";
  return bound + format(r >= 100 ? "%.0f" : r >= 1 ? "%.3g" : "%.3f", r);
}

struct Row {
  Case plan;
  std::string family;
  int32_t n = 0;
  std::size_t arcs = 0;
  std::map<Form, Outcome> outcomes;
};

// Column names: the row's description, then for each form its time and
// every counter it has, then the ratios.
class Table {
 public:
  Table(double limit, bool withV020) : limit_(limit), withV020_(withV020) {
    const zentrova::detail::WalkCounters none;
    counterNames_ = countsOf(none);
  }

  std::vector<std::string> header() const {
    std::vector<std::string> h = {"family", "n", "arcs", "k", "seed", "values"};
    for (Form f : forms()) {
      h.push_back(std::string(formName(f)) + " ms");
      if (f == Form::Literal) continue;
      for (const Count& c : counterNames_) h.push_back(shortName(c.name));
    }
    h.push_back("skip / rbr");
    if (withV020_) h.push_back("0.2.0 / skip");
    return h;
  }

  std::vector<std::string> cells(const Row& r, bool commas) const {
    auto number = [commas](long long x) {
      return commas ? withCommas(x) : std::to_string(x);
    };
    std::vector<std::string> c = {r.family,
                                  number(r.n),
                                  number(static_cast<long long>(r.arcs)),
                                  std::to_string(r.plan.k),
                                  bench::seedName(r.plan.seed),
                                  bench::valueName(r.plan.values)};
    for (Form f : forms()) {
      const Outcome& o = outcome(r, f);
      c.push_back(msCell(o, limit_));
      if (f == Form::Literal) continue;
      for (const Count& name : counterNames_) {
        c.push_back(counterCell(o, name.name, number));
      }
    }
    c.push_back(
        ratioCell(outcome(r, Form::Skipping), outcome(r, Form::RunByRun)));
    if (withV020_) {
      c.push_back(
          ratioCell(outcome(r, Form::V020), outcome(r, Form::Skipping)));
    }
    return c;
  }

  void printHeader() const { printLine(header()); }
  void print(const Row& r) const { printLine(cells(r, false)); }

  void writeMarkdown(const std::vector<Row>& rows, std::FILE* f) const {
    const auto h = header();
    writeMarkdownLine(h, f);
    writeMarkdownLine(std::vector<std::string>(h.size(), "---"), f);
    for (const Row& r : rows) writeMarkdownLine(cells(r, true), f);
  }

 private:
  std::vector<Form> forms() const {
    std::vector<Form> f;
    for (Form form : kForms) {
      if (form != Form::V020 || withV020_) f.push_back(form);
    }
    return f;
  }
  static const Outcome& outcome(const Row& r, Form f) {
    static const Outcome none;
    const auto found = r.outcomes.find(f);
    return found == r.outcomes.end() ? none : found->second;
  }
  template <class Number>
  static std::string counterCell(const Outcome& o, const std::string& name,
                                 const Number& number) {
    for (const Count& c : o.counts) {
      if (name == c.name) return (o.stopped ? "> " : "") + number(c.value);
    }
    return "";
  }
  static void printLine(const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int width = i == 0 ? 22 : i < 6 ? 7 : 12;
      std::printf(i == 0 ? "%-*s" : " %*s", width, cells[i].c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  static void writeMarkdownLine(const std::vector<std::string>& cells,
                                std::FILE* f) {
    std::fprintf(f, "|");
    for (const auto& c : cells) std::fprintf(f, " %s |", c.c_str());
    std::fprintf(f, "\n");
  }

  double limit_;
  bool withV020_;
  std::vector<Count> counterNames_;
};

// One line per row and form, for bench/hub_chart.m: the row, the form,
// seconds per call, whether it was stopped, then name=value per counter.
void writeCsv(const std::vector<Row>& rows, std::FILE* f) {
  std::fprintf(f, "family,n,arcs,k,seed,values,form,seconds,stopped,counts\n");
  for (const Row& r : rows) {
    for (const auto& [form, o] : r.outcomes) {
      std::fprintf(f, "%s,%d,%zu,%d,%s,%s,%s,%.9g,%d,", r.family.c_str(), r.n,
                   r.arcs, r.plan.k, bench::seedName(r.plan.seed),
                   bench::valueName(r.plan.values), formName(form), o.seconds,
                   o.stopped ? 1 : 0);
      for (const Count& c : o.counts) {
        std::fprintf(f, " %s=%lld", c.name, static_cast<long long>(c.value));
      }
      std::fprintf(f, "\n");
    }
  }
}

// ---- the summary ----

// The median over the rows of a form's time per call, a stopped call
// counting as the deadline ("> " when the median row was stopped).
std::string medianTime(const std::vector<const Row*>& rows, Form f,
                       double limit) {
  std::vector<std::pair<double, bool>> t;
  for (const Row* r : rows) {
    const auto found = r->outcomes.find(f);
    if (found == r->outcomes.end()) return "";
    t.emplace_back(found->second.seconds, found->second.stopped);
  }
  if (t.empty()) return "";
  std::sort(t.begin(), t.end());
  Outcome middle;
  middle.ran = true;
  std::tie(middle.seconds, middle.stopped) = t[(t.size() - 1) / 2];
  const std::string ms = msCell(middle, limit);
  return middle.stopped ? ms : ms + " ms";
}

std::string describe(const Row& r) {
  return r.family + ", seed " + bench::seedName(r.plan.seed) + ", " +
         bench::valueName(r.plan.values) + ", k = " + std::to_string(r.plan.k);
}

// The row with the largest ratio a / b among those where both finished.
const Row* largestRatio(const std::vector<const Row*>& rows, Form a, Form b,
                        double& ratio) {
  const Row* largest = nullptr;
  for (const Row* r : rows) {
    const auto x = r->outcomes.find(a);
    const auto y = r->outcomes.find(b);
    if (x == r->outcomes.end() || y == r->outcomes.end() || x->second.stopped ||
        y->second.stopped) {
      continue;
    }
    const double q = x->second.seconds / y->second.seconds;
    if (largest == nullptr || q > ratio) {
      largest = r;
      ratio = q;
    }
  }
  return largest;
}

// The figures the issue asks for: hub seeds at k = 8, against 0.2.0, and
// the skipping walk against run by run.
void printSummary(const std::vector<Row>& rows, double limit, bool withV020,
                  std::FILE* markdown) {
  auto say = [markdown](const std::string& line) {
    std::printf("%s\n", line.c_str());
    if (markdown != nullptr) std::fprintf(markdown, "\n%s\n", line.c_str());
  };
  std::vector<const Row*> all;
  for (const Row& r : rows) all.push_back(&r);
  for (ValueKind v : {ValueKind::Scores, ValueKind::Degree}) {
    std::vector<const Row*> hubs;
    for (const Row& r : rows) {
      if (r.plan.seed == SeedKind::Hub && r.plan.k == 8 && r.plan.values == v) {
        hubs.push_back(&r);
      }
    }
    if (hubs.empty()) continue;
    std::string line = "Hub seeds, values " + std::string(bench::valueName(v)) +
                       ", k = 8, " + std::to_string(hubs.size()) +
                       " rows: median skipping " +
                       medianTime(hubs, Form::Skipping, limit);
    if (withV020) {
      line += ", median 0.2.0 " + medianTime(hubs, Form::V020, limit);
      double ratio = 0;
      if (const Row* r =
              largestRatio(hubs, Form::Skipping, Form::V020, ratio)) {
        line += "; smallest 0.2.0 / skipping among rows where both finished " +
                format("%.3g", 1 / ratio) + " (" + describe(*r) + ")";
      }
    }
    say(line + ".");
  }
  double ratio = 0;
  if (const Row* r = largestRatio(all, Form::Skipping, Form::RunByRun, ratio)) {
    say("Largest skipping / run by run among rows where both finished: " +
        format("%.3g", ratio) + " (" + describe(*r) + ").");
  }
  if (withV020) {
    if (const Row* r = largestRatio(all, Form::Skipping, Form::V020, ratio)) {
      say("Largest skipping / 0.2.0 among rows where both finished: " +
          format("%.3g", ratio) + " (" + describe(*r) + ").");
    }
  }
}

// ---- the run ----

struct Options {
  double deadline = 30;
  std::string networks = "networks";
  std::string markdown;
  std::string csv;
  std::string setupCase;
  std::string only;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&a](const char* flag) -> const char* {
      const std::size_t len = std::strlen(flag);
      return a.compare(0, len, flag) == 0 ? a.c_str() + len : nullptr;
    };
    if (const char* v = value("--deadline=")) {
      o.deadline = std::atof(v);
    } else if (const char* v = value("--networks=")) {
      o.networks = v;
    } else if (const char* v = value("--markdown=")) {
      o.markdown = v;
    } else if (const char* v = value("--csv=")) {
      o.csv = v;
    } else if (const char* v = value("--setup-case=")) {
      o.setupCase = v;
    } else if (const char* v = value("--only=")) {
      o.only = v;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      std::exit(2);
    }
  }
  return o;
}

bool sameOutputs(const Row& r) {
  const Outcome* first = nullptr;
  for (const auto& [form, o] : r.outcomes) {
    if (o.stopped) continue;
    if (first == nullptr) {
      first = &o;
    } else if (o.members != first->members ||
               std::memcmp(&o.value, &first->value, sizeof(double)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  const bool withV020 = v020::available();
  if (!withV020) {
    std::printf("built without the 0.2.0 core: its columns are left out\n");
  }
  auto makers = networkMakers(options.networks);
  const Table table(options.deadline, withV020);
  table.printHeader();
  std::vector<Row> rows;
  std::string madeKey;
  Network network;
  bool differ = false;
  for (const Case& c : cases()) {
    if (!options.only.empty() &&
        c.network.find(options.only) == std::string::npos) {
      continue;
    }
    if (c.network != madeKey) {
      network = makers.at(c.network)();
      madeKey = c.network;
      if (network.n == 0) {
        std::printf("%s: no input (see bench/fetch_networks.sh), left out\n",
                    c.network.c_str());
      }
    }
    if (network.n <= c.k) continue;
    const Call call(
        bench::numberedFor(network, c.seed, c.values, c.k, callSeed(c)),
        c.fullMatrix);
    if (c.setup && !options.setupCase.empty()) {
      writeCall(call.instance, options.setupCase);
    }
    std::vector<Form> forms;
    for (Form f : kForms) {
      if ((f != Form::V020 || withV020) &&
          (f != Form::Literal || c.fullMatrix)) {
        forms.push_back(f);
      }
    }
    Row row{c, network.name, network.n, call.instance.arcs.size(),
            measure(forms, call, options.deadline)};
    table.print(row);
    if (!sameOutputs(row)) {
      std::printf("  ^ the forms' outputs differ\n");
      differ = true;
    }
    rows.push_back(std::move(row));
  }
  std::FILE* markdown = nullptr;
  if (!options.markdown.empty()) {
    markdown = std::fopen(options.markdown.c_str(), "w");
    if (markdown != nullptr) table.writeMarkdown(rows, markdown);
  }
  if (!options.csv.empty()) {
    if (std::FILE* csv = std::fopen(options.csv.c_str(), "w")) {
      writeCsv(rows, csv);
      std::fclose(csv);
    }
  }
  std::printf("\n");
  printSummary(rows, options.deadline, withV020, markdown);
  if (markdown != nullptr) std::fclose(markdown);
  return differ ? 1 : 0;
}
