// Stand-in for the platform's update client as it runs here: no update server
// is reachable from the stand-in, so every check ends with an update-check
// error, reported on the caller's sequence.
#ifndef COMPONENTS_UPDATE_CLIENT_NO_SERVER_UPDATE_CLIENT_H_
#define COMPONENTS_UPDATE_CLIENT_NO_SERVER_UPDATE_CLIENT_H_

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/update_client/update_client.h"

namespace update_client {

class NoServerUpdateClient : public UpdateClient {
 public:
  // UpdateClient:
  void Update(const std::vector<std::string>& ids,
              bool is_foreground,
              Callback callback) override {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(std::move(callback), Error::UPDATE_CHECK_ERROR));
  }

 private:
  ~NoServerUpdateClient() override = default;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_NO_SERVER_UPDATE_CLIENT_H_
