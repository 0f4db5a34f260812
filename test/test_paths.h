// Where tests find their fixtures: committed ones under the source tree,
// generated ones under the build tree. The test runner sets WELM_SOURCE_DIR and
// WELM_BUILD_DIR; without them the paths of the build that compiled the test
// are used.
#ifndef TEST_TEST_PATHS_H_
#define TEST_TEST_PATHS_H_

#include <string_view>

#include "base/files/file_path.h"

namespace welm::test {

base::FilePath GetSourceDir();
base::FilePath GetBuildDir();
// |relative| under the source tree, e.g. "platform/crypto/test_data/x.txt".
base::FilePath GetSourceFixturePath(std::string_view relative);
// |relative| under the build tree, where fixture generators write.
base::FilePath GetBuildFixturePath(std::string_view relative);

}  // namespace welm::test

#endif  // TEST_TEST_PATHS_H_
