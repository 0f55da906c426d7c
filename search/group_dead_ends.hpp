// Internal to the search core: the dead-end cut of the best-group search.
#ifndef ZENTROVA_SEARCH_GROUP_DEAD_ENDS_HPP
#define ZENTROVA_SEARCH_GROUP_DEAD_ENDS_HPP

#include <cstdint>

#include "group_bounds.hpp"
#include "group_state.hpp"

namespace zentrova {
namespace detail {

// A dead end of a state (S, X): a node u outside S whose every out-neighbour
// lies in S (GroupState::trackDeadEnds).
//
// The cut: when a state (S, X) leaves out its frontier node f (the loop goes
// on at (S, X + f)), every allowed dead end u that comes after f in value
// order and that f beats in place of it (SumCap::replacementBeats) joins X
// too. Take a group T of a state at or below (S, X + f), so holding S and u,
// not f; u is not the seed, which is in S. T' = T - u + f is a group: f has
// an arc from S, which T' holds, and a member w that T reaches along a path
// through u is reached in T' along the part of that path after its last u,
// which starts in S (every arc from u leads there) and avoids u. T' beats T,
// so T is not the best group; as each such step beats the group before, the
// best group is never left out. S only grows below (S, X + f), so u stays a
// dead end there, but the cut needs it only where it acts. With a sum that
// may overflow no node beats another, as +Inf ties with +Inf.
class DeadEndCut {
 public:
  // f left out: the dead ends it beats join X, `blocked` of them; returns
  // the work.
  static int64_t blockBeaten(GroupState& state, const SumCap& cap, int32_t f,
                             int32_t& blocked) {
    blocked = 0;
    if (!cap.usable()) return 0;
    const double value = state.value(f);
    int64_t work = 0;
    // Later in value order means lower in value, so once f beats one dead
    // end it beats every later one (the rounded difference only grows).
    bool beats = false;
    work += state.forAllowedDeadEndsAfter(state.rankOf(f), [&](int32_t u) {
      ++work;
      beats = beats || cap.replacementBeats(value, state.value(u));
      if (beats) {
        state.block(u);
        ++blocked;
      }
      return true;
    });
    return work;
  }
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_DEAD_ENDS_HPP
