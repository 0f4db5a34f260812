#include "chrome/browser/profiles/profile.h"

#include <utility>

#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

Profile::Profile(const base::FilePath& path,
                 std::unique_ptr<PrefService> prefs,
                 scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
    : path_(path),
      prefs_(std::move(prefs)),
      url_loader_factory_(std::move(url_loader_factory)) {}

Profile::~Profile() = default;
