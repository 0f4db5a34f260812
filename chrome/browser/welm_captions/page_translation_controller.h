// The page-translation state of one tab: the language pair its page is
// translated with, the batches of page texts in flight to the on-device
// translator, the model packs the tab has pinned and whether the translator
// link is up. Each batch becomes one or more translator calls by the chunk
// rule the translator applies too; a busy translator is retried, batches time
// out, and the link and pins are released after a while without work. Owned by
// the tab's PageTranslationService, which implements the delegate; UI thread.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATION_CONTROLLER_H_
#define CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATION_CONTROLLER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/welm_captions/page_batch_rule.h"

namespace welm_captions {

using PageTranslations = std::vector<std::optional<std::string>>;
using PageTranslationReply = base::OnceCallback<void(const PageTranslations&)>;

// Status of one translator call.
enum PageBatchResult : int32_t {
  kPageBatchTranslated = 0,
  kPageBatchFailed = 1,
  kPageBatchBusy = 2,
};

inline constexpr base::TimeDelta kPageBatchTimeout = base::Seconds(30);
inline constexpr base::TimeDelta kPageBatchBusyRetryDelay = base::Seconds(10);
inline constexpr int kPageBatchMaxBusyRetries = 2;
inline constexpr base::TimeDelta kPageTranslationIdleRelease =
    base::Seconds(180);

// "hi>en" for Hindi to English.
std::string PagePairKey(std::string_view source, std::string_view target);

class PageTranslationController {
 public:
  class Delegate {
   public:
    using TranslatePageBatchCallback =
        base::OnceCallback<void(int32_t status, const PageTranslations&)>;

    Delegate() = default;
    Delegate(const Delegate&) = delete;
    Delegate& operator=(const Delegate&) = delete;
    virtual ~Delegate() = default;

    virtual void ConnectTranslator() = 0;
    // Pending replies are dropped.
    virtual void DisconnectTranslator() = 0;
    virtual void ReleasePageModel() = 0;
    virtual void ResetTranslator() = 0;
    virtual void TranslatePageBatch(const std::string& source,
                                    const std::string& target,
                                    const std::vector<std::string>& texts,
                                    TranslatePageBatchCallback callback) = 0;
    virtual bool IsPackReady(int32_t pack_id) = 0;
    virtual void PinPack(int32_t pack_id, bool pin) = 0;
    virtual void DownloadPack(int32_t pack_id) = 0;
    virtual int64_t PackSizeBytes(int32_t pack_id) = 0;
  };

  enum class FailMode { kNulls, kEmpty };

  PageTranslationController(Delegate* delegate, bool off_the_record);
  PageTranslationController(const PageTranslationController&) = delete;
  PageTranslationController& operator=(const PageTranslationController&) =
      delete;
  ~PageTranslationController();

  // Packs 1 ("to_english") and 2 ("from_english") the pair needs, in step
  // order; empty when the pair is not translated on the device.
  static std::vector<int32_t> PacksForPair(std::string_view source,
                                           std::string_view target);

  // `reply` runs exactly once.
  void Translate(const std::vector<std::string>& texts,
                 const std::string& source,
                 const std::string& target,
                 PageTranslationReply reply);
  bool WarmUp(const std::string& source,
              const std::string& target,
              bool pref_enabled,
              bool tab_visible);
  void SetActivePair(std::string_view source, std::string_view target);
  bool IsActivePair(std::string_view source, std::string_view target) const;

  void Cancel();
  void ReleaseAll();
  void OnPrimaryPageChanged(const std::string& key);
  void OnTranslatorDisconnected();
  void OnTabHidden();
  void FailAll(FailMode mode);

  bool PacksReady(std::string_view source, std::string_view target);
  int64_t BytesToDownload(std::string_view source, std::string_view target);
  // False for an off-the-record tab, which never downloads.
  bool StartDownloads(std::string_view source, std::string_view target);

  bool connected() const { return connected_; }
  size_t batches_in_flight() const { return batches_.size(); }
  const std::vector<int32_t>& pinned_packs() const { return pinned_packs_; }
  const std::string& active_key() const { return active_key_; }
  bool idle_timer_running() const { return idle_timer_.IsRunning(); }

 private:
  struct Batch {
    Batch();
    Batch(Batch&&);
    Batch& operator=(Batch&&);
    ~Batch();

    std::vector<std::string> texts;
    std::string source;
    std::string target;
    PageTranslations results;
    size_t next_index = 0;
    int busy_retries = 0;
    PageTranslationReply reply;
  };

  void PinPacks(std::string_view source, std::string_view target);
  void SendBatch(int64_t id);
  void OnBatch(int64_t id, int32_t status, const PageTranslations& results);
  void FinishBatch(int64_t id);
  void OnBatchTimeout(int64_t id);
  void MaybeStartIdleTimer();

  SEQUENCE_CHECKER(sequence_checker_);

  Delegate* const delegate_;
  const bool off_the_record_;
  bool connected_ = false;
  bool model_loaded_ = false;
  int64_t next_batch_id_ = 1;
  std::map<int64_t, Batch> batches_;
  std::vector<int32_t> pinned_packs_;
  std::string warm_key_;
  std::string active_key_;
  base::OneShotTimer idle_timer_;

  base::WeakPtrFactory<PageTranslationController> weak_factory_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATION_CONTROLLER_H_
