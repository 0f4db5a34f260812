// Bindings of the captions' own interfaces of module media.mojom (the form the
// platform's binding generator gives them): the audio tap, its source in the
// browser and the caption translator. Both ends of each pipe use these
// definitions; the receiving side validates every message before the
// implementation sees it.
#ifndef MEDIA_MOJO_MOJOM_WELM_CAPTIONS_MOJOM_H_
#define MEDIA_MOJO_MOJOM_WELM_CAPTIONS_MOJOM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace media::mojom {

// kMinValue and kMaxValue repeat the first and last real values, 0 and 2. The known-value check
// accepts the whole span between them, so the values must stay contiguous, and a status added at
// the end must raise kMaxValue or replies carrying it are refused.
enum class PageBatchStatus : int32_t {
  kTranslated = 0,
  kFailed = 1,
  kBusy = 2,
  kMinValue = 0,
  kMaxValue = 2,
};

// The enum has a fixed underlying type, so any int32_t can be cast to it, including numbers
// without an enumerator. That is why a received status needs this check.
bool IsKnownEnumValue(PageBatchStatus value);

// Declared ahead because the interface names its proxy in Proxy_, while the proxy derives from the
// interface and so has to be defined after it.
class WelmAudioTapProxy;
class WelmAudioTap {
 public:
  static constexpr char Name_[] = "media.mojom.WelmAudioTap";
  using Proxy_ = WelmAudioTapProxy;
  enum MethodIndex : uint32_t { kSendAudio = 0 };

  virtual ~WelmAudioTap() = default;
  // Mono samples at 16 kHz; may be empty.
  virtual void SendAudio(const std::vector<float>& samples) = 0;
};

class WelmAudioTapSourceProxy;
// The caller passes the receiving end of a tap and keeps the remote end, so audio flows from the
// caller of OpenTap to whoever binds `tap`.
class WelmAudioTapSource {
 public:
  // The name and the method index identify a refused message in error reports, as in
  // "media.mojom.WelmAudioTapSource [method index 0]".
  static constexpr char Name_[] = "media.mojom.WelmAudioTapSource";
  using Proxy_ = WelmAudioTapSourceProxy;
  enum MethodIndex : uint32_t { kOpenTap = 0 };

  virtual ~WelmAudioTapSource() = default;
  // `tap` is always valid on the receiving side.
  virtual void OpenTap(const std::string& language,
                       mojo::PendingReceiver<WelmAudioTap> tap) = 0;
};

class WelmCaptionTranslatorProxy;
class WelmCaptionTranslator {
 public:
  static constexpr char Name_[] = "media.mojom.WelmCaptionTranslator";
  using Proxy_ = WelmCaptionTranslatorProxy;
  // An index tells methods apart within one interface only. Sender and receiver must agree on it,
  // so reordering these values changes the message format.
  enum MethodIndex : uint32_t {
    kRender = 0,
    kTranslatePageBatch = 1,
    kReleasePageModel = 2,
  };

  using RenderCallback = base::OnceCallback<
      void(bool ok, const std::string& shown, const std::string& translated)>;
  using TranslatePageBatchCallback = base::OnceCallback<void(
      PageBatchStatus status,
      const std::vector<std::optional<std::string>>& translations)>;

  virtual ~WelmCaptionTranslator() = default;
  // The string references point at copies held for the duration of the call. An implementation
  // that answers later must copy what it still needs; `callback` can be run once.
  virtual void Render(const std::string& text,
                      const std::string& source,
                      const std::string& script,
                      const std::string& target,
                      RenderCallback callback) = 0;
  // `status` speaks for the batch as a whole, while an empty optional in the reply marks a single
  // text that came back without a translation.
  virtual void TranslatePageBatch(const std::string& source,
                                  const std::string& target,
                                  const std::vector<std::string>& texts,
                                  TranslatePageBatchCallback callback) = 0;
  virtual void ReleasePageModel() = 0;
};

// The sending-side implementation of the interface: callers use it like a local object, but the
// call only hands a message to the endpoint.
class WelmAudioTapProxy : public WelmAudioTap, public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void SendAudio(const std::vector<float>& samples) override;
};

class WelmAudioTapSourceProxy : public WelmAudioTapSource,
                                public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void OpenTap(const std::string& language,
               mojo::PendingReceiver<WelmAudioTap> tap) override;
};

class WelmCaptionTranslatorProxy : public WelmCaptionTranslator,
                                   public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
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
};

}  // namespace media::mojom

#endif  // MEDIA_MOJO_MOJOM_WELM_CAPTIONS_MOJOM_H_
