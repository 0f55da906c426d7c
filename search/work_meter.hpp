// Internal to the search core: counts the search's work and asks the
// caller's stop check once about every kPollWork steps of it.
#ifndef ZENTROVA_SEARCH_WORK_METER_HPP
#define ZENTROVA_SEARCH_WORK_METER_HPP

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

}  // namespace detail
}  // namespace zentrova

#endif  // ZENTROVA_SEARCH_WORK_METER_HPP
