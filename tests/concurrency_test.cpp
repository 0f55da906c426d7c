// Searches running at once on shared read-only graphs, each with its own
// incumbent, give the answers they give one at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "search.hpp"
#include "test_support.hpp"

namespace {

// Builds sparse random graphs and solves each job, a graph with a k and a starting incumbent, on
// the main thread for reference. Eight threads then solve the same jobs repeatedly, reading the
// graphs through const pointers while each call owns its outputs. Answers are compared only after
// all threads have joined.
struct Graph {
  int32_t n;
  std::vector<double> matrix;
  std::vector<double> values;
};

struct Job {
  const Graph* graph;
  int32_t k;
  double start;
};

Graph randomGraph(uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit;
  // Seeds 1 to 4 give 80, 100, 120 and 140 nodes; an arc chance of 3/n keeps about three
  // neighbours per node at any size.
  Graph g{60 + static_cast<int32_t>(seed % 5) * 20, {}, {}};
  g.matrix.assign(static_cast<std::size_t>(g.n) * g.n, 0.0);
  for (int32_t i = 0; i < g.n; ++i) {
    for (int32_t j = i + 1; j < g.n; ++j) {
      if (unit(random) < 3.0 / g.n) {
        g.matrix[i + static_cast<std::size_t>(g.n) * j] = 1.0;
        g.matrix[j + static_cast<std::size_t>(g.n) * i] = 1.0;
      }
    }
  }
  g.values.resize(static_cast<std::size_t>(g.n));
  for (auto& v : g.values) v = std::floor(unit(random) * 50);
  // Node 0 keeps its own value; only the rest are sorted.
  std::sort(g.values.begin() + 1, g.values.end(), std::greater<>());
  return g;
}

Outcome solve(const Job& job) {
  Outcome a{job.start,
            std::vector<int32_t>(static_cast<std::size_t>(job.k), -1)};
  zentrova::searchConnectedSubset(job.graph->n, job.graph->matrix.data(),
                                  job.graph->values.data(), job.k,
                                  a.members.data(), &a.value);
  return a;
}

TEST(Concurrency, EightThreadsMatchOneAtATime) {
  std::vector<Graph> graphs;
  for (uint32_t seed = 1; seed <= 4; ++seed)
    graphs.push_back(randomGraph(seed));
  const double starts[] = {-std::numeric_limits<double>::infinity(), 0.0, 60.0,
                           90.0};
  std::vector<Job> jobs;
  // Jobs point into `graphs`, so it must not grow from here on.
  for (const auto& g : graphs) {
    for (int32_t k = 3; k <= 5; ++k) {
      for (double start : starts) jobs.push_back({&g, k, start});
    }
  }
  std::vector<Outcome> expected;
  for (const auto& job : jobs) expected.push_back(solve(job));

  constexpr int kThreads = 8;
  constexpr int kRounds = 6;
  // Sized before the threads start, so each appends only to its own inner vector and no lock is
  // needed.
  std::vector<std::vector<Outcome>> answers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Each thread walks the jobs from its own starting point, so that
      // different searches overlap on the same graph.
      for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
          answers[t].push_back(solve(jobs[(i + t * 7) % jobs.size()]));
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t i = 0; i < answers[t].size(); ++i) {
      // Undoes the thread's offset: with 48 jobs, answer 50 of thread 2 is job (2 + 14) % 48 = 16.
      ASSERT_EQ(answers[t][i],
                expected[(i % jobs.size() + t * 7) % jobs.size()])
          << "thread " << t << " call " << i;
    }
  }
}

}  // namespace
