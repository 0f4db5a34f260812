// Stand-in for the platform's views class checks through class metadata.
#ifndef UI_VIEWS_VIEW_UTILS_H_
#define UI_VIEWS_VIEW_UTILS_H_

#include "ui/views/view.h"

namespace views {

// True for V and classes derived from it.
template <typename V>
bool IsViewClass(const View* view) {
  return view && view->GetClassMetaData()->IsSameOrDerivedFrom(V::MetaData());
}

template <typename V>
V* AsViewClass(View* view) {
  return IsViewClass<V>(view) ? static_cast<V*>(view) : nullptr;
}

template <typename V>
const V* AsViewClass(const View* view) {
  return IsViewClass<V>(view) ? static_cast<const V*>(view) : nullptr;
}

}  // namespace views

#endif  // UI_VIEWS_VIEW_UTILS_H_
