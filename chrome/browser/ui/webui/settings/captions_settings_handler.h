// The settings page's message handler for live captions: lists the caption
// model packs of the process-wide caption model store with their states,
// sizes, progress and disk use, starts, cancels and removes their downloads,
// and reads and writes the three caption choices in local state. While the page
// may receive events it observes the store and pushes
// "welm-caption-models-changed" on every change of a pack. Owned by the
// settings page's WebUI, one per page. UI thread.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_CAPTIONS_SETTINGS_HANDLER_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_CAPTIONS_SETTINGS_HANDLER_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/memory/raw_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "content/public/browser/web_ui_message_handler.h"

class PrefService;

namespace settings {

class CaptionsSettingsHandler
    : public content::WebUIMessageHandler,
      public welm_captions::CaptionModelStore::Observer {
 public:
  // Serves the process-wide store.
  CaptionsSettingsHandler();
  // Serves `store`, which outlives the handler.
  explicit CaptionsSettingsHandler(welm_captions::CaptionModelStore* store);
  CaptionsSettingsHandler(const CaptionsSettingsHandler&) = delete;
  CaptionsSettingsHandler& operator=(const CaptionsSettingsHandler&) = delete;
  ~CaptionsSettingsHandler() override;

  // content::WebUIMessageHandler:
  void RegisterMessages() override;
  void OnJavascriptAllowed() override;
  void OnJavascriptDisallowed() override;

  // welm_captions::CaptionModelStore::Observer:
  void OnModelPackChanged(int32_t pack_id) override;

 private:
  void HandleGetModels(const base::Value::List& args);
  void HandleDownloadModel(const base::Value::List& args);
  void HandleCancelModel(const base::Value::List& args);
  void HandleRemoveModel(const base::Value::List& args);
  void HandleGetChoices(const base::Value::List& args);
  void HandleSetShowIn(const base::Value::List& args);
  void HandleSetTranslateTo(const base::Value::List& args);
  void HandleSetShowButton(const base::Value::List& args);

  welm_captions::CaptionModelStore* GetStore();
  PrefService* LocalState();
  // The id of the pack the message's first argument names; nothing (and a
  // warning) for anything else.
  std::optional<int32_t> PackIdFromArgs(std::string_view message,
                                        const base::Value::List& args);
  base::Value::Dict BuildModelsData();
  base::Value::Dict BuildChoicesData();

  // Null for the process-wide store, which is made on first use.
  const raw_ptr<welm_captions::CaptionModelStore> store_;
  // Set while the page may receive events.
  base::ScopedObservation<welm_captions::CaptionModelStore,
                          welm_captions::CaptionModelStore::Observer>
      store_observation_{this};

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_CAPTIONS_SETTINGS_HANDLER_H_
