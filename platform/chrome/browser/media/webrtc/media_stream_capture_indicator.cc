/*
 * Tracks the tabs that capture audio in a map from each tab to a small observer of its lifetime.
 * SetIsCapturingAudio adds or erases an entry and then tells the registered observers. When a
 * capturing tab is destroyed, its TabEntry calls OnTabDestroyed, which erases the entry without
 * notifying them.
 */
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"

#include "base/no_destructor.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"

// Forgets a capturing tab when it goes, so that a later tab at the same
// address does not inherit its capture.
class MediaStreamCaptureIndicator::TabEntry
    : public content::WebContentsObserver {
 public:
  TabEntry(MediaStreamCaptureIndicator* indicator,
           content::WebContents* web_contents)
      : content::WebContentsObserver(web_contents), indicator_(indicator) {}

  void WebContentsDestroyed() override {
    // This call deletes the TabEntry it is made from, because the erased map entry owns it.
    // Nothing may use a member after it.
    indicator_->OnTabDestroyed(web_contents());
  }

 private:
  // Not owned. The indicator owns this entry through capturing_tabs_ and so outlives it.
  MediaStreamCaptureIndicator* const indicator_;
};

// static
MediaStreamCaptureIndicator* MediaStreamCaptureIndicator::GetInstance() {
  static base::NoDestructor<MediaStreamCaptureIndicator> instance;
  return instance.get();
}

MediaStreamCaptureIndicator::MediaStreamCaptureIndicator() = default;
MediaStreamCaptureIndicator::~MediaStreamCaptureIndicator() = default;

bool MediaStreamCaptureIndicator::IsCapturingAudio(
    content::WebContents* web_contents) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return capturing_tabs_.contains(web_contents);
}

void MediaStreamCaptureIndicator::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void MediaStreamCaptureIndicator::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void MediaStreamCaptureIndicator::SetIsCapturingAudio(
    content::WebContents* web_contents,
    bool capturing) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A report that repeats the current state stops here: for a tab not yet capturing, true, true,
  // false gives two notifications.
  if (capturing == IsCapturingAudio(web_contents)) {
    return;
  }
  if (capturing) {
    capturing_tabs_[web_contents] =
        std::make_unique<TabEntry>(this, web_contents);
  } else {
    capturing_tabs_.erase(web_contents);
  }
  // The map is updated first, so an observer that calls IsCapturingAudio from its callback sees
  // the new state.
  for (Observer& observer : observers_) {
    observer.OnIsCapturingAudioChanged(web_contents, capturing);
  }
}

void MediaStreamCaptureIndicator::OnTabDestroyed(
    content::WebContents* web_contents) {
  capturing_tabs_.erase(web_contents);
}
