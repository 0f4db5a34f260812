// Stand-in for the platform's AppController: the application delegate of the
// macOS shell, which owns the application menu, validates its items and handles
// launch; with Welm's update glue.
#ifndef CHROME_BROWSER_APP_CONTROLLER_MAC_H_
#define CHROME_BROWSER_APP_CONTROLLER_MAC_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Stand-in for a menu item: a title, the action it sends, and whether it can be
// chosen.
class MenuItem {
 public:
  MenuItem(std::u16string title, std::string action);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  ~MenuItem();

  const std::u16string& title() const { return title_; }
  const std::string& action() const { return action_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }

 private:
  const std::u16string title_;
  const std::string action_;
  bool enabled_ = true;
};

// Stand-in for a menu: items in order.
class Menu {
 public:
  Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

  MenuItem* AddItem(std::u16string title, std::string action);
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  // The first item sending |action|, or null.
  MenuItem* ItemWithAction(std::string_view action) const;

 private:
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// What the application needs of the update framework's updater controller.
class WelmUpdaterController {
 public:
  virtual ~WelmUpdaterController() = default;
  virtual void checkForUpdates(MenuItem* sender) = 0;
};

// The application's delegate; created at launch and alive until the application
// quits. Main thread only.
class AppController {
 public:
  static constexpr char kAboutAction[] = "orderFrontStandardAboutPanel:";
  static constexpr char kQuitAction[] = "terminate:";

  AppController();
  AppController(const AppController&) = delete;
  AppController& operator=(const AppController&) = delete;
  ~AppController();

  // The application's delegate ([NSApp delegate]): the first controller made
  // and still alive; null before launch and after quitting.
  static AppController* Get();

  // NSApplicationDelegate.
  void applicationDidFinishLaunching();

  // The application menu, built on first use.
  Menu* applicationMenu();
  // NSMenuValidation: whether |item| may be chosen now.
  bool validateMenuItem(const MenuItem& item) const;
  // As the menu does before it opens: enables each item as validateMenuItem
  // says.
  void menuNeedsUpdate();
  // As the application does when the user chooses |item|: a disabled item sends
  // nothing. False when nothing handled the action.
  bool sendActionFromMenuItem(MenuItem* item);

  // Welm: loads the update framework and creates its standard updater
  // controller.
  void welmStartUpdater();
  // Welm: the check-for-updates item's action.
  void welmCheckForUpdates(MenuItem* sender);

  WelmUpdaterController* welmUpdaterForTesting() const {
    return welmUpdater_.get();
  }

 private:
  std::unique_ptr<Menu> application_menu_;
  // Nil until the update framework has loaded.
  std::unique_ptr<WelmUpdaterController> welmUpdater_;
};

#endif  // CHROME_BROWSER_APP_CONTROLLER_MAC_H_
