// welm_shell: the launcher. It hands the command line to the framework's entry point.
#include "chrome/app/chrome_main.h"

int main(int argc, const char** argv) {
  return ChromeMain(argc, argv);
}
