// Stand-in for blink's HTMLAudioElement.
#ifndef THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_AUDIO_ELEMENT_H_
#define THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_AUDIO_ELEMENT_H_

#include "third_party/blink/renderer/core/html/media/html_media_element.h"

namespace blink {

// Leaves IsHTMLVideoElement() false, so a start of playback reaches the observers but asks for no
// rectangle reporter. The caller supplies the tag name.
class HTMLAudioElement final : public HTMLMediaElement {
 public:
  using HTMLMediaElement::HTMLMediaElement;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_RENDERER_CORE_HTML_MEDIA_HTML_AUDIO_ELEMENT_H_
