// Stand-in for the platform's translate::TranslateScript: the holder of the
// translate script that the browser hands to the renderer for injection.
// Welm assembles it from two resources of the application's resource pack
// instead of downloading it. UI thread.
#ifndef COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_SCRIPT_H_
#define COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_SCRIPT_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"

namespace translate {

// The resources of the page-translation script in the resource pack.
inline constexpr int IDR_TRANSLATE_JS = 41126;
inline constexpr int IDR_WELM_PAGE_TRANSLATE_JS = 41127;

class TranslateScript {
 public:
  using RequestCallback = base::OnceCallback<void(bool success)>;

  // How long an assembled script is kept.
  static constexpr base::TimeDelta kExpirationDelay = base::Days(1);

  TranslateScript();
  TranslateScript(const TranslateScript&) = delete;
  TranslateScript& operator=(const TranslateScript&) = delete;
  ~TranslateScript();

  // The assembled script; empty until a request completed, and after expiry.
  const std::string& data() const { return data_; }

  // Runs `callback` once the script is assembled. A request made while
  // another waits is answered by the same completion.
  void Request(RequestCallback callback);

  void set_api_key(const std::string& api_key) { api_key_ = api_key; }
  void set_server_params(const std::string& params) { server_params_ = params; }

 private:
  void OnScriptFetchComplete(bool success, const std::string& data);
  void Clear() { data_.clear(); }

  std::string api_key_;
  std::string server_params_;
  double request_time_ms_ = 0;
  std::vector<RequestCallback> callbacks_;
  std::string data_;

  base::WeakPtrFactory<TranslateScript> weak_factory_{this};
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CORE_BROWSER_TRANSLATE_SCRIPT_H_
