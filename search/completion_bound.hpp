// Internal to the search core: an upper bound on the sum of any connected
// completion of a prefix, from the layers in which its added members can
// lie.
#ifndef ZENTROVA_SEARCH_COMPLETION_BOUND_HPP
#define ZENTROVA_SEARCH_COMPLETION_BOUND_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace zentrova {
namespace detail {

// Whether v is an integer of magnitude at most 2^40, so that sums of such
// values stay exact.
inline bool isSmallInteger(double v) {
  return std::fabs(v) <= 0x1p40 && v == std::trunc(v);
}

// gamma_m = m u / (1 - m u), u = 2^-53: the relative bound on the rounding
// of a sum of m + 1 terms.
inline double gamma(int32_t m) {
  const double u = std::numeric_limits<double>::epsilon() / 2;
  return m * u / (1.0 - m * u);
}

// The sums a bound stands for stay finite, and its rounding follows the
// model below, when the prefix P and every value x that can be added
// satisfy |P| + m max|x| <= 2^1023 as computed. The computed figure is at
// least the exact one times (1 - u)^2, so then the exact one is at most
// 2^1023 (1 + 3u); every partial sum of a list of the part, in member
// order, and of any bound over m of those values, and the bound plus its
// margin, are at most that times 1 + 2 gamma_(m+2) in magnitude, below the
// largest double, 2^1024 (1 - u). Otherwise a list's sum may overflow
// along the way: to +inf, which beats every finite incumbent whatever the
// values after it, or to -inf; and a bound's own sum may overflow, or give
// NaN (inf - inf). So beyond it no bound is used.
inline constexpr double kLargestSafeMagnitude = 0x1p1023;

inline bool sumsStayFinite(double prefix, int32_t places, double maxAbs) {
  return std::fabs(prefix) + places * maxAbs <= kLargestSafeMagnitude;
}

// 2 gamma_(m+2): with the magnitude, the margin for rounding below.
inline double marginFactor(int32_t places) { return 2.0 * gamma(places + 2); }

// The margin for a bound over m values with magnitude |P| + sum |y|:
// factor = marginFactor(m) times it, plus 2^-1073. Sums lose nothing to
// underflow (a sum below 2^-1022 is exact), but a product that falls
// below 2^-1022 may lose up to 2^-1075 of it; the margin is at most two
// products away from its exact value.
inline double roundingMargin(double factor, double magnitude) {
  return factor * magnitude + 0x1p-1073;
}

// Keeps in `top` the `count` best values seen, best first.
inline void keepBest(std::vector<double>& top, double v, int32_t count) {
  if (count <= 0) return;
  if (static_cast<int32_t>(top.size()) == count) {
    if (!(v > top.back())) return;
    top.pop_back();
  }
  top.insert(std::upper_bound(top.begin(), top.end(), v,
                              [](double a, double b) { return a > b; }),
             v);
}

// A list completes a prefix (sum P, as the walk has added it) with
// `places` = m added members. Each candidate node x has a layer t(x) >= 1:
// the least number of added nodes (x included) on any path from node 0 to
// x through kept members and candidates. In a connected list, each added
// member x is reached along a path inside the list whose added nodes
// y_1..y_s = x (s >= t(x)) have t(y_i) <= i; so a member at layer t or
// beyond comes with t-1 others at layers below t, and at most m-t+1
// members lie at layer t or beyond. Those nested limits form a laminar
// matroid, so taking candidates greedily by value, each when every limit
// allows it, gives the largest sum any list can have (and, when fewer
// than m can be taken, no list exists). Only the best m-t+1 values of
// each layer t can ever be taken, so only those are kept.
//
// The sums are rounded: a list's sum s^ is P + x_1 + ... + x_m added in
// member order, and |s^ - s| <= gamma_m (|P| + sum |x_i|), gamma_m =
// m u / (1 - m u), u = 2^-53. As x + gamma |x| grows with x, the greedy
// choice y bounds that too: s^ <= (P + sum y) + gamma_m (|P| + sum |y|).
// The bound B^ is itself rounded by as much again, and so is the margin
// and the final addition: so no list beats the incumbent when
// B^ + 2 gamma_(m+2) (|P| + sum |y|) does not. When the prefix and every
// candidate value are integers of magnitude at most 2^40 and m < 2^12,
// every partial sum is an integer below 2^53, so all sums are exact and
// the margin is 0: a bound equal to the incumbent then rules a list out,
// as an equal sum never beats. NaN values never beat anything and are
// not candidates; with an infinite value or prefix the bound is not used,
// nor where the sums may overflow (sumsStayFinite, from the largest
// magnitude of a candidate: every added member of a list is one).
class CompletionBound {
 public:
  explicit CompletionBound(int32_t maxPlaces)
      : best_(static_cast<std::size_t>(maxPlaces) + 1),
        chosen_(best_.size(), 0),
        cursor_(best_.size(), 0),
        roomAt_(best_.size() + 1, 0) {}

