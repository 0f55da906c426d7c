// Internal to the search core: counts the search's work and asks the
// caller's stop check once about every kPollWork steps of it.
#ifndef ZENTROVA_SEARCH_WORK_METER_HPP
#define ZENTROVA_SEARCH_WORK_METER_HPP

#include <algorithm>
#include <cstdint>

#include "search.hpp"

namespace zentrova {
namespace detail {

class WorkMeter {
 public:
  explicit WorkMeter(const StopCheck* stop) : stop_(stop) {}

  // Adds `steps` of work (a word read or written, an arc tested, a sum);
  // throws SearchStopped when the stop check, asked now, says so.
  void add(int64_t steps) {
    sinceCheck_ += steps;
    if (sinceCheck_ >= kPollWork) poll();
  }

  // All the work counted so far.
  int64_t total() const { return polled_ + sinceCheck_; }

 private:
  static constexpr int64_t kPollWork = 1 << 16;

  // Out of line and marked cold, so that the rare check does not shape the
  // code around it.
#if defined(__GNUC__)
  __attribute__((noinline, cold))
#endif
  void
  poll() {
    polled_ += sinceCheck_;
    sinceCheck_ = 0;
    if (stop_ != nullptr && stop_->requested != nullptr &&
        stop_->requested(stop_->context)) {
      throw SearchStopped();
    }
  }

  const StopCheck* stop_;
  int64_t sinceCheck_ = 0;
  int64_t polled_ = 0;
};

// The work of one answer about a part of the walk, counted on the walk's
// meter too, up to a limit. The answer asks affords() before each row it
// reads; a read that would pass the limit is refused, and from then on the
// answer is spent and must give no verdict. So an answer stops within its
// limit, however long the row it would read next.
class AnswerBudget {
 public:
  AnswerBudget(WorkMeter& meter, int64_t limit)
      : meter_(meter), limit_(limit) {}

  void add(int64_t steps) {
    work_ += steps;
    meter_.add(steps);
  }

  // Whether `steps` more may be spent; false once a read was refused.
  bool affords(int64_t steps) {
    if (wanted_ == 0 && work_ + steps > limit_) wanted_ = work_ + steps;
    return wanted_ == 0;
  }

  bool spent() const { return wanted_ != 0 || work_ > limit_; }
  int64_t work() const { return work_; }
  int64_t limit() const { return limit_; }
  // What the answer would have cost at least.
  int64_t least() const { return std::max(work_, wanted_); }

 private:
  WorkMeter& meter_;
  int64_t limit_;
  int64_t work_ = 0;
  int64_t wanted_ = 0;  // the work with the refused read, once there was one
};

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_WORK_METER_HPP
