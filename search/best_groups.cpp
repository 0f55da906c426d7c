// The best connected group around each seed (search.hpp): the adjacency
// read once into out-lists, then each seed searched on its own, on as
// many threads as asked.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "arc_sources.hpp"
#include "arcs.hpp"
#include "group_search.hpp"
#include "search.hpp"
#include "seed_ball.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {
namespace {

ArcLists readArcs(int32_t n, const Adjacency& adjacency, WorkMeter& meter) {
  return withArcs(n, adjacency,
                  [&](const auto& arcs) { return ArcLists(arcs, meter); });
}

void writeNone(int32_t k, int32_t* members, double* value) {
  for (int32_t i = 0; i < k; ++i) members[i] = -1;
  *value = -std::numeric_limits<double>::infinity();
}

// What one thread keeps from seed to seed.
class SeedSearcher {
 public:
  explicit SeedSearcher(int32_t n) { fit(n); }

  // Ready for graphs of n nodes.
  void fit(int32_t n) {
    if (scratch_.size() < static_cast<std::size_t>(n)) {
      scratch_.resize(static_cast<std::size_t>(n), -1);
    }
  }

  // Whether the room it holds is small enough to keep between calls: a
  // scratch of up to 2^20 nodes and the arrays of balls of up to 2^16
  // nodes and arcs.
  bool isSmall() const {
    return scratch_.size() <= (std::size_t{1} << 20) &&
           largestBall_ <= (int64_t{1} << 16);
  }

  template <class Out>
  bool find(const Out& arcs, const double* values, int32_t k, int32_t seed,
            int32_t* members, double* value, WorkMeter& meter) {
    if (k < 1 || seed < 0 || seed >= arcs.nodeCount()) {
      writeNone(std::max(k, 0), members, value);
      return false;
    }
    ball_.gather(arcs, values, seed, k, scratch_, meter);
    largestBall_ = std::max(largestBall_, ball_.size() + ball_.arcCount());
    if (ball_.size() < k) {
      writeNone(k, members, value);
      return false;
    }
    search_.run(ball_, k, meter);
    for (int32_t i = 0; i < k; ++i) {
      members[i] = ball_.node(search_.members()[i]);
    }
    *value = search_.value();
    return true;
  }

 private:
  std::vector<int32_t> scratch_;
  SeedBall ball_;
  GroupSearch search_;
  int64_t largestBall_ = 0;  // nodes and arcs
};

template <class Out>
struct Batch {
  const Out* arcs;
  const double* values;
  int32_t k;
  const int32_t* seeds;
  int32_t seedCount;
  int32_t* members;
  double* groupValues;
};

template <class Out>
void searchSeed(const Batch<Out>& batch, SeedSearcher& searcher, int32_t i,
                WorkMeter& meter) {
  searcher.find(*batch.arcs, batch.values, batch.k, batch.seeds[i],
                batch.members + static_cast<std::ptrdiff_t>(i) * batch.k,
                batch.groupValues + i, meter);
}

template <class Out>
void searchSeeds(const Batch<Out>& batch, SeedSearcher& searcher,
                 std::atomic<int32_t>& next, WorkMeter& meter) {
  for (;;) {
    const int32_t i = next.fetch_add(1);
    if (i >= batch.seedCount) return;
    searchSeed(batch, searcher, i, meter);
  }
}

// The seeds shared between the calling thread and helper threads. The
// calling thread searches seeds too, and starts the helpers only once it has
// done some work with seeds left, so that a small batch costs no thread.
// Only the calling thread asks the caller's stop check; the helpers see its
// answer in an atomic flag, which a failure raises too, so that all end
// soon; the first failure is thrown once all have ended.
template <class Out>
class ThreadedBatch {
 public:
  ThreadedBatch(const Batch<Out>& batch, int32_t n, int32_t helpers,
                const StopCheck* stop)
      : batch_(batch), n_(n), helperCount_(helpers), stop_(stop) {}

  ~ThreadedBatch() {
    stopping_.store(true);
    for (auto& helper : helpers_) helper.join();
  }
  ThreadedBatch(const ThreadedBatch&) = delete;
  ThreadedBatch& operator=(const ThreadedBatch&) = delete;

  void run() {
    try {
      searchHere();
    } catch (const SearchStopped&) {
      // the flag was raised: by the caller's stop check or a failure
    } catch (...) {
      fail();
    }
    waitForHelpers();
    if (stoppedHere_) throw SearchStopped();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr int64_t kHelpAfterWork = 1 << 16;

  void searchHere() {
    const StopCheck check{
        [](void* self) { return static_cast<ThreadedBatch*>(self)->poll(); },
        this};
    WorkMeter meter(&check);
    SeedSearcher searcher(n_);
    for (;;) {
      const int32_t i = next_.fetch_add(1);
      if (i >= batch_.seedCount) return;
      searchSeed(batch_, searcher, i, meter);
      if (meter.total() >= kHelpAfterWork) startHelpers();
    }
  }

  // Asked on the calling thread by its meter.
  bool poll() {
    startHelpers();
    askStop();
    return stopping_.load();
  }

  void askStop() {
    if (!stoppedHere_ && stop_ != nullptr && stop_->requested != nullptr &&
        stop_->requested(stop_->context)) {
      stoppedHere_ = true;
      stopping_.store(true);
    }
  }

  void startHelpers() {
    if (started_) return;
    started_ = true;
    helpers_.reserve(static_cast<std::size_t>(helperCount_));
    for (int32_t t = 0; t < helperCount_ && next_.load() < batch_.seedCount;
         ++t) {
      try {
        helpers_.emplace_back([this] { help(); });
      } catch (const std::system_error&) {
        return;  // as many as the system gives
      }
    }
  }

  void waitForHelpers() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (finished_ < helpers_.size()) {
      done_.wait_for(lock, std::chrono::milliseconds(1));
      askStop();
    }
  }

