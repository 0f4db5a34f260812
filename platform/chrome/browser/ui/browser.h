// Stand-in for the platform's Browser: one browser window's model (its type,
// profile, tab strip and per-window features). The stand-in has no native
// window: whoever creates a Browser owns it, and it is registered with the
// BrowserList from construction to destruction.
#ifndef CHROME_BROWSER_UI_BROWSER_H_
#define CHROME_BROWSER_UI_BROWSER_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "chrome/browser/ui/browser_window/public/browser_window_features.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "content/public/browser/web_contents_delegate.h"

class Profile;
class TabStripModel;

// UI thread only.
class Browser : public TabStripModelObserver,
                public content::WebContentsDelegate {
 public:
  enum Type {
    // A normal tabbed window.
    TYPE_NORMAL,
    TYPE_POPUP,
    TYPE_APP,
    TYPE_DEVTOOLS,
    TYPE_APP_POPUP,
    TYPE_PICTURE_IN_PICTURE,
  };

  enum WindowFeature {
    FEATURE_NONE = 0,
    FEATURE_TITLEBAR = 1 << 0,
    FEATURE_TABSTRIP = 1 << 1,
    FEATURE_TOOLBAR = 1 << 2,
    FEATURE_LOCATIONBAR = 1 << 3,
  };

  struct CreateParams {
    CreateParams(Profile* profile, bool user_gesture);
    CreateParams(Type type, Profile* profile, bool user_gesture);
    CreateParams(const CreateParams&);
    CreateParams& operator=(const CreateParams&);
    ~CreateParams();

    Type type;
    raw_ptr<Profile> profile;
    bool user_gesture;
    // For app windows: the app's name.
    std::string app_name;
  };

  static std::unique_ptr<Browser> Create(const CreateParams& params);

  explicit Browser(const CreateParams& params);
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  // Closes every tab (telling tab-strip observers), then leaves the
  // BrowserList.
  ~Browser() override;

  Type type() const { return type_; }
  bool is_type_normal() const { return type_ == TYPE_NORMAL; }
  bool is_type_popup() const { return type_ == TYPE_POPUP; }
  bool is_type_app() const { return type_ == TYPE_APP; }
  bool is_type_app_popup() const { return type_ == TYPE_APP_POPUP; }
  bool is_type_devtools() const { return type_ == TYPE_DEVTOOLS; }
  bool is_type_picture_in_picture() const {
    return type_ == TYPE_PICTURE_IN_PICTURE;
  }
  const std::string& app_name() const { return app_name_; }

  Profile* profile() const { return profile_; }
  TabStripModel* tab_strip_model() const { return tab_strip_model_.get(); }
  BrowserWindowFeatures& GetFeatures() { return features_; }

  // A normal window has every feature; a popup a title bar and a location
  // bar; other windows a title bar.
  bool SupportsWindowFeature(WindowFeature feature) const;

  base::WeakPtr<Browser> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // content::WebContentsDelegate:
  bool IsFullscreenForTabOrPending(
      const content::WebContents* web_contents) override;
  // Nothing for a frame that is not in one of this window's tabs.
  void EnterFullscreenModeForTab(
      content::RenderFrameHost* requesting_frame) override;
  void ExitFullscreenModeForTab(content::WebContents* web_contents) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);

  const Type type_;
  const raw_ptr<Profile> profile_;
  const std::string app_name_;
  std::unique_ptr<TabStripModel> tab_strip_model_;
  BrowserWindowFeatures features_;
  // The tab in tab full-screen mode, if any.
  raw_ptr<content::WebContents> fullscreen_tab_ = nullptr;

  base::WeakPtrFactory<Browser> weak_factory_{this};
};

#endif  // CHROME_BROWSER_UI_BROWSER_H_
