// Internal to the search core: settling one run of the walk at once.
#ifndef ZENTROVA_SEARCH_RUN_SETTLE_HPP
#define ZENTROVA_SEARCH_RUN_SETTLE_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.hpp"
#include "prefix_reach.hpp"
#include "value_bounds.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

enum class ExitKind { Prune, Improve, End };

// Where a run ends: its last member there, and why.
struct RunExit {
  int32_t last;
  ExitKind kind;
};

// A run: the candidates c[0..k-2] + x for x = first, first+1, ..., in
// which only the last member moves. The candidate with last member x exits
// when its sum (prefix + v[x]) does not beat the incumbent, when it
// connects, or when x == n-1; at one x a prune comes before a connection,
// and both before the end. With the whole prefix reached from node 0, the
// candidate connects exactly when a prefix member has an arc to x;
// otherwise x must also lead to every unreached prefix member.
// firstExit finds the first exit: a bit scan over n-bit rows, or a search
// of the value levels and the sorted out-lists.
template <class Rows>
class RunSettler {
 public:
  RunSettler(Rows& rows, const double* values, int32_t k, WorkMeter& meter)
      : rows_(rows),
        n_(rows.nodeCount()),
        k_(k),
        values_(values),
        meter_(meter),
        levels_(n_, values, Rows::kBitRows ? n_ : 0),
        unreached_(static_cast<std::size_t>(k)),
        pending_(static_cast<std::size_t>(k)),
        stack_(static_cast<std::size_t>(k)),
        cursor_(Rows::kBitRows ? 0 : static_cast<std::size_t>(k)) {}

  // The value levels the runs are settled from, as far as they cover.
  const ValueLevels& levels() const { return levels_; }

  // The first exit of the run of candidate list c (whose last member is the
  // run's first), with prefix sum `prefix` and `reach` up to date at k-1.
  RunExit firstExit(const int32_t* c, double prefix, double incumbent,
                    const PrefixReach<Rows>& reach) {
    const int32_t first = c[k_ - 1];
    reachedCount_ = reach.count(k_ - 1);
    reachedRows_ = reach.rows();
    unreachedCount_ = 0;
    if (reachedCount_ < k_ - 1) {
      for (int32_t i = 1; i < k_ - 1; ++i) {
        if (!reach.isReached(i, k_ - 1)) unreached_[unreachedCount_++] = c[i];
      }
      meter_.add(k_);
    }
    if constexpr (Rows::kBitRows) {
      return firstExitInWords(first, prefix, incumbent);
    } else {
      return firstExitInLists(first, prefix, incumbent);
    }
  }

 private:
  using Handle = typename Rows::Handle;
  using Index = typename Rows::Index;

  // The first exit from the value levels and the sorted out-lists: the
  // first last member that prunes, the first that connects (with the whole
  // prefix reached, the smallest out-neighbour at or above `first` of a
  // prefix member; otherwise the first of those, in order, that also leads
  // to every unreached member, looked for only below the first pruned), and
  // n-1.
  RunExit firstExitInLists(int32_t first, double prefix, double incumbent) {
    const int32_t pruned =
        levels_.firstPruned(first, prefix, incumbent, meter_);
    int32_t connects = n_;
    if (unreachedCount_ == 0) {
      for (int32_t i = 0; i < reachedCount_; ++i) {
        connects =
            std::min(connects, rows_.firstAtOrAbove(reachedRows_[i], first));
      }
      meter_.add(reachedCount_);
    } else {
      connects = firstCompletingInLists(first, std::min(pruned - 1, n_ - 1));
    }
    if (pruned < n_ && pruned <= connects) return {pruned, ExitKind::Prune};
    if (connects < n_) return {connects, ExitKind::Improve};
    return {n_ - 1, ExitKind::End};
  }

  // The first out-neighbour of a reached prefix member in first..last that
  // reaches every unreached member, or n: the reached members' lists merged
  // in increasing order.
  int32_t firstCompletingInLists(int32_t first, int32_t last) {
    for (int32_t i = 0; i < reachedCount_; ++i) {
      const Handle row = reachedRows_[i];
      cursor_[i] =
          std::lower_bound(row.begin, row.end, static_cast<Index>(first));
    }
    for (;;) {
      int32_t x = n_;
      for (int32_t i = 0; i < reachedCount_; ++i) {
        if (cursor_[i] != reachedRows_[i].end) {
          x = std::min(x, static_cast<int32_t>(*cursor_[i]));
        }
      }
      meter_.add(reachedCount_);
      if (x > last) return n_;
      if (reachesUnreached(x)) return x;
      for (int32_t i = 0; i < reachedCount_; ++i) {
        if (cursor_[i] != reachedRows_[i].end &&
            *cursor_[i] == static_cast<Index>(x)) {
          ++cursor_[i];
        }
      }
    }
  }

  Word arcsFromReached(int32_t w) const {
    Word bits = 0;
    for (int32_t i = 0; i < reachedCount_; ++i) bits |= reachedRows_[i][w];
    return bits;
  }

  // Last members of word w whose sum does not beat the incumbent.
  Word pruneBits(int32_t w, double prefix, double incumbent) const {
    if (prefix + levels_.blockMin()[w] > incumbent) return 0;
    const int32_t base = w * kWordBits;
    const int32_t count = n_ - base < kWordBits ? n_ - base : kWordBits;
    Word bits = 0;
    for (int32_t b = 0; b < count; ++b) {
      bits |= static_cast<Word>(!(prefix + values_[base + b] > incumbent)) << b;
    }
    return bits;
  }

  RunExit firstExitInWords(int32_t first, double prefix, double incumbent) {
    const int32_t lastWord = (n_ - 1) / kWordBits;
    for (int32_t w = first / kWordBits;; ++w) {
      meter_.add(reachedCount_ + 1);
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
      meter_.add(left);
      for (int32_t i = 0; i < left;) {
        if (rows_.hasArc(from, pending_[i])) {
          stack_[top++] = pending_[i];
          pending_[i] = pending_[--left];
        } else {
          ++i;
        }
      }
    }
    return left == 0;
  }

  Rows& rows_;
  int32_t n_;
  int32_t k_;
  const double* values_;
  WorkMeter& meter_;
  // Over bit rows the word scan reads every block's minimum, so the
  // levels cover all values; over lists they cover none until the first
  // search for a pruned member, and then grow as the walk looks on.
  ValueLevels levels_;
  const Handle* reachedRows_ = nullptr;
  std::vector<int32_t> unreached_;
  std::vector<int32_t> pending_;
  std::vector<int32_t> stack_;
  std::vector<const Index*> cursor_;  // per reached member, in its list
  int32_t reachedCount_ = 0;
  int32_t unreachedCount_ = 0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_RUN_SETTLE_HPP
