/*
 * Builds the application menu, works out which items are enabled and carries out the update
 * action. applicationMenu() makes the menu on first request and keeps it. menuNeedsUpdate()
 * refreshes the enabled states through validateMenuItem(), which sendActionFromMenuItem() asks
 * again before acting. The update item is valid only while welmUpdater_ is set.
 */
#include "chrome/browser/app_controller_mac.h"

#include <utility>

#include "chrome/browser/welm_shell_additions/welm_app_updates.h"

MenuItem::MenuItem(std::u16string title, std::string action)
    : title_(std::move(title)), action_(std::move(action)) {}
MenuItem::~MenuItem() = default;

Menu::Menu() = default;
Menu::~Menu() = default;

MenuItem* Menu::AddItem(std::u16string title, std::string action) {
  // Items are held by pointer, so the address returned stays good when the vector grows; the menu
  // keeps ownership.
  items_.push_back(
      std::make_unique<MenuItem>(std::move(title), std::move(action)));
  return items_.back().get();
}

MenuItem* Menu::ItemWithAction(std::string_view action) const {
  for (const auto& item : items_) {
    if (item->action() == action) {
      return item.get();
    }
  }
  return nullptr;
}

namespace {
AppController* g_app_controller = nullptr;
}  // namespace

AppController::AppController() {
  // The first live controller keeps the global slot; a later one neither replaces it nor clears it
  // when destroyed.
  if (!g_app_controller) {
    g_app_controller = this;
  }
}

AppController::~AppController() {
  if (g_app_controller == this) {
    g_app_controller = nullptr;
  }
}

// static
AppController* AppController::Get() {
  return g_app_controller;
}

void AppController::applicationDidFinishLaunching() {
  welmStartUpdater();
}

Menu* AppController::applicationMenu() {
  if (!application_menu_) {
    application_menu_ = std::make_unique<Menu>();
    application_menu_->AddItem(u"About Welm", kAboutAction);
    application_menu_->AddItem(kWelmCheckForUpdatesTitle,
                               kWelmCheckForUpdatesAction);
    application_menu_->AddItem(u"Quit Welm", kQuitAction);
  }
  return application_menu_.get();
}

bool AppController::validateMenuItem(const MenuItem& item) const {
  if (item.action() == kWelmCheckForUpdatesAction) {
    return welmUpdater_ != nullptr;
  }
  return true;
}

void AppController::menuNeedsUpdate() {
  for (const auto& item : applicationMenu()->items()) {
    item->set_enabled(validateMenuItem(*item));
  }
}

bool AppController::sendActionFromMenuItem(MenuItem* item) {
  // Validates afresh because the item's enabled flag only reflects the last menuNeedsUpdate().
  if (!validateMenuItem(*item)) {
    return false;
  }
  if (item->action() == kWelmCheckForUpdatesAction) {
    welmCheckForUpdates(item);
    return true;
  }
  // The About panel and quitting belong to the application object, not modelled
  // here.
  return false;
}
