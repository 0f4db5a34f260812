/*
 * Runs one whole browser session in RunBrowser: start-up, the caller's task on a run loop, then
 * shutdown. Start-up goes from threads and paths to local state, the extra parts, the profile with
 * its keyed services, and last the application delegate. Shutdown first tells observers and extra
 * parts while everything still exists, then removes services, saves preferences and destroys the
 * profile before the thread pool stops. BrowserProcessImpl holds what outlives the profile, and
 * g_browser_process points to it for that time. The order of the steps is the contract here, since
 * later steps use what earlier ones made.
 */
#include "chrome/browser/chrome_browser_main.h"

#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "chrome/browser/app_controller_mac.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/chrome_browser_main_extra_parts.h"
#include "chrome/browser/component_updater/welm_crx_update_service.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/chrome_switches.h"
#include "components/component_updater/component_updater_service.h"
#include "components/keyed_service/profile_keyed_service_factory.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/update_client/no_server_update_client.h"
#include "net/base/network_change_notifier.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/content_browser_client.h"
#include "services/network/network_url_loader_factory.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace chrome {
namespace {

constexpr char kLocalStateFilename[] = "Local State";
constexpr char kDefaultProfileDir[] = "Default";
constexpr char kPreferencesFilename[] = "Preferences";

class BrowserProcessImpl : public BrowserProcess {
 public:
  BrowserProcessImpl(std::unique_ptr<PrefService> local_state,
                     scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory)
      : local_state_(std::move(local_state)),
        url_loader_factory_(std::move(url_loader_factory)) {}

  PrefService* local_state() override { return local_state_.get(); }
  scoped_refptr<network::SharedURLLoaderFactory> shared_url_loader_factory() override {
    return url_loader_factory_;
  }
  const char* GetApplicationLocale() override { return "en-US"; }
  component_updater::ComponentUpdateService* component_updater() override {
    // Made on the first call and kept; later calls return the same pointer, which this object
    // owns. There is no lock, so calls must not race.
    if (!component_updater_) {
      // Welm: the guarded service stands in the platform's place.
      component_updater_ = component_updater::WelmComponentUpdateServiceFactory(
          base::MakeRefCounted<update_client::NoServerUpdateClient>());
    }
    return component_updater_.get();
  }

 private:
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<component_updater::ComponentUpdateService> component_updater_;
  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
};

std::unique_ptr<PrefService> CreatePrefService(
    const base::FilePath& path,
    const base::RepeatingCallback<void(PrefRegistrySimple*)>& register_prefs) {
  auto registry = base::MakeRefCounted<PrefRegistrySimple>();
  // A null callback is allowed and leaves the registry empty.
  if (register_prefs) {
    register_prefs.Run(registry.get());
  }
  return std::make_unique<PrefService>(registry, path);
}

// Writes pending preference changes and waits until they are on disk.
void CommitPrefs(PrefService* prefs) {
  // Spins a run loop on the calling thread until the write's closure quits it, so it needs that
  // thread's task executor to be alive.
  base::RunLoop run_loop;
  prefs->CommitPendingWrite(run_loop.QuitClosure());
  run_loop.Run();
}

}  // namespace

BrowserHooks::BrowserHooks() = default;
BrowserHooks::BrowserHooks(BrowserHooks&&) = default;
BrowserHooks::~BrowserHooks() = default;

