// The main of every test binary.
#include <cstdlib>

#include "base/logging.h"
#include "gtest/gtest.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (const char* v = std::getenv("WELM_VLOG")) {
    logging::SetVlogLevel(std::atoi(v));
  }
  return RUN_ALL_TESTS();
}
