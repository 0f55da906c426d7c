// Internal to the search core: what a shortcut of the best-group search may
// spend, by what it spares.
#ifndef ZENTROVA_SEARCH_GROUP_BUDGET_HPP
#define ZENTROVA_SEARCH_GROUP_BUDGET_HPP

#include <cstdint>

namespace zentrova {
namespace detail {

// A shortcut (the dominator bound) may spend a thirty-second of the rest of
// the search's work plus a quarter of what its cuts spared, each cut
// pricing what it spares at the mean work of the loops at its depth. Before
// each step it spends, it asks whether what it has spent with that step
// (or, for a step of unknown cost, before it) stays within that: so a
// shortcut that spares nothing adds a thirty-second of the search's counted
// work and one step at most; one whose cuts spare four times what it spends
// is never held back (rent or buy: it goes on buying while its purchases
// pay), and so it still pays for itself where the price of a cut is up to
// four times what the cut really spares. Its counted steps may cost more
// instructions than the rest's. What it spends and spares is counted, not
// timed, so the same input always takes the same path. `start` shifts the
// rest's work: tests give a huge one, so that the shortcut acts at every
// chance, or a negative one.
class ShortcutBudget {
 public:
  void reset(int64_t start) {
    start_ = start;
    spent_ = 0;
    spared_ = 0;
  }

  bool affords(int64_t next, int64_t restWork) const {
    return 32 * (spent_ + next) <= restWork + start_ + 8 * spared_;
  }
  // Whether a purchase of `cost` stays within `worth`, what it can spare
  // at most; `start` shifts that as it shifts the rest's work.
  bool within(int64_t cost, int64_t worth) const {
    return cost <= worth + start_;
  }
  void spend(int64_t work) { spent_ += work; }
  void spare(int64_t work) { spared_ += work; }

 private:
  int64_t start_ = 0;
  int64_t spent_ = 0;
  int64_t spared_ = 0;
};

// What the path bound (group_paths.hpp) may spend at a state of a loop: the
// rest's work in the loop since the bound's last mark there (or since the
// loop began), less the bound's own work in that time, below this loop and
// above; a mark that would spend more is given up (rent or buy: a loop buys
// a mark once it has paid that much in rent). Proof that the bound's work W
// is at most the rest's R over every interval of a loop that ends with a
// mark, and so over the whole search: the loops that begin within the
// interval end within it (a mark is made at a state of the loop, when no
// loop below it is open), so by induction their marks spent at most the
// rest's work within them, P <= R; the mark spends at most R - P; so W <= R.
// The search's counted work is thus at most twice all else's (the marks
// bought ahead, see MarksAhead, count as else). A mark is
// asked for once the allowance reaches twice what marks have cost on the
// mean (before any, two passes over the ball), so that most marks asked end
// within it (no more than half of them cost twice the mean), and after a
// mark given up, twice its allowance: so a loop gives up marks at most once
// per doubling. `start` shifts every allowance; tests give a huge one, so
// that the bound marks at every chance.
struct PathRent {
  int64_t total = 0;  // the meter's total when the interval began
  int64_t spent = 0;  // the bound's work by then
  int64_t need = 0;   // the allowance the next mark waits for

  int64_t allowance(int64_t totalNow, int64_t spentNow, int64_t start) const {
    const int64_t below = spentNow - spent;
    return (totalNow - total) - 2 * below + start;
  }
  void restart(int64_t totalNow, int64_t spentNow) {
    total = totalNow;
    spent = spentNow;
  }
};

// What the path bound may spend on marks bought ahead of the rent: at a
// state whose loop has not yet paid the rent for a mark, when the loops
// that ended at its depth cost, on the mean and leaving out the path
// bound's own work, at least twice what a mark is expected to cost (the
// rent's own price, foreseen rather than paid). Each is stopped at twice
// the expected cost, and is bought only while those bought so far with
// that limit stay within the rest's work R (all but the path bound's): so
// they spend W_a <= R. The marks of the rent see them as the rest
// (PathRent), so they spend W_r <= R + W_a; the search's counted work is
// thus at most R + W_r + W_a <= 4 R. `start` shifts the rest's work; tests
// give a huge one, so that every state the rent passes over buys ahead,
// with no limit.
class MarksAhead {
 public:
  void reset(int64_t start) {
    start_ = start;
    spent_ = 0;
  }
  // Where a mark bought ahead stops, a mark's expected cost `expected`.
  int64_t limit(int64_t expected) const {
    return start_ > 0 ? start_ : 2 * expected;
  }
  // Whether a mark may be bought ahead: the mean work of the loops at its
  // depth is `loopWork`.
  bool affords(int64_t loopWork, int64_t expected, int64_t restWork) const {
    if (start_ > 0) return true;
    return loopWork >= 2 * expected && spent_ + limit(expected) <= restWork;
  }
  void spend(int64_t work) { spent_ += work; }
  int64_t spent() const { return spent_; }

 private:
  int64_t start_ = 0;
  int64_t spent_ = 0;
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_GROUP_BUDGET_HPP