int RunBrowser(const base::CommandLine& command_line, BrowserHooks hooks, BrowserTask task) {
  base::SingleThreadTaskExecutor ui_executor(base::MessagePumpType::UI);
  base::ThreadPoolInstance::CreateAndStartWithDefaultParams("Browser");
  const std::unique_ptr<net::NetworkChangeNotifier> network_change_notifier =
      net::NetworkChangeNotifier::CreateIfNeeded();
  RegisterPathProvider();

  // The command-line switch wins, and the path service is asked only when the switch is missing or
  // empty. Start-up fails with 1 only if both give nothing.
  base::FilePath user_data_dir = command_line.GetSwitchValuePath(switches::kUserDataDir);
  if (user_data_dir.empty() && !base::PathService::Get(DIR_USER_DATA, &user_data_dir)) {
    LOG(ERROR) << "The user data directory cannot be determined.";
    return 1;
  }
  // From here on, lookups of DIR_USER_DATA give the directory chosen above, including one that
  // came from the switch.
  base::PathService::Override(DIR_USER_DATA, user_data_dir);
  const base::FilePath profile_dir = user_data_dir.Append(kDefaultProfileDir);
  // Creates missing parents too, so this also makes the user data directory that holds the local
  // state file.
  if (!base::CreateDirectory(profile_dir)) {
    LOG(ERROR) << "Cannot create the profile directory " << profile_dir.value();
    return 1;
  }

  scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory =
      base::MakeRefCounted<network::NetworkURLLoaderFactory>();
  auto browser_process = std::make_unique<BrowserProcessImpl>(
      CreatePrefService(user_data_dir.Append(kLocalStateFilename), hooks.register_local_state),
      url_loader_factory);
  // Published before any hook runs, so extra parts can reach local state and the loader factory
  // from their first step.
  g_browser_process = browser_process.get();

  // Without an embedder client no URL handlers are added here, and start-up goes on.
  if (content::ContentBrowserClient* client = content::GetBrowserClient()) {
    client->BrowserURLHandlerCreated(content::BrowserURLHandler::GetInstance());
  }
  // The application's delegate exists from launch on.
  auto app_controller = std::make_unique<AppController>();
  // Parts run front to back in each of these loops, at shutdown as well as at start-up.
  for (auto& part : hooks.extra_parts) {
    part->PreMainMessageLoopRun();
  }
  if (hooks.ensure_keyed_service_factories_built) {
    hooks.ensure_keyed_service_factories_built.Run();
  }
  auto profile_manager = std::make_unique<ProfileManager>();
  auto profile = std::make_unique<Profile>(
      profile_dir,
      CreatePrefService(profile_dir.Append(kPreferencesFilename), hooks.register_profile_prefs),
      url_loader_factory);
  // The manager is handed a raw pointer; RunBrowser keeps ownership, so RemoveProfile has to come
  // before the profile is destroyed.
  profile_manager->AddProfile(profile.get());
  // Runs before PostProfileInit, so the parts meet a profile whose services have already been
  // created.
  ProfileKeyedServiceFactory::CreateServicesForProfile(profile.get());
  for (auto& part : hooks.extra_parts) {
    part->PostProfileInit(profile.get(), /*is_initial_profile=*/true);
  }
  for (auto& part : hooks.extra_parts) {
    part->PostBrowserStart();
  }
  app_controller->applicationDidFinishLaunching();

  // Declared outside the block because the callback below writes to it through a pointer; a task
  // reporting 3 makes RunBrowser return 3.
  int exit_code = 0;
  {
    base::RunLoop run_loop;
    // The task may report its result before the loop starts: a quit that comes before Run makes
    // Run return at once. A task that never runs its callback keeps the browser open, since
    // nothing else is given this loop's quit closure.
    std::move(task).Run(profile.get(),
                        base::BindOnce(
                            [](int* exit_code, base::OnceClosure quit, int result) {
                              *exit_code = result;
                              std::move(quit).Run();
                            },
                            &exit_code, run_loop.QuitClosure()));
    run_loop.Run();
  }

  // Sent first, while the profile, its services and the extra parts are all still there to react.
  browser_shutdown::NotifyAppTerminating();
  for (auto& part : hooks.extra_parts) {
    part->PostMainMessageLoopRun();
  }
  // Keyed services go before their profile does.
  ProfileKeyedServiceFactory::ShutdownAndDestroyServicesFor(profile.get());
  // Saved after the services have shut down, so preferences they change on their way out are
  // written too.
  CommitPrefs(profile->GetPrefs());
  CommitPrefs(browser_process->local_state());
  // The parts are destroyed while the profile and g_browser_process are still valid, so their
  // destructors may use either.
  hooks.extra_parts.clear();
  profile_manager->RemoveProfile(profile.get());
  profile_manager.reset();
  profile.reset();
  app_controller.reset();
  // Runs tasks that the teardown above posted to this thread, while the thread pool can still take
  // work from them.
  base::RunLoop().RunUntilIdle();
  base::ThreadPoolInstance::Get()->Shutdown();
  // Cleared before the object is destroyed, so code running during its destruction finds null and
  // not a dying object.
  g_browser_process = nullptr;
  browser_process.reset();
  return exit_code;
}

}  // namespace chrome
