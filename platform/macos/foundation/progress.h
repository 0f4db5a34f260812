// Stand-in for Foundation's `Progress` (the fraction completed).
#ifndef MACOS_FOUNDATION_PROGRESS_H_
#define MACOS_FOUNDATION_PROGRESS_H_

#include <functional>
#include <utility>

namespace foundation {

class Progress {
 public:
  // The producer tells the fraction when asked; it may be read from any thread.
  explicit Progress(std::function<double()> fraction)
      : fraction_(std::move(fraction)) {}

  double fractionCompleted() const { return fraction_(); }

 private:
  const std::function<double()> fraction_;
};

}  // namespace foundation

#endif  // MACOS_FOUNDATION_PROGRESS_H_
