// Stand-in for the platform's start-up hooks: additions take part in the browser's start-up and
// shutdown through these steps, called in this order on the UI thread.
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_EXTRA_PARTS_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_EXTRA_PARTS_H_

class Profile;

class ChromeBrowserMainExtraParts {
 public:
  virtual ~ChromeBrowserMainExtraParts() = default;

  // Before the main loop runs; local state exists, the profile does not yet.
  virtual void PreMainMessageLoopRun() {}
  // After the profile is loaded.
  virtual void PostProfileInit(Profile* profile, bool is_initial_profile) {}
  // After the browser has started.
  virtual void PostBrowserStart() {}
  // Before threads stop and the profile is destroyed.
  virtual void PostMainMessageLoopRun() {}
};

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_EXTRA_PARTS_H_
