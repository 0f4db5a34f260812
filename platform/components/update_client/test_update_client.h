// Test support: an update client whose checks stay open until the test finishes
// them.
#ifndef COMPONENTS_UPDATE_CLIENT_TEST_UPDATE_CLIENT_H_
#define COMPONENTS_UPDATE_CLIENT_TEST_UPDATE_CLIENT_H_

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/check.h"
#include "components/update_client/update_client.h"

namespace update_client {

class TestUpdateClient : public UpdateClient {
 public:
  struct Check {
    std::vector<std::string> ids;
    bool is_foreground;
    Callback callback;
  };

  // UpdateClient:
  void Update(const std::vector<std::string>& ids,
              bool is_foreground,
              Callback callback) override {
    checks_.push_back({ids, is_foreground, std::move(callback)});
  }

  // Checks asked for and not yet finished, oldest first.
  const std::deque<Check>& checks() const { return checks_; }

  // Finishes the oldest open check with |error|.
  void FinishCheck(Error error) {
    CHECK(!checks_.empty());
    Callback callback = std::move(checks_.front().callback);
    checks_.pop_front();
    std::move(callback).Run(error);
  }

 private:
  ~TestUpdateClient() override = default;

  std::deque<Check> checks_;
};

}  // namespace update_client

#endif  // COMPONENTS_UPDATE_CLIENT_TEST_UPDATE_CLIENT_H_
