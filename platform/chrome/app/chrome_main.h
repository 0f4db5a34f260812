// Stand-in for the platform's framework entry point, which the launcher calls.
#ifndef CHROME_APP_CHROME_MAIN_H_
#define CHROME_APP_CHROME_MAIN_H_

extern "C" __attribute__((visibility("default"))) int ChromeMain(int argc, const char** argv);

#endif  // CHROME_APP_CHROME_MAIN_H_