  void help() {
    const StopCheck check{[](void* flag) {
                            return static_cast<std::atomic<bool>*>(flag)->load(
                                std::memory_order_relaxed);
                          },
                          &stopping_};
    try {
      WorkMeter meter(&check);
      SeedSearcher searcher(n_);
      searchSeeds(batch_, searcher, next_, meter);
    } catch (const SearchStopped&) {
      // the flag was raised
    } catch (...) {
      fail();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    ++finished_;
    done_.notify_one();
  }

  void fail() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
    stopping_.store(true);
  }

  Batch<Out> batch_;
  int32_t n_;
  int32_t helperCount_;
  const StopCheck* stop_;
  bool started_ = false;      // calling thread only
  bool stoppedHere_ = false;  // calling thread only
  std::atomic<int32_t> next_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  std::size_t finished_ = 0;
  std::exception_ptr failure_;
  std::vector<std::thread> helpers_;
};

// A searcher kept from one call to the next, so that a run of small calls
// allocates nothing after the first: its arrays keep their room (about a
// fifth of a small call's instructions went to allocating them). Only a call
// that ends normally gives its searcher back, and only a small one (a call
// stopped may leave scratch entries set); a call that finds it taken makes
// its own.
class KeptSearcher {
 public:
  explicit KeptSearcher(int32_t n) {
    {
      const std::lock_guard<std::mutex> lock(mutex());
      searcher_ = std::move(kept());
    }
    if (searcher_) {
      searcher_->fit(n);
    } else {
      searcher_ = std::make_unique<SeedSearcher>(n);
    }
  }
  SeedSearcher& operator*() { return *searcher_; }
  void giveBack() {
    if (!searcher_->isSmall()) return;
    const std::lock_guard<std::mutex> lock(mutex());
    if (!kept()) kept() = std::move(searcher_);
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::unique_ptr<SeedSearcher>& kept() {
    static std::unique_ptr<SeedSearcher> k;
    return k;
  }
  std::unique_ptr<SeedSearcher> searcher_;
};

template <class Out>
void runBatch(const Batch<Out>& batch, int32_t n, int32_t threads,
              const StopCheck* stop) {
  if (std::min(threads, batch.seedCount) > 1) {
    ThreadedBatch<Out>(batch, n, std::min(threads, batch.seedCount) - 1, stop)
        .run();
    return;
  }
  WorkMeter meter(stop);
  KeptSearcher searcher(n);
  std::atomic<int32_t> next{0};
  searchSeeds(batch, *searcher, next, meter);
  searcher.giveBack();
}

}  // namespace
}  // namespace detail

bool findBestGroup(int32_t n, const Adjacency& adjacency, const double* values,
                   int32_t k, int32_t seed, int32_t* members, double* value,
                   const StopCheck* stop) {
  findBestGroups(n, adjacency, values, k, &seed, 1, 1, members, value, stop);
  return k >= 1 && members[0] >= 0;
}

void findBestGroups(int32_t n, const Adjacency& adjacency, const double* values,
                    int32_t k, const int32_t* seeds, int32_t seedCount,
                    int32_t threads, int32_t* members, double* groupValues,
                    const StopCheck* stop) {
  if (seedCount <= 0) return;
  auto run = [&](const auto& arcs) {
    using Out = std::decay_t<decltype(arcs)>;
    const detail::Batch<Out> batch{&arcs,     values,  k,          seeds,
                                   seedCount, members, groupValues};
    detail::runBatch(batch, n, threads, stop);
  };
  // A square sparse matrix is read in place, only around the seeds.
  using Form = Adjacency::Form;
  if (adjacency.form == Form::SparseDoubles &&
      adjacency.rows == static_cast<std::size_t>(n)) {
    run(detail::ColumnsOut<double>(
        n, adjacency.columnStarts, adjacency.rowIndices,
        static_cast<const double*>(adjacency.entries)));
    return;
  }
  if (adjacency.form == Form::SparseLogicals &&
      adjacency.rows == static_cast<std::size_t>(n)) {
    run(detail::ColumnsOut<std::uint8_t>(
        n, adjacency.columnStarts, adjacency.rowIndices,
        static_cast<const std::uint8_t*>(adjacency.entries)));
    return;
  }
  detail::WorkMeter meter(stop);
  const detail::ArcLists lists = detail::readArcs(n, adjacency, meter);
  run(detail::ListsOut(lists));
}

}  // namespace zentrova
