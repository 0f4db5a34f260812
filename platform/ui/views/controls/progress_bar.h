// Stand-in for the platform's views::ProgressBar: a value from 0 to 1, or
// indeterminate for a value outside that range.
#ifndef UI_VIEWS_CONTROLS_PROGRESS_BAR_H_
#define UI_VIEWS_CONTROLS_PROGRESS_BAR_H_

#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

namespace views {

class ProgressBar : public View {
  METADATA_HEADER(ProgressBar, View)

 public:
  static constexpr int kDefaultPreferredHeight = 5;

  ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar() override;

  void SetValue(double value) { value_ = value; }
  double GetValue() const { return value_; }
  bool IsIndeterminate() const { return value_ < 0.0 || value_ > 1.0; }
  void SetPreferredHeight(int height);

 protected:
  // View:
  gfx::Size CalculatePreferredSize(
      const SizeBounds& available_size) const override;
  void OnPaint(gfx::Canvas* canvas) override;

 private:
  double value_ = 0.0;
  int preferred_height_ = kDefaultPreferredHeight;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_PROGRESS_BAR_H_
