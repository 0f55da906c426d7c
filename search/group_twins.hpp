// Internal to the search core: nodes of a ball that are interchangeable in
// every group (twins), and the cut they give the best-group search.
#ifndef ZENTROVA_SEARCH_GROUP_TWINS_HPP
#define ZENTROVA_SEARCH_GROUP_TWINS_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "group_bounds.hpp"
#include "group_state.hpp"
#include "seed_ball.hpp"

namespace zentrova {
namespace detail {

// Twins u, v: the same out-neighbours, apart from each other.
//
// The cut: when a state (S, X) leaves out its frontier node f (the loop
// goes on at (S, X + f)), every allowed twin u of f that f dominates joins X
// too. Take a group T of such a state, so holding S and u, not f; u is not
// the seed, which is in S. T' = T - u + f is a group: f has an arc from S,
// and a member w that T reaches along a path through u is reached by T'
// from S through f, then from the node after the last u on that path, an
// out-neighbour of u other than f, so one of f. f dominates u when every
// such T' beats T: with exact sums, when v(f) > v(u), or v(f) = v(u) and f
// < u (T' has the same value and comes first: up to f both hold the same
// members, then T' holds f where T holds a node above f); else when v(f) -
// v(u) passes the rounding of both sums (SumCap::swapRaises). With a sum
// that may overflow no twin dominates, as +Inf ties with +Inf. So no group
// the cut leaves out is the best one: the search still reaches the best
// group.
//
// Twins are found among the nodes with the same out-lists (no arc between
// them) and among those with the same out-lists counting themselves (arcs
// both ways): each an equivalence, whose classes are found by hashing the
// lists and then comparing them.
class TwinCut {
 public:
  void reset() { built_ = false; }
  bool built() const { return built_; }

  // Finds the classes, each in the order of GroupState::byValue; returns
  // the work.
  int64_t build(const GroupState& state, const SumCap& cap) {
    built_ = true;
    cap_ = &cap;
    const auto m = static_cast<std::size_t>(state.ball().size());
    classStart_.clear();
    members_.clear();
    classOf_.assign(m, -1);
    positionOf_.resize(m);
    if (!cap.usable()) return static_cast<int64_t>(m);
    int64_t work = 0;
    for (const bool joined : {false, true}) {
      work += hashLists(state, joined);
      work += formClasses(state.ball(), joined);
    }
    return work;
  }

  // f left out: the allowed twins f dominates join X; returns the work.
  int64_t blockDominated(GroupState& state, int32_t f) const {
    const int32_t at = classOf_[f];
    if (at < 0) return 0;
    const std::size_t end = classEnd(at);
    int64_t work = 0;
    for (std::size_t i = static_cast<std::size_t>(positionOf_[f]) + 1; i < end;
         ++i) {
      ++work;
      const int32_t u = members_[i];
      if (state.allowed(u) && dominates(state, f, u)) state.block(u);
    }
    return work;
  }

 private:
  static uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
  }

  // Later in the class (so lower in value, or equal and higher in number).
  bool dominates(const GroupState& state, int32_t f, int32_t u) const {
    return cap_->replacementBeats(state.value(f), state.value(u));
  }

  // A key per node from its out-list (with itself when joined), the nodes
  // sorted by key and then by value order.
  int64_t hashLists(const GroupState& state, bool joined) {
    const SeedBall& ball = state.ball();
    keyed_.clear();
    for (const int32_t v : state.byValue()) {
      if (classOf_[v] >= 0) continue;
      uint64_t key = joined ? mix(static_cast<uint64_t>(v)) : 0;
      for (const int32_t* to = ball.outBegin(v); to != ball.outEnd(v); ++to) {
        key += mix(static_cast<uint64_t>(*to));
      }
      keyed_.push_back({key, v});
    }
    std::sort(
        keyed_.begin(), keyed_.end(), [&state](const Keyed& a, const Keyed& b) {
          return a.key != b.key ? a.key < b.key
                                : state.rankOf(a.node) < state.rankOf(b.node);
        });
    return 2 * (ball.arcCount() + ball.size());
  }

  // Classes within each run of equal keys, checked list against list.
  int64_t formClasses(const SeedBall& ball, bool joined) {
    int64_t work = 0;
    for (std::size_t i = 0; i < keyed_.size();) {
      std::size_t end = i + 1;
      while (end < keyed_.size() && keyed_[end].key == keyed_[i].key) ++end;
      for (std::size_t a = i; a < end; ++a) {
        const int32_t u = keyed_[a].node;
        if (classOf_[u] >= 0) continue;
        const std::size_t start = members_.size();
        for (std::size_t b = a + 1; b < end; ++b) {
          const int32_t v = keyed_[b].node;
          if (classOf_[v] >= 0) continue;
          work += 1 + (ball.outEnd(u) - ball.outBegin(u));
          if (!sameLists(ball, u, v, joined)) continue;
          if (members_.size() == start) addMember(u);
          addMember(v);
        }
        if (members_.size() > start) classStart_.push_back(start);
      }
      i = end;
    }
    return work;
  }

  void addMember(int32_t v) {
    classOf_[v] = static_cast<int32_t>(classStart_.size());
    positionOf_[v] = static_cast<int32_t>(members_.size());
    members_.push_back(v);
  }

  std::size_t classEnd(int32_t at) const {
    return static_cast<std::size_t>(at) + 1 < classStart_.size()
               ? classStart_[at + 1]
               : members_.size();
  }

  // Not joined: the same out-lists. Joined: arcs both ways, and the same
  // out-lists apart from each other.
  static bool sameLists(const SeedBall& ball, int32_t u, int32_t v,
                        bool joined) {
    if (joined && !(holds(ball.outBegin(u), ball.outEnd(u), v) &&
                    holds(ball.outBegin(v), ball.outEnd(v), u))) {
      return false;
    }
    return sameApart(ball.outBegin(u), ball.outEnd(u), joined ? v : -1,
                     ball.outBegin(v), ball.outEnd(v), joined ? u : -1);
  }

  static bool holds(const int32_t* begin, const int32_t* end, int32_t v) {
    return std::binary_search(begin, end, v);
  }

  // Whether two ascending lists agree once `skipA` is taken from the first
  // and `skipB` from the second (-1: none).
  static bool sameApart(const int32_t* a, const int32_t* aEnd, int32_t skipA,
                        const int32_t* b, const int32_t* bEnd, int32_t skipB) {
    for (;;) {
      if (a != aEnd && *a == skipA) ++a;
      if (b != bEnd && *b == skipB) ++b;
      if (a == aEnd || b == bEnd) return a == aEnd && b == bEnd;
      if (*a != *b) return false;
      ++a;
      ++b;
    }
  }

  struct Keyed {
    uint64_t key;
    int32_t node;
  };

  bool built_ = false;
  const SumCap* cap_ = nullptr;
  std::vector<int32_t> classOf_;     // the class of each node, or -1
  std::vector<int32_t> positionOf_;  // its place in members_
  std::vector<std::size_t> classStart_;
  std::vector<int32_t> members_;  // class by class, in value order
  std::vector<Keyed> keyed_;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_TWINS_HPP
