// Stand-in for the platform's views::ViewAccessibility: what a view tells
// assistive technology; headless it is kept for reading back.
#ifndef UI_VIEWS_ACCESSIBILITY_VIEW_ACCESSIBILITY_H_
#define UI_VIEWS_ACCESSIBILITY_VIEW_ACCESSIBILITY_H_

#include <string>

namespace views {

class ViewAccessibility {
 public:
  void SetName(const std::u16string& name) { name_ = name; }
  const std::u16string& GetCachedName() const { return name_; }
  void SetDescription(const std::u16string& description) {
    description_ = description;
  }
  const std::u16string& GetCachedDescription() const { return description_; }
  void SetIsIgnored(bool ignored) { ignored_ = ignored; }
  bool GetIsIgnored() const { return ignored_; }

 private:
  std::u16string name_;
  std::u16string description_;
  bool ignored_ = false;
};

}  // namespace views

#endif  // UI_VIEWS_ACCESSIBILITY_VIEW_ACCESSIBILITY_H_
