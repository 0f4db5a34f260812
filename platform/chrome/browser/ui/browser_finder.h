// Stand-in for the platform's browser finder: looks up browser windows in the
// BrowserList by tab or profile. UI thread.
#ifndef CHROME_BROWSER_UI_BROWSER_FINDER_H_
#define CHROME_BROWSER_UI_BROWSER_FINDER_H_

class Browser;
class Profile;

namespace content {
class WebContents;
}

namespace chrome {

// The window whose tab strip holds `web_contents`; null when none does.
Browser* FindBrowserWithTab(const content::WebContents* web_contents);
// The most recently active normal window of `profile` (or, when none was ever
// active, the newest); null when it has none. The stand-in's profiles have no
// off-the-record twins, so `match_original_profiles` changes nothing.
Browser* FindTabbedBrowser(Profile* profile, bool match_original_profiles);
// The most recently active window of `profile`, of any type; null when none.
Browser* FindLastActiveWithProfile(Profile* profile);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_FINDER_H_
