// Stand-in for the platform's MediaStreamCaptureIndicator: which tabs capture
// microphone audio, with observers of the changes. One per process, UI thread.
#ifndef CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_STREAM_CAPTURE_INDICATOR_H_
#define CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_STREAM_CAPTURE_INDICATOR_H_

#include <map>
#include <memory>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"

namespace content {
class WebContents;
}

class MediaStreamCaptureIndicator {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnIsCapturingAudioChanged(content::WebContents* web_contents,
                                           bool is_capturing_audio) {}

   protected:
    ~Observer() override = default;
  };

  // The process-wide indicator (the platform reaches it through its media
  // capture devices dispatcher).
  static MediaStreamCaptureIndicator* GetInstance();

  MediaStreamCaptureIndicator();
  MediaStreamCaptureIndicator(const MediaStreamCaptureIndicator&) = delete;
  MediaStreamCaptureIndicator& operator=(const MediaStreamCaptureIndicator&) =
      delete;
  ~MediaStreamCaptureIndicator();

  bool IsCapturingAudio(content::WebContents* web_contents) const;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // A stream of `web_contents` starts or stops capturing microphone audio (the
  // platform's media stream UI reports this).
  void SetIsCapturingAudio(content::WebContents* web_contents, bool capturing);

 private:
  class TabEntry;
  void OnTabDestroyed(content::WebContents* web_contents);

  SEQUENCE_CHECKER(sequence_checker_);
  std::map<content::WebContents*, std::unique_ptr<TabEntry>> capturing_tabs_;
  base::ObserverList<Observer> observers_;
};

#endif  // CHROME_BROWSER_MEDIA_WEBRTC_MEDIA_STREAM_CAPTURE_INDICATOR_H_
