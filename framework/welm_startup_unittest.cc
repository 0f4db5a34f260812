// Boots the browser through the framework's start-up, exactly as ChromeMain
// runs it, and checks each place where the additions enter the platform. The
// checks run inside the running browser in place of the launcher's road; each
// one looks only at what start-up left behind.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/version.h"
#include "chrome/browser/app_controller_mac.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/component_updater/welm_widevine_opt_in.h"
#include "chrome/browser/component_updater/widevine_cdm_component_installer.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/browser_navigator_params.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/app_menu_model.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/frame/browser_window_factory.h"
#include "chrome/browser/ui/views/toolbar/toolbar_view.h"
#include "chrome/browser/ui/views/welm_ombrevan/ombrevan_offer_bubble_view.h"
#include "chrome/browser/welm_adblock/welm_adblock_ads_settings.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "chrome/browser/welm_ombrevan/ombrevan_config.h"
#include "chrome/browser/welm_ombrevan/ombrevan_offer_bubble.h"
#include "chrome/browser/welm_ombrevan/ombrevan_redirect_throttle.h"
#include "chrome/browser/welm_ombrevan/ombrevan_web_offer.h"
#include "chrome/browser/welm_shell_additions/welm_app_updates.h"
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"
#include "chrome/renderer/welm_adblock/adblock_frame_observer.h"
#include "components/component_updater/component_updater_service.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/prefs/pref_service.h"
#include "content/browser/loader/page_load.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/renderer/render_frame.h"
#include "framework/welm_startup.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/binder_map.h"
#include "net/base/isolation_info.h"
#include "services/network/public/cpp/url_loader_factory_builder.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "welm/mojom/page_translate.mojom.h"

namespace {

// What a check finds: empty when the hook is in place, else what is missing.
using Check = std::function<std::string(Profile*)>;

// One entry of the table. `hook` is the key of the result in BootAndCheck and also the name of the
// test, so it has to be unique and made of letters, digits and underscores.
struct Row {
  const char* hook;
  Check check;
};

// Runs the browser's loop until `done` holds or a generous deadline passes.
bool RunUntil(const std::function<bool()>& done) {
  // The condition is tested ahead of the deadline, so one that already holds returns true without
  // running the loop. Otherwise each round runs the loop for about 5 ms, which lets pending
  // browser work proceed between two tests of `done`. TimeTicks is monotonic, so a change of the
  // wall clock does not shift the 30 seconds.
  const base::TimeTicks deadline = base::TimeTicks::Now() + base::Seconds(30);
  while (!done()) {
    if (base::TimeTicks::Now() > deadline) {
      return false;
    }
    base::RunLoop run_loop;
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(), base::Milliseconds(5));
    run_loop.Run();
  }
  return true;
}

// Asks whether the name is known, not what its value is: FindPreference gives null for a name that
// was not registered.
std::string Registered(PrefService* prefs, const char* name) {
  return prefs->FindPreference(name)
             ? ""
             : std::string("\"") + name + "\" is not registered";
}

// A normal window with one tab showing `url`, as the user opens it.
struct Window {
  // The browser window is created first, with no tab, and OpenTab then adds the first one through
  // the same path as later tabs. That tab has index 0.
  Window(Profile* profile, const GURL& url) {
    view = chrome::CreateBrowserWindow(Browser::Create(Browser::CreateParams(
        Browser::TYPE_NORMAL, profile, /*user_gesture=*/true)));
    OpenTab(url);
  }
  // CloseNow acts at once instead of posting the work, so the window is gone before the next check
  // starts.
  ~Window() { view->GetWidget()->CloseNow(); }

  Browser* browser() const { return view->browser(); }
  content::WebContents* tab(int index) const {
    return browser()->tab_strip_model()->GetWebContentsAt(index);
  }
  // A link from the active tab into a new foreground tab; returns the tab
  // inserted, or null when none was.
  content::WebContents* OpenTab(const GURL& url) {
    NavigateParams params(browser(), url, ui::PAGE_TRANSITION_LINK);
    params.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
    // On the constructor's call the strip is still empty, so there is no source tab to give.
    params.source_contents =
        browser()->tab_strip_model()->GetActiveWebContents();
    Navigate(&params);
    // Lets the tasks that the navigation posted run before the caller looks at the tab.
    base::RunLoop().RunUntilIdle();
    return params.navigated_or_inserted_contents;
  }