  void start(int32_t places) {
    places_ = places;
    usable_ = true;
    exact_ = true;
    maxAbs_ = 0;
    for (int32_t t = 1; t <= places; ++t) best_[t].clear();
  }

  // A candidate at `layer` (1..places) with `value`.
  void add(int32_t layer, double value) {
    if (std::isnan(value)) return;
    if (std::isinf(value)) usable_ = false;
    if (exact_ && !isSmallInteger(value)) exact_ = false;
    maxAbs_ = std::max(maxAbs_, std::fabs(value));
    keepBest(best_[layer], value, places_ - layer + 1);
  }

  // Whether some list might still beat `incumbent`: false only when no
  // list exists or none can beat it. True when the bound is not usable.
  bool mayBeat(double prefix, double incumbent) {
    if (!usable_ || !std::isfinite(prefix)) return true;
    double sum = prefix;
    double magnitude = std::fabs(prefix);
    int32_t taken = 0;
    for (int32_t t = 1; t <= places_; ++t) {
      chosen_[t] = 0;
      cursor_[t] = 0;
    }
    while (taken < places_) {
      const int32_t layer = bestOpenLayer();
      if (layer == 0) return false;  // fewer than m can be taken
      const double v = best_[layer][cursor_[layer]++];
      sum += v;
      magnitude += std::fabs(v);
      ++chosen_[layer];
      ++taken;
    }
    return sumMayBeat(sum, magnitude, prefix, incumbent);
  }

  // Whether the values added so far allow a bound at all (none infinite).
  bool usable() const { return usable_; }

  // Whether a bound `sum` of the prefix and m candidates' values
  // (magnitude: |P| plus the values' magnitudes) may beat the incumbent,
  // with the margin for rounding above, none when every value added and
  // the prefix are small integers; always true where sums may overflow.
  bool sumMayBeat(double sum, double magnitude, double prefix,
                  double incumbent) const {
    if (!sumsStayFinite(prefix, places_, maxAbs_)) return true;
    if (exact_ && places_ < 4096 && isSmallInteger(prefix)) {
      return sum > incumbent;
    }
    return sum + roundingMargin(marginFactor(places_), magnitude) > incumbent;
  }

 private:
  // The layer of the best candidate left that every limit allows, or 0.
  int32_t bestOpenLayer() {
    int32_t bestLayer = 0;
    double bestValue = 0;
    int32_t atOrBeyond = 0;  // chosen at layers >= t, for t from the top
    // A candidate at layer t needs room at every limit s <= t: chosen at
    // layers >= s below m-s+1.
    for (int32_t t = places_; t >= 1; --t) {
      atOrBeyond += chosen_[t];
      roomAt_[t] = (places_ - t + 1) - atOrBeyond;
    }
    int32_t room = std::numeric_limits<int32_t>::max();
    for (int32_t t = 1; t <= places_; ++t) {
      room = std::min(room, roomAt_[t]);
      if (room <= 0) break;
      if (cursor_[t] < best_[t].size()) {
        const double v = best_[t][cursor_[t]];
        if (bestLayer == 0 || v > bestValue) {
          bestLayer = t;
          bestValue = v;
        }
      }
    }
    return bestLayer;
  }

  int32_t places_ = 0;
  bool usable_ = true;
  bool exact_ = true;                      // every value added a small integer
  double maxAbs_ = 0;                      // the largest |value| added
  std::vector<std::vector<double>> best_;  // per layer, best first
  std::vector<int32_t> chosen_;
  std::vector<std::size_t> cursor_;  // next of best_[t] to take
  std::vector<int32_t> roomAt_;      // places left under limit t
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_COMPLETION_BOUND_HPP
