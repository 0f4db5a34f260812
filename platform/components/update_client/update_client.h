// Stand-in for the platform's update client: error codes, component installers,
// and the client that checks for and applies component updates.
#ifndef COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_
#define COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted.h"

namespace update_client {

enum class Error {
  NONE = 0,
  UPDATE_IN_PROGRESS = 1,
  UPDATE_CANCELED = 2,
  RETRY_LATER = 3,
  SERVICE_ERROR = 4,
  UPDATE_CHECK_ERROR = 5,
  CRX_NOT_FOUND = 6,
  INVALID_ARGUMENT = 7,
  BAD_CRX_DATA_CALLBACK = 8,
};

using Callback = base::OnceCallback<void(Error error)>;

// Installs the payload of one component; owned jointly by its registration and
// the update client.
class CrxInstaller : public base::RefCountedThreadSafe<CrxInstaller> {
 public:
  // Removes what the installer installed, when its component is unregistered.
  virtual void Uninstall() {}

 protected:
  friend class base::RefCountedThreadSafe<CrxInstaller>;
  virtual ~CrxInstaller() = default;
};

// Checks the update server for the given components and installs what it
// offers; the callback runs on the caller's sequence once the whole check has
// finished.
class UpdateClient : public base::RefCountedThreadSafe<UpdateClient> {
 public:
  virtual void Update(const std::vector<std::string>& ids,
                      bool is_foreground,
                      Callback callback) = 0;

 protected:
  friend class base::RefCountedThreadSafe<UpdateClient>;
  virtual ~UpdateClient() = default;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_UPDATE_CLIENT_H_