  // Not owned here; the destructor closes it through its widget.
  BrowserView* view;
};

// Builds a new table on each call. BootAndCheck calls it to run the checks, but RowNames calls it
// merely for the names, at a time when no browser need exist, so anything that touches the browser
// has to stay inside the lambdas. The checks run in table order in one browser with one profile: a
// preference that one changes is seen by those after it unless it is put back.
std::vector<Row> Rows() {
  return {
      {"local_state_captions_prefs",
       [](Profile*) {
         // One name stands for its whole set, here the caption preferences that the local-state
         // hook registers. The next four rows work the same way.
         return Registered(g_browser_process->local_state(),
                           welm_captions::kCaptionShowInPref);
       }},
      {"local_state_widevine_prefs",
       [](Profile*) {
         return Registered(g_browser_process->local_state(),
                           component_updater::kWelmWidevineEnabledPref);
       }},
      {"profile_page_translation_prefs",
       [](Profile* profile) {
         return Registered(profile->GetPrefs(),
                           welm_captions::kPageTranslationEnabledPref);
       }},
      {"profile_adblock_prefs",
       [](Profile* profile) {
         return Registered(profile->GetPrefs(),
                           welm_adblock::kMigratedFromUblockPref);
       }},
      {"profile_account_prefs",
       [](Profile* profile) {
         return Registered(profile->GetPrefs(), kOmbrevanTokensPref);
       }},
      {"keyed_service_factories",
       [](Profile*) -> std::string {
         // EnsureKeyedServiceFactoriesBuilt touches two factories, and both have to be in this
         // list. The names looked for are the class names less their Factory ending, for example
         // "WelmSuggestRule" for WelmSuggestRuleFactory.
         const std::vector<std::string> built =
             ProfileKeyedServiceFactory::GetFactoriesBuiltBeforeProfiles();
         for (const char* name : {"OmbrevanSignInService", "WelmSuggestRule"}) {
           if (std::find(built.begin(), built.end(), name) == built.end()) {
             return std::string(name) + " is not in the factory list";
           }
         }
         return "";
       }},
      {"component_updater_is_guarded",
       [](Profile*) -> std::string {
         component_updater::ComponentUpdateService* cus =
             g_browser_process->component_updater();
         if (!cus) {
           return "no component update service";
         }
         // The destructor is private because a CrxInstaller is reference-counted and goes away
         // when its last reference does, not by a direct delete.
         class Installer : public update_client::CrxInstaller {
          private:
           ~Installer() override = default;
         };
         // Being refused is the good outcome, so a true result is the failure. The id is invented
         // but has the usual form of 32 letters from a to p, so its shape gives no reason to turn
         // it down.
         return cus->RegisterComponent(component_updater::ComponentRegistration(
                    "abcdefghijklmnopabcdefghijklmnop", "other",
                    base::Version("1.0"), base::MakeRefCounted<Installer>()))
                    ? "another component was admitted"
                    : "";
       }},
      {"pre_main_loop_widevine_opt_in",
       [](Profile*) -> std::string {
         component_updater::ComponentUpdateService* cus =
             g_browser_process->component_updater();
         PrefService* local_state = g_browser_process->local_state();
         // Fetches the ids again on each call, because RunUntil polls it while the registration
         // comes and goes.
         auto registered = [cus] {
           const std::vector<std::string> ids = cus->GetComponentIDs();
           return std::find(ids.begin(), ids.end(),
                            component_updater::kWidevineCdmComponentId) !=
                  ids.end();
         };
         // The preference changes while the browser is running, so this passes when the opt-in
         // reacts to the change and not merely to the value found at start-up.
         local_state->SetBoolean(component_updater::kWelmWidevineEnabledPref,
                                 true);
         const bool on = RunUntil(registered);
         // Switched off before `on` is looked at, so that a failed first half also leaves the
         // preference off for the rows that follow.
         local_state->SetBoolean(component_updater::kWelmWidevineEnabledPref,
                                 false);
         if (!on) {
           return "switching Widevine on registers nothing";
         }
         return RunUntil([&] { return !registered(); })
                    ? ""
                    : "switching Widevine off leaves it registered";
       }},
      {"post_profile_adblock_migration",
       [](Profile* profile) -> std::string {
         // The profile_adblock_prefs row is content with the preference being registered; this one
         // needs its value to be true.
         return profile->GetPrefs()->GetBoolean(
                    welm_adblock::kMigratedFromUblockPref)
                    ? ""
                    : "the profile was not migrated";
       }},
      {"post_start_adblock_service",
       [](Profile*) -> std::string {
         // Uses the getter that does not create the service, since a check that built it would
         // hide that start-up had not.
         welm_adblock::WelmAdblockService* service =
             welm_adblock::WelmAdblockService::GetInstanceIfCreated();
         if (!service) {
           return "no ad-block service";
         }
         // The build puts a filter-list bundle among the assets.
         if (!RunUntil([service] { return service->HasEngine(); })) {
           return "the ad-block service loaded no engine";
         }
         // Read after the wait, because the updater is started by the first load.
         return service->list_updater()
                    ? ""
                    : "the first load started no list updater";
       }},
      {"app_controller_update_framework",
       [](Profile*) -> std::string {
         AppController* controller = AppController::Get();
         if (!controller) {
           return "no application controller";
         }
         // The item is found by its action, so its title and its place in the menu can change
         // without breaking the check.
         MenuItem* item = controller->applicationMenu()->ItemWithAction(
             kWelmCheckForUpdatesAction);
         if (!item) {
           return "no check-for-updates item";
         }
         // The build puts the update framework in the Frameworks directory.
         if (!controller->welmUpdaterForTesting() ||
             !controller->validateMenuItem(*item)) {
           // Reached when either half fails: there is no updater object, or the controller does
           // not enable the menu item.
           return "the update framework was not started";
         }
         return "";
       }},
      {"tab_helpers_call_captions",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://meet.example/"));
         // FromWebContents looks up a helper that is already attached, so null means that opening
         // the tab did not attach one. The window has to stay open until the lookup is done, as
         // the tab goes with it.
         return welm_captions::CallCaptionsTabHelper::FromWebContents(
                    window.tab(0))
                    ? ""
                    : "a tab has no call-captions controller";
       }},
      {"tab_helpers_sign_in_offer",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example/"));
         return OmbrevanWebOffer::FromWebContents(window.tab(0))
                    ? ""
                    : "a tab has no sign-in offer helper";
       }},
      {"browser_view_caption_pill_controller",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://meet.example/"));
         // The controller belongs to the window's view, not to a tab, so it is asked of the view.
         return window.view->caption_pill_controller()
                    ? ""
                    : "the window has no caption pill controller";
       }},
      {"toolbar_tab_well",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example/"));
         ToolbarView* toolbar = window.view->toolbar();
         // The toolbar is tested first because the second test goes through it.
         if (!toolbar || !toolbar->welm_tab_well()) {
           return "the toolbar has no tab well";
         }
         return toolbar->avatar_button() ? ""
                                         : "the toolbar has no account button";
       }},
      {"navigate_open_tab_switch",
       [](Profile* profile) -> std::string {
         // The first tab shows /a at index 0 and the second tab is then active at index 1. The
         // third address differs from the first by its fragment alone, so it should count as the
         // same page: OpenTab returns null because nothing was inserted, and the active index goes
         // from 1 back to 0.
         Window window(profile, GURL("https://news.example/a"));
         window.OpenTab(GURL("https://meet.example/"));
         if (window.OpenTab(GURL("https://news.example/a#top"))) {
           return "the open page got a second tab";
         }
         return window.browser()->tab_strip_model()->active_index() == 0
                    ? ""
                    : "the open tab was not activated";
       }},
      {"navigation_throttles_sign_in_redirect",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example/"));
         // A handle made by hand is enough to ask for the throttles, so no real navigation has to
         // start.
         content::NavigationHandle handle(window.tab(0),
                                          GURL("https://news.example/next"));
         content::NavigationThrottles throttles =
             content::GetBrowserClient()->CreateThrottlesForNavigation(&handle);
         for (const auto& throttle : throttles) {
           // The list holds base-class pointers and may carry other throttles, so the wanted one
           // is recognised by its dynamic type and its position does not matter.
           if (dynamic_cast<OmbrevanRedirectThrottle*>(throttle.get())) {
             return "";
           }
         }
         return "no sign-in redirect throttle";
       }},
      {"omnibox_transliteration_provider",
       [](Profile*) -> std::string {
         // The default providers are a bit mask, so the bitwise and is nonzero exactly when the
         // transliteration bit is set.
         return (DefaultOmniboxProviders() &
                 AutocompleteProvider::TYPE_TRANSLITERATION)
                    ? ""
                    : "the omnibox has no transliteration provider";
       }},
      {"translate_client",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example/"));
         return ChromeTranslateClient::FromWebContents(window.tab(0))
                    ? ""
                    : "a tab has no translate client";
       }},
      {"translate_manager_initiate_translation",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example.in/"));
         ChromeTranslateClient* client =
             ChromeTranslateClient::FromWebContents(window.tab(0));
         // A French page has no pair on the device; a Hindi one does.
         client->translate_driver()->OnPageLanguageDetermined("fr");
         if (client->bubble()) {
           return "a page the device cannot translate was offered";
         }
         client->translate_driver()->OnPageLanguageDetermined("hi");
         // A bubble alone is not enough: it has to be at the step before translating and to have
         // English as its target. The null test comes first because the other two read through the
         // pointer.
         if (!client->bubble() ||
             client->bubble()->step !=
                 translate::TRANSLATE_STEP_BEFORE_TRANSLATE ||
             client->bubble()->target_language != "en") {
           return "a Hindi page was not offered for English";
         }
         // Looked up after the offer, because the service is expected on the tab as a result of
         // making it.
         return welm_captions::PageTranslationService::FromWebContents(
                    window.tab(0))
                    ? ""
                    : "the offer did not ask the page-translation service";
       }},
      {"translate_manager_manual_translation",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example.in/"));
         translate::TranslateManager* manager =
             ChromeTranslateClient::FromWebContents(window.tab(0))
                 ->GetTranslateManager();
         // One manager gets both languages in turn, so the Hindi call also shows that the refusal
         // for French does not stick.
         manager->InitiateTranslation("fr");
         if (manager->CanManuallyTranslate()) {
           return "the menu may translate a page the device cannot";
         }
         manager->InitiateTranslation("hi");
         return manager->CanManuallyTranslate()
                    ? ""
                    : "the menu may not translate a Hindi page";
       }},
      {"app_menu_translate_command",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example.in/"));
         PrefService* prefs = profile->GetPrefs();
         AppMenuModel menu(window.browser());
         menu.Init();
         // The lookup gives an optional index, so the negation means that there is no such item;
         // an item at index 0 still counts as present.
         if (!menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE)) {
           return "the app menu has no translate item";
         }
         prefs->SetBoolean(welm_captions::kPageTranslationEnabledPref, false);
         // Asks the same menu again without a second Init, so the item has to follow the
         // preference after the menu was built. The answer is kept in a variable so that the
         // preference can be reset before returning, whatever the outcome; otherwise later rows
         // would run with page translation off.
         const bool follows = !menu.GetIndexOfCommandId(IDC_SHOW_TRANSLATE);
         prefs->ClearPref(welm_captions::kPageTranslationEnabledPref);
         return follows ? ""
                        : "the translate item stays with page translation off";
       }},
      {"browser_view_sign_in_offer_window",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example/"));
         OmbrevanOfferBubbleHost* host =
             window.view->ombrevan_offer_bubble_host();
         // Compares the pointers, so the tab has to lead to the host of this very window and not
         // just to some offer window.
         if (!host ||
             OmbrevanOfferBubbleWindow::FromTab(window.tab(0)) != host) {
           return "the window is not its tabs' offer window";
         }
         // The order of the operands matters: the first one shows the bubble, and the others then
         // look at the widget it made. Both callbacks do nothing, since no answer is given to the
         // offer.
         if (!ShowOmbrevanOfferBubble(window.tab(0), u"Ada", base::DoNothing(),
                                      base::DoNothing()) ||
             !host->bubble_widget() || !host->bubble_widget()->IsVisible()) {
           return "the window shows no offer bubble";
         }
         return "";
       }},
      {"frame_binders",
       [](Profile* profile) -> std::string {
         Window window(profile, GURL("https://news.example/"));
         // The map starts empty, so a name found in it was put there by the browser client's call.
         mojo::BinderMapWithContext<content::RenderFrameHost*> map;
         content::GetBrowserClient()->RegisterBrowserInterfaceBindersForFrame(
             window.tab(0)->GetPrimaryMainFrame(), &map);
         for (const char* name :
              {welm::mojom::PageTranslateHost::Name_,
               welm_adblock::mojom::CosmeticResources::Name_}) {
           if (!map.Contains(name)) {
             return std::string("no binder for ") + name;
           }
         }
         return "";
       }},
      {"url_loader_interception",
       [](Profile* profile) -> std::string {
         // The builder starts empty too, and stays so unless the client adds a proxy to it. The
         // factory type is that of a document's subresources, such as its images and scripts.
         network::URLLoaderFactoryBuilder builder;
         const url::Origin page =
             url::Origin::Create(GURL("https://news.example/"));
         content::GetBrowserClient()->WillCreateURLLoaderFactory(
             profile, nullptr,
             content::ContentBrowserClient::URLLoaderFactoryType::
                 kDocumentSubResource,
             net::IsolationInfo::CreateForTopFrame(page), builder);
         return builder.empty() ? "subresource loads are not proxied" : "";
       }},
      {"page_loading_through_the_request_proxy",
       [](Profile* profile) -> std::string {
         welm_adblock::WelmAdblockService* service =
             welm_adblock::WelmAdblockService::GetInstanceIfCreated();
         // The wait comes before the page is opened, because its requests are to be judged by the
         // engine; without one, the pixel's fate would say nothing about the filter lists.
         if (!service ||
             !RunUntil([service] { return service->HasEngine(); })) {
           return "no ad-block engine to check the page's requests with";
         }
         base::ScopedTempDir dir;
         // If the directory cannot be created the path stays empty, the write below fails, and the
         // row reports that instead of going on.
         const base::FilePath page = dir.CreateUniqueTempDir()
                                         ? dir.GetPath().Append("page.html")
                                         : base::FilePath();
         // The page asks for two images. The relative logo.svg resolves to the file written next
         // to the page, and the other has an absolute address on an ad host.
         if (!base::WriteFile(page,
                              "<title>Fixture</title><img src=logo.svg>"
                              "<img src='https://ads.example/pixel.gif'>")) {
           return "cannot write the page";
         }
         base::WriteFile(dir.GetPath().Append("logo.svg"), "<svg/>");
         Window window(profile, GURL("file://" + page.value()));
         content::WebContents* const tab = window.tab(0);
         if (!RunUntil([tab] {
               // Looked up anew in each round, since the tab may have no load yet when the wait
               // begins; null counts as not finished.
               const content::PageLoad* load =
                   content::PageLoad::FromWebContents(tab);
               return load && load->finished();
             })) {
           return "a tab loads nothing of the page it shows";
         }
         const auto& requests =
             content::PageLoad::FromWebContents(tab)->requests();
         using Fate = content::PageRequest::Fate;
         // Three requests are expected, with the page's two images in document order at the end:
         // the logo at index 1, allowed, and the pixel at index 2, blocked. The size is tested
         // first, so the indexing stays in range.
         if (requests.size() != 3 || requests[1].fate != Fate::kAllowed ||
             requests[2].fate != Fate::kBlocked) {
           return "the ad pixel is not blocked on the page";
         }
         // The title comes from the page's own markup, so a match shows that the document was read
         // as well as fetched.
         return tab->GetTitle() == u"Fixture"
                    ? ""
                    : "the tab has not the page's title";
       }},
      {"websocket_interception",
       [](Profile* profile) -> std::string {
         welm_adblock::WelmAdblockService* service =
             welm_adblock::WelmAdblockService::GetInstanceIfCreated();
         // As for page loads, the engine has to be ready before the question is put.
         if (!service ||
             !RunUntil([service] { return service->HasEngine(); })) {
           return "no ad-block engine to check WebSockets with";
         }
         Window window(profile, GURL("https://news.example/"));
         // Asks the client whether it would step in for this frame; no socket is opened.
         return content::GetBrowserClient()->WillInterceptWebSocket(
                    window.tab(0)->GetPrimaryMainFrame())
                    ? ""
                    : "WebSockets are not intercepted";
       }},
      {"renderer_client_frame_observer",
       [](Profile*) -> std::string {
         // Constructing the frame is the whole trigger: the observer has to be attached by the
         // renderer client that start-up installed, with no page loaded.
         content::RenderFrame frame(nullptr, {}, nullptr);
         return welm_adblock::AdblockFrameObserver::FromRenderFrame(&frame)
                    ? ""
                    : "a new frame has no ad-block frame observer";
       }},
      {"url_handler_scheme_alias",
       [](Profile* profile) -> std::string {
         GURL url("welm://settings");
         content::BrowserURLHandler::GetInstance()->RewriteURLIfNecessary(
             &url, profile);
         return url.SchemeIs("chrome") && url.host() == "settings"
                    ? ""
                    : "welm://settings loads " + url.possibly_invalid_spec();
       }},
  };
}

