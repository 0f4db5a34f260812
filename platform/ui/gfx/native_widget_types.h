// Stand-in for the platform's native window handles. Headless, a native view
// is the handle of a views::Widget's window, which Widget can map back.
#ifndef UI_GFX_NATIVE_WIDGET_TYPES_H_
#define UI_GFX_NATIVE_WIDGET_TYPES_H_

namespace gfx {

struct HeadlessNativeWindow;
using NativeView = HeadlessNativeWindow*;
using NativeWindow = HeadlessNativeWindow*;

}  // namespace gfx

#endif  // UI_GFX_NATIVE_WIDGET_TYPES_H_
