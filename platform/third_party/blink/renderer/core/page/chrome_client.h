// Stand-in for blink's ChromeClient: what the page asks of the embedding
// window, here the device scale factor behind WindowToViewportScalar.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_PAGE_CHROME_CLIENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_PAGE_CHROME_CLIENT_H_

namespace blink {

class LocalFrame;

class ChromeClient {
 public:
  // `value` DIPs of the window in the viewport's physical pixels.
  float WindowToViewportScalar(LocalFrame* frame, float value) const {
    return value * device_scale_factor_;
  }
  void SetDeviceScaleFactor(float scale) { device_scale_factor_ = scale; }

 private:
  float device_scale_factor_ = 1;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_PAGE_CHROME_CLIENT_H_