// One boot per process: a second start-up in the same process is not
// something the product does.
const std::map<std::string, std::string>& BootAndCheck() {
  // The initialiser of a function-local static runs once, so the first test boots the browser and
  // runs all the checks, and later tests in the process just read the map. The map is never
  // deleted, which leaves no destructor to run at exit.
  static const std::map<std::string, std::string>* const results = [] {
    auto* found = new std::map<std::string, std::string>();
    // Static, so the directory outlasts this lambda and is removed when the process ends, not
    // while the browser's files may still be in use.
    static base::ScopedTempDir user_data;
    CHECK(user_data.CreateUniqueTempDir());
    const std::string user_data_switch =
        "--user-data-dir=" + user_data.GetPath().value();
    // The list server is a closed loopback port: the updater's checks fail
    // at once and nothing leaves the machine.
    const char* argv[] = {"welm_shell", user_data_switch.c_str(),
                          "--welm-adblock-list-server=http://127.0.0.1:9"};
    // The test runner may already have set a command line, and Init does nothing when there is
    // one. Reset drops it, so that the browser sees these three arguments.
    base::CommandLine::Reset();
    base::CommandLine::Init(std::size(argv), argv);
    // Blocks until the bound task has called `done`, so the map is filled when it returns. The
    // task gets the map as a plain pointer, which holds because the map is not deleted.
    const int exit_code = welm::RunWelmBrowser(
        *base::CommandLine::ForCurrentProcess(),
        base::BindOnce(
            [](std::map<std::string, std::string>* found, Profile* profile,
               base::OnceCallback<void(int)> done) {
              // A failing check does not stop the loop; its message is stored and the next row
              // runs. Running `done` with 0 after the last row is what ends the browser.
              for (const Row& row : Rows()) {
                (*found)[row.hook] = row.check(profile);
              }
              std::move(done).Run(0);
            },
            found));
    (*found)["exit"] =
        exit_code == 0 ? ""
                       : "the browser exited with " + std::to_string(exit_code);
    return found;
  }();
  return *results;
}

// The parameter is the name of a row and not the row itself, which gives the test a plain string
// to look up and to print.
class WelmStartupTest : public testing::TestWithParam<std::string> {};

TEST_P(WelmStartupTest, HookIsInstalled) {
  const auto& results = BootAndCheck();
  const auto it = results.find(GetParam());
  // An assertion and not an expectation, because the iterator is dereferenced next.
  ASSERT_NE(it, results.end());
  EXPECT_EQ(it->second, "") << GetParam();
  // The exit code belongs to the whole run, so a bad one fails the test of each row, even where
  // the row's own check passed.
  EXPECT_EQ(results.at("exit"), "");
}

// Reads the names without calling a check, so it works before any browser has been started.
std::vector<std::string> RowNames() {
  std::vector<std::string> names;
  for (const Row& row : Rows()) {
    names.push_back(row.hook);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Hooks,
                         WelmStartupTest,
                         testing::ValuesIn(RowNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // Without this function the tests would be numbered. Test names may
                           // hold letters, digits and underscores, so the hook names can be used
                           // as they are, as in
                           // Hooks/WelmStartupTest.HookIsInstalled/frame_binders.
                           return info.param;
                         });

}  // namespace
