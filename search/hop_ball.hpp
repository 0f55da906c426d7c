// Internal to the search core: the nodes near enough to node 0 to be in a
// connected group at all, found a little at a time as the walk goes on.
#ifndef ZENTROVA_SEARCH_HOP_BALL_HPP
#define ZENTROVA_SEARCH_HOP_BALL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bits.hpp"
#include "work_meter.hpp"

namespace zentrova {
namespace detail {

// The nodes within `radius` arcs of node 0, following arcs in their
// direction. In a connected group of k members that contains node 0, every
// member is reached from node 0 along a path inside the group, which has
// at most k-1 arcs; so with radius k-1 every member of every connected
// group is inside the ball. A node outside it is in no connected group,
// and a ball of fewer than k nodes holds none at all.
//
// The breadth-first search is resumable: grow() goes on with it for about
// as much work as it is given, so that a walk that settles a few runs
// never pays for the whole graph. Until it is complete the ball knows of
// no node outside, which only means that nothing is skipped on its
// account.
// The work a ball may take before the walk starts (and then as the walk
// goes on, a share of the walk's): enough for the ball of a small graph,
// or of a node 0 that reaches few nodes, to be complete at once. Over
// lists a step is an arc read: 1,024 of them take in a node 0 that reaches
// up to about a thousand arcs, and are little beside a call that ends in a
// few runs. Over bit rows the one ball that matters is one of fewer than k
// nodes, which no group connects: it is complete once at most k-1 nodes
// are expanded, each for at most a row's build (64 steps a word) and read
// (one a word), so k+1 such rows complete it at once. That is about what
// the walk's first run reads, the rows of its first k-1 members.
template <class Rows>
inline int64_t ballFirstWork(int32_t n, int32_t k) {
  const int64_t row = int64_t{kWordBits + 1} * wordCount(n);
  return Rows::kBitRows ? (int64_t{k} + 1) * row : 1 << 10;
}

template <class Rows>
class HopBall {
 public:
  // `enough`: a count of found nodes at which the ball stops growing,
  // incomplete, until told to grow to the end (see grow).
  HopBall(int32_t n, int32_t radius, int64_t enough)
      : n_(n),
        radius_(radius),
        enough_(enough),
        seen_(new Word[static_cast<std::size_t>(wordCount(n))]()) {
    seen_[0] = 1;
    // Room for a small ball at once: most calls that end at the ball find
    // a handful of nodes, and growing the queue one doubling at a time
    // would cost them more than the rest of their call.
    queue_.reserve(static_cast<std::size_t>(std::min(n, kFirstRoom)));
    queue_.push_back(0);
    layerEnd_ = 1;
  }

  bool complete() const { return complete_; }
  // From now on the ball grows until it is complete.
  void growToTheEnd() { enough_ = int64_t{n_} + 1; }
  int64_t work() const { return work_; }

  // Goes on until about `work` more steps are done or the ball is complete.
  // The steps count the rows it makes the row store build, which the store
  // counts on `meter` (only bit rows are built so: a row from up to n
  // entries, far more than reading it), so that a grow never runs past its
  // work. A caller that only asks whether the ball holds fewer than
  // `enough` nodes has its answer, no, once that many are found: it stops
  // there (an `enough` above n cannot stop it and is not checked).
  void grow(Rows& rows, int64_t work, const WorkMeter& meter) {
    if (complete_) return;
    const int64_t builtFrom = meter.total();
    const int64_t until = work_ + work;
    const bool stopsAtCount = enough_ <= n_;
    for (;;) {
      if (stopsAtCount && size() >= enough_) return;
      int64_t done = work_;
      if constexpr (Rows::kBitRows) done += meter.total() - builtFrom;
      if (done >= until) return;
      if (next_ == layerEnd_) {  // the layer `hops` arcs away is expanded
        ++hops_;
        layerEnd_ = queue_.size();
        if (hops_ >= radius_ || next_ == layerEnd_) {
          finish();
          return;
        }
      }
      const int32_t from = queue_[next_++];
      work_ += rows.forEachAbove(rows.row(from), -1, seen_.get(),
                                 [this](int32_t v) { queue_.push_back(v); });
    }
  }

  // The nodes found so far; all of them once complete.
  int64_t size() const { return static_cast<int64_t>(queue_.size()); }

  // Whether `node` is known to lie outside.
  bool outside(int32_t node) const {
    return complete_ && !testBit(seen_.get(), node);
  }

  // The first node at or above x that is not known to lie outside, or n.
  int32_t firstNotOutsideAtOrAbove(int32_t x) const {
    if (!complete_) return x;
    const auto at = std::lower_bound(queue_.begin(), queue_.end(), x);
    return at == queue_.end() ? n_ : *at;
  }

 private:
  void finish() {
    std::sort(queue_.begin(), queue_.end());
    work_ += static_cast<int64_t>(queue_.size());
    complete_ = true;
  }

  static constexpr int32_t kFirstRoom = 64;

  int32_t n_;
  int32_t radius_;
  int64_t enough_;
  std::unique_ptr<Word[]> seen_;
  std::vector<int32_t> queue_;  // nodes found, in order; sorted once complete
  std::size_t next_ = 0;        // next node of queue_ to expand
  std::size_t layerEnd_ = 0;    // end of the layer `hops_` arcs away
  int32_t hops_ = 0;
  int64_t work_ = 0;
  bool complete_ = false;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_HOP_BALL_HPP
