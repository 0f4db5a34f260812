// The speech utility process's media.mojom.WelmCaptionTranslator: one per
// bound pipe, owned by its self-owned receiver and living on the service's
// main sequence until the pipe closes. Every translator of the process shares
// one WelmPageTranslator, bound to its own thread-pool sequence, through the
// process's SharedPageTranslator; all work is posted there in order and the
// replies come back to the main sequence.
#ifndef CHROME_SERVICES_SPEECH_WELM_CAPTION_TRANSLATOR_H_
#define CHROME_SERVICES_SPEECH_WELM_CAPTION_TRANSLATOR_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/threading/sequence_bound.h"
#include "chrome/services/speech/welm_page_translator.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace speech {

// The state every caption translator of the process shares: the paths of the
// last bind and the page translator. At most one exists, reachable through
// Get(); used on the service's main sequence only.
class SharedPageTranslator {
 public:
  // A counted reference to the state: the one that exists, fed with the
  // paths when they differ from its own, or a new one.
  class Ref {
   public:
    Ref(Ref&& other);
    Ref& operator=(Ref&& other);
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref();

    SharedPageTranslator* operator->() const { return state_; }

   private:
    friend class SharedPageTranslator;
    explicit Ref(SharedPageTranslator* state);

    SharedPageTranslator* state_ = nullptr;
  };

  static Ref Get(const base::FilePath& runtime_library_path,
                 const base::FilePath& models_dir);

  // The state that exists, or null.
  static SharedPageTranslator* GetExistingForTesting();

  SharedPageTranslator(const SharedPageTranslator&) = delete;
  SharedPageTranslator& operator=(const SharedPageTranslator&) = delete;

  const base::SequenceBound<WelmPageTranslator>& page_translator() const {
    return page_translator_;
  }
  const base::FilePath& models_dir() const { return models_dir_; }
  int ref_count() const { return ref_count_; }

 private:
  SharedPageTranslator(const base::FilePath& runtime_library_path,
                       const base::FilePath& models_dir);
  ~SharedPageTranslator();

  void AddRef();
  void Release();

  SEQUENCE_CHECKER(sequence_checker_);

  int ref_count_ = 0;
  base::FilePath runtime_library_path_;
  base::FilePath models_dir_;
  base::SequenceBound<WelmPageTranslator> page_translator_;
};

// The engine factory and model-directory check of the page translator over
// the real translation engine with these paths.
WelmPageTranslator::EngineFactory MakeTranslationEngineFactory(
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir);
WelmPageTranslator::ModelDirectoryCheck MakeModelDirectoryCheck(
    const base::FilePath& models_dir);

// The reply status of a page translator status: 0 translated, 2 busy, any
// other value failed.
media::mojom::PageBatchStatus ToPageBatchStatus(int32_t status);

class WelmCaptionTranslator : public media::mojom::WelmCaptionTranslator {
 public:
  struct RenderResult {
    bool ok = false;
    std::string shown;
    std::string translated;
  };

  WelmCaptionTranslator(SharedPageTranslator::Ref shared, uint64_t id);
  WelmCaptionTranslator(const WelmCaptionTranslator&) = delete;
  WelmCaptionTranslator& operator=(const WelmCaptionTranslator&) = delete;
  ~WelmCaptionTranslator() override;

  // The render work, on the page translator's sequence.
  static RenderResult RenderOnPageSequence(uint64_t id,
                                           const std::string& text,
                                           const std::string& source,
                                           const std::string& script,
                                           const std::string& target,
                                           WelmPageTranslator* page_translator);

  uint64_t id() const { return id_; }

  // media::mojom::WelmCaptionTranslator:
  void Render(const std::string& text,
              const std::string& source,
              const std::string& script,
              const std::string& target,
              RenderCallback callback) override;
  void TranslatePageBatch(const std::string& source,
                          const std::string& target,
                          const std::vector<std::string>& texts,
                          TranslatePageBatchCallback callback) override;
  void ReleasePageModel() override;

 private:
  void OnRendered(RenderCallback callback, RenderResult result);
  void OnPageBatchTranslated(TranslatePageBatchCallback callback,
                             WelmPageTranslator::PageBatchResult result);

  SEQUENCE_CHECKER(sequence_checker_);

  SharedPageTranslator::Ref shared_;
  const uint64_t id_;
  base::WeakPtrFactory<WelmCaptionTranslator> weak_factory_{this};
};

// Serves `receiver` with a new caption translator over the process's shared
// page translator, on the calling (the service's main) sequence, until the
// pipe closes. The speech recognition service's caption translator binder.
void BindCaptionTranslator(
    mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver,
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir);

}  // namespace speech

#endif  // CHROME_SERVICES_SPEECH_WELM_CAPTION_TRANSLATOR_H_
