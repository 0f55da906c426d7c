#include "search.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "out_rows.hpp"

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace zentrova {
namespace detail {
namespace {

// Position of the lowest set bit; bits is never 0.
int lowestBit(Word bits) {
#if defined(_MSC_VER)
  unsigned long index = 0;
  _BitScanForward64(&index, bits);
  return static_cast<int>(index);
#else
  return __builtin_ctzll(bits);
#endif
}

// Bits at or above position `from` of a word.
Word bitsFrom(int32_t from) { return ~Word(0) << from; }

// Bits strictly below the lowest set bit of `bits` (all bits when none).
Word bitsBelowLowest(Word bits) {
  return bits == 0 ? ~Word(0) : (bits & (~bits + 1)) - 1;
}

// Per 64-node block, the smallest value, or NaN when the block holds a NaN.
// Addition is monotone in each operand, so when prefix + blockMin beats the
// incumbent, prefix + v beats it for every v of the block: a sum that is
// not NaN can only grow with v, and a beating sum rules out the NaN cases
// (a NaN prefix, or -inf + inf). A NaN summary never beats anything, so such
// a block is always looked at value by value.
std::vector<double> blockMinima(int32_t n, const double* values) {
  std::vector<double> minima(static_cast<std::size_t>(wordCount(n)));
  for (int32_t w = 0; w < wordCount(n); ++w) {
    double least = std::numeric_limits<double>::infinity();
    bool hasNaN = false;
    const int32_t base = w * kWordBits;
    const int32_t count = n - base < kWordBits ? n - base : kWordBits;
    for (int32_t i = base; i < base + count; ++i) {
      if (std::isnan(values[i])) hasNaN = true;
      if (values[i] < least) least = values[i];
    }
    minima[w] = hasNaN ? std::numeric_limits<double>::quiet_NaN() : least;
  }
  return minima;
}

enum class ExitKind { Prune, Improve, End };

struct RunExit {
  int32_t last;
  ExitKind kind;
};

// The walk over candidates. A "run" is the stretch in which only the last
// member moves: it starts right after an advance, with the tail consecutive,
// and ends at the first of its candidates that is pruned, that connects, or
// whose last member is n-1. The run's outcome is all that steers the walk:
// where it ended (an exit at its first candidate moves the walk up a level)
// and whether the incumbent rose. So each run is settled at once from the
// prefix: its sum, the members reached from node 0, and a bit scan over the
// last member's values for the first exit.
template <class Arcs>
class SubsetWalk {
 public:
  SubsetWalk(const Arcs& arcs, const double* values, int32_t k,
             int32_t* members, double* value, const StopCheck* stop)
      : arcs_(arcs),
        n_(arcs.nodeCount()),
        k_(k),
        values_(values),
        members_(members),
        value_(value),
        stop_(stop),
        rows_(arcs),
        blockMin_(blockMinima(n_, values)),
        candidate_(static_cast<std::size_t>(k)),
        prefixSum_(static_cast<std::size_t>(k)),
        isReached_(static_cast<std::size_t>(k)),
        reachedRows_(static_cast<std::size_t>(k)),
        unreached_(static_cast<std::size_t>(k)),
        pending_(static_cast<std::size_t>(k)),
        stack_(static_cast<std::size_t>(k)) {}

  void run() {
    for (int32_t i = 0; i < k_; ++i) candidate_[i] = i;
    prefixSum_[0] = 0.0;
    for (int32_t t = 0; t + 1 < k_; ++t) {
      prefixSum_[t + 1] = prefixSum_[t] + values_[candidate_[t]];
    }
    // A run ORs at most k rows over wordCount(n) words and spends about
    // k*k steps on its prefix, so asking the stop check once per pollRuns
    // runs bounds the work between two checks by about kPollWork steps.
    const int64_t k = k_;
    const int64_t runCost = (wordCount(n_) + k) * k;
    const int64_t pollRuns = std::max<int64_t>(1, kPollWork / runCost);
    int64_t runsUntilPoll = pollRuns;
    int32_t raised = k_ - 2;
    for (;;) {
      advance(raised);
      const bool stepped = settleRun();
      if (--runsUntilPoll == 0) {
        runsUntilPoll = pollRuns;
        pollStop();
      }
      // After a run that stepped the last member, the next advance raises
      // member k-2; after an exit at its first candidate, the member above
      // the one just raised. Member 0 is never raised.
      raised = stepped ? k_ - 2 : raised - 1;
      if (raised < 1) return;
    }
  }

 private:
  // Raises member `raised`, makes the tail consecutive, and renews the
  // prefix sums from there with the same additions in the same order.
  void advance(int32_t raised) {
    candidate_[raised] += 1;
    for (int32_t t = raised + 1; t < k_; ++t) {
      candidate_[t] = candidate_[t - 1] + 1;
    }
    for (int32_t t = raised; t + 1 < k_; ++t) {
      prefixSum_[t + 1] = prefixSum_[t] + values_[candidate_[t]];
    }
  }

  // Out of line and marked cold, so that the rare check does not shape the
  // code of the walk around it.
#if defined(__GNUC__)
  __attribute__((noinline, cold))
#endif
  void
  pollStop() const {
    if (stop_ != nullptr && stop_->requested != nullptr &&
        stop_->requested(stop_->context)) {
      throw SearchStopped();
    }
  }

  // Settles one run; returns whether it moved past its first candidate.
  bool settleRun() {
    const int32_t first = candidate_[k_ - 1];
    const double prefix = prefixSum_[k_ - 1];
    findReachedPrefix();
    const RunExit exit = firstExit(first, prefix, *value_);
    if (exit.kind == ExitKind::Improve) {
      *value_ = prefix + values_[exit.last];
      for (int32_t i = 1; i + 1 < k_; ++i) members_[i] = candidate_[i];
      members_[k_ - 1] = exit.last;
    }
    return exit.last > first;
  }

  // Members 0..k-2 reached from node 0 through each other; the rest are
  // kept in unreached_.
  void findReachedPrefix() {
    const int32_t prefixLength = k_ - 1;
    for (int32_t i = 0; i < prefixLength; ++i) isReached_[i] = 0;
    isReached_[0] = 1;
    stack_[0] = 0;
    int32_t reached = 1;
    for (int32_t next = 0; next < reached; ++next) {
      const Word* row = rows_.row(candidate_[stack_[next]]);
      reachedRows_[next] = row;
      for (int32_t i = 1; i < prefixLength; ++i) {
        if (isReached_[i] == 0 && testBit(row, candidate_[i])) {
          isReached_[i] = 1;
          stack_[reached++] = i;
        }
      }
    }
    reachedCount_ = reached;
    unreachedCount_ = 0;
    for (int32_t i = 1; i < prefixLength; ++i) {
      if (isReached_[i] == 0) unreached_[unreachedCount_++] = candidate_[i];
    }
  }

  Word arcsFromReached(int32_t w) const {
    Word bits = 0;
    for (int32_t i = 0; i < reachedCount_; ++i) bits |= reachedRows_[i][w];
    return bits;
  }

  // Last members of word w whose sum does not beat the incumbent.
  Word pruneBits(int32_t w, double prefix, double incumbent) const {
    if (prefix + blockMin_[w] > incumbent) return 0;
    const int32_t base = w * kWordBits;
    const int32_t count = n_ - base < kWordBits ? n_ - base : kWordBits;
    Word bits = 0;
    for (int32_t b = 0; b < count; ++b) {
      bits |= static_cast<Word>(!(prefix + values_[base + b] > incumbent)) << b;
    }
    return bits;
  }

  // The first exit of the run whose first last member is `first`. The
  // candidate with last member x exits when its sum does not beat the
  // incumbent, when it connects, or when x == n-1. With the whole prefix
  // reached from node 0, it connects exactly when a prefix member has an arc
  // to x; otherwise x must also lead to every unreached prefix member.
  RunExit firstExit(int32_t first, double prefix, double incumbent) {
    const int32_t lastWord = (n_ - 1) / kWordBits;
    for (int32_t w = first / kWordBits;; ++w) {
      Word inRange = ~Word(0);
      Word end = 0;
      if (w == first / kWordBits) inRange &= bitsFrom(first % kWordBits);
      if (w == lastWord) {
        end = Word(1) << ((n_ - 1) % kWordBits);
        inRange &= end | (end - 1);
      }
      const Word prune = pruneBits(w, prefix, incumbent) & inRange;
      Word connect = arcsFromReached(w) & inRange;
      if (unreachedCount_ > 0) {
        connect = firstCompleting(w, connect & bitsBelowLowest(prune));
      }
      const Word exits = prune | connect | end;
      if (exits != 0) {
        const int b = lowestBit(exits);
        const ExitKind kind = ((prune >> b) & 1U) != 0     ? ExitKind::Prune
                              : ((connect >> b) & 1U) != 0 ? ExitKind::Improve
                                                           : ExitKind::End;
        return {w * kWordBits + b, kind};
      }
    }
  }

  // Of the candidate bits of word w, the lowest whose node reaches every
  // unreached prefix member, as a one-bit word (0 when none does).
  Word firstCompleting(int32_t w, Word candidates) {
    while (candidates != 0) {
      const int b = lowestBit(candidates);
      if (reachesUnreached(w * kWordBits + b)) return Word(1) << b;
      candidates &= candidates - 1;
    }
    return 0;
  }

  // Whether every unreached prefix member is reached from x through
  // unreached members. Nothing reached from node 0 leads to them, so x,
  // reached itself, is their only way in.
  bool reachesUnreached(int32_t x) {
    int32_t left = unreachedCount_;
    for (int32_t i = 0; i < left; ++i) pending_[i] = unreached_[i];
    stack_[0] = x;
    int32_t top = 1;
    while (top > 0 && left > 0) {
      const int32_t from = stack_[--top];
      for (int32_t i = 0; i < left;) {
        if (arcs_.hasArc(from, pending_[i])) {
          stack_[top++] = pending_[i];
          pending_[i] = pending_[--left];
        } else {
          ++i;
        }
      }
    }
    return left == 0;
  }

  static constexpr int64_t kPollWork = 1 << 16;

  const Arcs& arcs_;
  int32_t n_;
  int32_t k_;
  const double* values_;
  int32_t* members_;
  double* value_;
  const StopCheck* stop_;
  OutRows<Arcs> rows_;
  std::vector<double> blockMin_;
  std::vector<int32_t> candidate_;
  std::vector<double> prefixSum_;  // prefixSum_[t]: members 0..t-1 summed
  std::vector<std::uint8_t> isReached_;
  std::vector<const Word*> reachedRows_;
  std::vector<int32_t> unreached_;
  std::vector<int32_t> pending_;
  std::vector<int32_t> stack_;
  int32_t reachedCount_ = 0;
  int32_t unreachedCount_ = 0;
};

// Whether at least `wanted` nodes are reached from node 0 in the whole
// graph. A connected group lies inside that set, so with fewer no group can
// ever connect, no incumbent can rise, and the walk cannot change its output.
template <class Arcs>
bool reachesAtLeast(const Arcs& arcs, int32_t wanted) {
  const int32_t n = arcs.nodeCount();
  std::vector<Word> seen(static_cast<std::size_t>(wordCount(n)), 0);
  std::vector<Word> row(static_cast<std::size_t>(wordCount(n)));
  std::vector<int32_t> queue(static_cast<std::size_t>(wanted));
  seen[0] = 1;
  queue[0] = 0;
  int32_t count = 1;
  for (int32_t next = 0; next < count && count < wanted; ++next) {
    arcs.writeOutRow(queue[next], row.data());
    for (int32_t w = 0; w < wordCount(n) && count < wanted; ++w) {
      Word fresh = row[w] & ~seen[w];
      seen[w] |= fresh;
      while (fresh != 0 && count < wanted) {
        queue[count++] = w * kWordBits + lowestBit(fresh);
        fresh &= fresh - 1;
      }
    }
  }
  return count >= wanted;
}

template <class Arcs>
void search(const Arcs& arcs, const double* values, int32_t k, int32_t* members,
            double* value, const StopCheck* stop) {
  if (k <= 2) return;
  if (!reachesAtLeast(arcs, k)) return;
  SubsetWalk<Arcs>(arcs, values, k, members, value, stop).run();
}

template <class Arcs>
int32_t isConnected(const Arcs& arcs, int32_t k, const int32_t* members) {
  if (k <= 1) return 1;
  // Only the first place of a node can be reached: a repeat never is.
  std::vector<std::uint8_t> state(static_cast<std::size_t>(k), 0);
  for (int32_t i = 1; i < k; ++i) {
    for (int32_t j = 0; j < i; ++j) {
      if (members[j] == members[i]) return 0;
    }
  }
  std::vector<int32_t> queue(static_cast<std::size_t>(k));
  state[0] = 1;
  queue[0] = 0;
  int32_t reached = 1;
  for (int32_t next = 0; next < reached; ++next) {
    const int32_t from = members[queue[next]];
    for (int32_t i = 1; i < k; ++i) {
      if (state[i] == 0 && arcs.hasArc(from, members[i])) {
        state[i] = 1;
        queue[reached++] = i;
      }
    }
  }
  return reached == k ? 1 : 0;
}

// Calls fn with the arc source that reads the adjacency in its own form.
template <class Fn>
auto withArcs(int32_t n, const Adjacency& a, Fn&& fn) {
  using Form = Adjacency::Form;
  switch (a.form) {
    case Form::Logicals:
      return fn(FullArcs<std::uint8_t>(
          n, static_cast<const std::uint8_t*>(a.entries)));
    case Form::SparseDoubles:
      return fn(SparseArcs<double>(n, a.rows, a.columnStarts, a.rowIndices,
                                   static_cast<const double*>(a.entries)));
    case Form::SparseLogicals:
      return fn(SparseArcs<std::uint8_t>(
          n, a.rows, a.columnStarts, a.rowIndices,
          static_cast<const std::uint8_t*>(a.entries)));
    case Form::Doubles:
      break;
  }
  return fn(FullArcs<double>(n, static_cast<const double*>(a.entries)));
}

}  // namespace
}  // namespace detail

Adjacency Adjacency::doubles(const double* entries) {
  Adjacency a;
  a.form = Form::Doubles;
  a.entries = entries;
  return a;
}

Adjacency Adjacency::logicals(const std::uint8_t* entries) {
  Adjacency a;
  a.form = Form::Logicals;
  a.entries = entries;
  return a;
}

Adjacency Adjacency::sparseDoubles(std::size_t rows,
                                   const std::size_t* columnStarts,
                                   const std::size_t* rowIndices,
                                   const double* entries) {
  Adjacency a;
  a.form = Form::SparseDoubles;
  a.entries = entries;
  a.rows = rows;
  a.columnStarts = columnStarts;
  a.rowIndices = rowIndices;
  return a;
}

Adjacency Adjacency::sparseLogicals(std::size_t rows,
                                    const std::size_t* columnStarts,
                                    const std::size_t* rowIndices,
                                    const std::uint8_t* entries) {
  Adjacency a = sparseDoubles(rows, columnStarts, rowIndices, nullptr);
  a.form = Form::SparseLogicals;
  a.entries = entries;
  return a;
}

int32_t isSubsetConnected(int32_t n, const Adjacency& adjacency, int32_t k,
                          const int32_t* members) {
  return detail::withArcs(n, adjacency, [&](const auto& arcs) {
    return detail::isConnected(arcs, k, members);
  });
}

void searchConnectedSubset(int32_t n, const Adjacency& adjacency,
                           const double* values, int32_t k, int32_t* members,
                           double* value, const StopCheck* stop) {
  detail::withArcs(n, adjacency, [&](const auto& arcs) {
    detail::search(arcs, values, k, members, value, stop);
  });
}

int32_t isSubsetConnected(int32_t n, const double* matrix, int32_t k,
                          const int32_t* members) {
  return isSubsetConnected(n, Adjacency::doubles(matrix), k, members);
}

void searchConnectedSubset(int32_t n, const double* matrix,
                           const double* values, int32_t k, int32_t* members,
                           double* value) {
  searchConnectedSubset(n, Adjacency::doubles(matrix), values, k, members,
                        value);
}

}  // namespace zentrova
