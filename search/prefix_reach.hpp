// Internal to the search core: which members of each prefix of the
// candidate list are reached from member 0, kept from one run to the next.
#ifndef ZENTROVA_SEARCH_PREFIX_REACH_HPP
#define ZENTROVA_SEARCH_PREFIX_REACH_HPP

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zentrova {
namespace detail {

// For the prefix of depth t, the members c[0..t-1], the positions reached
// from position 0 by arcs between those members only. A prefix's members
// are all members of every deeper prefix, so a position once reached stays
// reached at every greater depth: one number per position, the depth at
// which it is first reached, describes every depth at once. Positions are
// listed in the order they were reached, which is also the order of those
// depths, so that forgetting the depths past a changed member drops a tail
// of the list: the work follows what changed since the last run.
template <class Rows>
class PrefixReach {
 public:
  explicit PrefixReach(int32_t k)
      : reachedAt_(static_cast<std::size_t>(k), kNever),
        countAt_(static_cast<std::size_t>(k) + 1, 0),
        order_(static_cast<std::size_t>(k)),
        rowOf_(static_cast<std::size_t>(k)) {}

  using Handle = typename Rows::Handle;

  // Starts over for a list whose member 0 has the out-row `row0`.
  void reset(Handle row0) {
    for (auto& at : reachedAt_) at = kNever;
    reachedAt_[0] = 1;
    order_[0] = 0;
    rowOf_[0] = row0;
    length_ = 1;
    countAt_[1] = 1;
    valid_ = 1;
  }

  // Members from position `position` on were replaced: only the prefixes
  // that end before it still hold.
  void changedFrom(int32_t position) {
    if (position >= valid_) return;
    valid_ = position < 1 ? 1 : position;
    while (length_ > countAt_[valid_]) reachedAt_[order_[--length_]] = kNever;
  }

  // Brings every depth up to `depth` up to date for the list c, counting
  // each arc test on `meter`.
  template <class Meter>
  void extendTo(int32_t depth, const int32_t* c, Rows& rows, Meter& meter) {
    for (; valid_ < depth; ++valid_) meter.add(addMember(valid_, c, rows));
  }

  // Positions reached at `depth` (kept up to date), in reach order, and
  // the out-row of each.
  int32_t count(int32_t depth) const { return countAt_[depth]; }
  const int32_t* order() const { return order_.data(); }
  const Handle* rows() const { return rowOf_.data(); }
  bool isReached(int32_t position, int32_t depth) const {
    return reachedAt_[position] <= depth;
  }

 private:
  static constexpr int32_t kNever = std::numeric_limits<int32_t>::max();

  // Adds position t (node c[t]) to the prefix of depth t. It is reached
  // when a reached member has an arc to it; then every position it leads
  // to through unreached members is reached too.
  int64_t addMember(int32_t t, const int32_t* c, Rows& rows) {
    int64_t work = 0;
    bool reached = false;
    for (int32_t i = 0; i < length_ && !reached; ++i, ++work) {
      reached = Rows::has(rowOf_[i], c[t]);
    }
    if (reached) {
      const int32_t firstNew = length_;
      push(t, t + 1, c, rows);
      // Only when some of positions 0..t-1 are still unreached.
      for (int32_t q = firstNew; q < length_ && length_ < t + 1; ++q) {
        for (int32_t w = 1; w < t; ++w, ++work) {
          if (reachedAt_[w] == kNever && Rows::has(rowOf_[q], c[w])) {
            push(w, t + 1, c, rows);
          }
        }
      }
    }
    countAt_[t + 1] = length_;
    return work;
  }

  void push(int32_t position, int32_t depth, const int32_t* c, Rows& rows) {
    reachedAt_[position] = depth;
    order_[length_] = position;
    rowOf_[length_] = rows.row(c[position]);
    ++length_;
  }

  std::vector<int32_t> reachedAt_;  // depth first reached, or kNever
  std::vector<int32_t> countAt_;    // countAt_[t]: positions reached at t
  std::vector<int32_t> order_;      // positions in the order reached
  std::vector<Handle> rowOf_;       // out-row of order_[i]
  int32_t length_ = 0;
  int32_t valid_ = 1;  // depths up to valid_ are up to date
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_PREFIX_REACH_HPP
