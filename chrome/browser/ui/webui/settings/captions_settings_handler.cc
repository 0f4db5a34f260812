/*
 * Answers the caption messages of the settings page from two sources: the model store for packs,
 * and local state for the three choices. The two get messages carry a callback id, allow
 * JavaScript and resolve the callback with freshly built data; the other messages send no reply.
 * Allowing JavaScript also starts the store observation, so pack changes reach the page as events.
 * Arguments are checked before use, and a bad message is logged and dropped.
 */
#include "chrome/browser/ui/webui/settings/captions_settings_handler.h"

#include <string>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_ui.h"

namespace settings {
namespace {

using welm_captions::CaptionModelStore;
using welm_captions::ModelPackManifest;

// Decimal megabytes, truncated.
int Megabytes(int64_t bytes) {
  // 1,999,999 bytes give 1 and 999,999 give 0, so a download that has just begun shows 0 MB done.
  return static_cast<int>(bytes / 1000000);
}

// The page receives these strings as the pack's state. Use is asked about only for a ready pack,
// and a state without its own case is shown as "checking".
const char* PackStateName(const CaptionModelStore& store, int32_t pack_id) {
  switch (store.GetState(pack_id)) {
    case welm_captions::kPackAbsent:
      return "missing";
    case welm_captions::kPackDownloading:
      return "downloading";
    case welm_captions::kPackReady:
      return store.IsInUse(pack_id) ? "inUse" : "ready";
    case welm_captions::kPackFailed:
      return "failed";
    default:
      return "checking";
  }
}

// Logs the message's name only, not the arguments the page sent.
void LogBadArguments(std::string_view message) {
  LOG(WARNING) << "Welm settings: " << message << " refused: bad arguments";
}

}  // namespace

CaptionsSettingsHandler::CaptionsSettingsHandler()
    : CaptionsSettingsHandler(nullptr) {}

CaptionsSettingsHandler::CaptionsSettingsHandler(CaptionModelStore* store)
    : store_(store) {}

CaptionsSettingsHandler::~CaptionsSettingsHandler() = default;

// A new message needs one row in the table. Unretained relies on the WebUI owning this handler, so
// the callbacks are not run after it is gone.
void CaptionsSettingsHandler::RegisterMessages() {
  struct Message {
    const char* name;
    void (CaptionsSettingsHandler::*handler)(const base::Value::List&);
  };
  static constexpr Message kMessages[] = {
      {"getWelmCaptionModels", &CaptionsSettingsHandler::HandleGetModels},
      {"downloadWelmCaptionModel",
       &CaptionsSettingsHandler::HandleDownloadModel},
      {"cancelWelmCaptionModel", &CaptionsSettingsHandler::HandleCancelModel},
      {"removeWelmCaptionModel", &CaptionsSettingsHandler::HandleRemoveModel},
      {"getWelmCaptionChoices", &CaptionsSettingsHandler::HandleGetChoices},
      {"setWelmCaptionShowIn", &CaptionsSettingsHandler::HandleSetShowIn},
      {"setWelmCaptionTranslateTo",
       &CaptionsSettingsHandler::HandleSetTranslateTo},
      {"setWelmCaptionShowButton",
       &CaptionsSettingsHandler::HandleSetShowButton},
  };
  for (const Message& message : kMessages) {
    web_ui()->RegisterMessageCallback(
        message.name,
        base::BindRepeating(message.handler, base::Unretained(this)));
  }
}

// Runs when JavaScript goes from disallowed to allowed, not on each AllowJavascript call, so the
// observation is never started twice. With no store given, this may be what first creates the
// process-wide one.
void CaptionsSettingsHandler::OnJavascriptAllowed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  store_observation_.Observe(GetStore());
}

// Must undo the observation, both because events may no longer be fired at the page and because
// the next OnJavascriptAllowed observes again.
void CaptionsSettingsHandler::OnJavascriptDisallowed() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  store_observation_.Reset();
}

void CaptionsSettingsHandler::OnModelPackChanged(int32_t pack_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Sends the whole list instead of the one pack, so the page can replace its data; the used space
  // may have changed too. Firing needs JavaScript to be allowed, which holds because the store is
  // observed only during that time.
  FireWebUIListener("welm-caption-models-changed", BuildModelsData());
}

void CaptionsSettingsHandler::HandleGetModels(const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (args.empty() || !args[0].is_string()) {
    LogBadArguments("getWelmCaptionModels");
    return;
  }
  // Has to come before the reply, since resolving a callback requires JavaScript to be allowed. It
  // also starts the observation before the data is built, so a change after this snapshot is
  // pushed as an event.
  AllowJavascript();
  ResolveJavascriptCallback(args[0], BuildModelsData());
}

void CaptionsSettingsHandler::HandleDownloadModel(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Nothing is returned to the page; progress reaches it through OnModelPackChanged. An unknown
  // pack has already been logged by PackIdFromArgs.
  if (std::optional<int32_t> pack =
          PackIdFromArgs("downloadWelmCaptionModel", args)) {
    GetStore()->Download(*pack);
  }
}

void CaptionsSettingsHandler::HandleCancelModel(const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<int32_t> pack =
          PackIdFromArgs("cancelWelmCaptionModel", args)) {
    GetStore()->Cancel(*pack);
  }
}

void CaptionsSettingsHandler::HandleRemoveModel(const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<int32_t> pack =
          PackIdFromArgs("removeWelmCaptionModel", args)) {
    // A refusal (in use, pinned, not yet scanned, downloading) shows in the
    // next models data.
    GetStore()->Remove(*pack);
  }
}

void CaptionsSettingsHandler::HandleGetChoices(const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (args.empty() || !args[0].is_string()) {
    LogBadArguments("getWelmCaptionChoices");
    return;
  }
  // Whichever get message comes first allows JavaScript, so asking for the choices alone is enough
  // to start the pack events.
  AllowJavascript();
  ResolveJavascriptCallback(args[0], BuildChoicesData());
}

void CaptionsSettingsHandler::HandleSetShowIn(const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (args.empty() || !args[0].is_string()) {
    LogBadArguments("setWelmCaptionShowIn");
    return;
  }
  // Written with run_only false, the same flag BuildChoicesData reads with, so the page gets back
  // the value it stored.
  welm_captions::SetCaptionShowIn(LocalState(), args[0].GetString(),
                                  /*run_only=*/false);
}

void CaptionsSettingsHandler::HandleSetTranslateTo(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (args.empty() || !args[0].is_string()) {
    LogBadArguments("setWelmCaptionTranslateTo");
    return;
  }
  welm_captions::SetCaptionTranslateTo(LocalState(), args[0].GetString(),
                                       /*run_only=*/false);
}

void CaptionsSettingsHandler::HandleSetShowButton(
    const base::Value::List& args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only a real boolean passes; the string "true" is refused.
  if (args.empty() || !args[0].is_bool()) {
    LogBadArguments("setWelmCaptionShowButton");
    return;
  }
  LocalState()->SetBoolean(welm_captions::kCaptionShowButtonPref,
                           args[0].GetBool());
}

CaptionModelStore* CaptionsSettingsHandler::GetStore() {
  // Looked up on each call, so a handler made without a store does not touch the process-wide one
  // until it is needed.
  return store_ ? store_ : welm_captions::GetCaptionModelStore();
}

PrefService* CaptionsSettingsHandler::LocalState() {
  // Local state belongs to the whole browser, so the choices are shared by all profiles.
  return g_browser_process->local_state();
}

std::optional<int32_t> CaptionsSettingsHandler::PackIdFromArgs(
    std::string_view message,
    const base::Value::List& args) {
  if (!args.empty() && args[0].is_string()) {
    // The page knows a pack by its name, which BuildModelsData sends as "id"; the numeric id stays
    // on this side. Names are compared exactly with the manifest, so text from the page cannot
    // reach the store as an unlisted pack.
    for (const ModelPackManifest& pack : GetStore()->manifest()) {
      if (pack.name == args[0].GetString()) {
        return pack.id;
      }
    }
  }
  // An empty list, a value that is not a string and an unknown name all end here, and the caller
  // then does nothing.
  LogBadArguments(message);
  return std::nullopt;
}

// Packs are listed in manifest order, whatever their state, so a missing pack still appears and
// can be offered for download.
base::Value::Dict CaptionsSettingsHandler::BuildModelsData() {
  CaptionModelStore* store = GetStore();
  base::Value::List models;
  for (const ModelPackManifest& pack : store->manifest()) {
    models.Append(base::Value::Dict()
                      .Set("id", pack.name)
                      .Set("sizeMb", Megabytes(pack.size()))
                      .Set("doneMb", Megabytes(store->ReceivedBytes(pack.id)))
                      .Set("state", PackStateName(*store, pack.id)));
  }
  base::Value::Dict data;
  data.Set("models", std::move(models));
  // Truncated once from the byte total, so it need not equal the sum of the sizes shown: a total
  // of 3,200,000 bytes from two packs of 1,600,000 gives 3, while each pack shows 1.
  data.Set("usedMb", Megabytes(store->ReadyBytes()));
  return data;
}

base::Value::Dict CaptionsSettingsHandler::BuildChoicesData() {
  PrefService* local_state = LocalState();
  base::Value::Dict data;
  // The stored choices: a run-only choice of an off-the-record tab stays out.
  data.Set("showIn",
           welm_captions::GetCaptionShowIn(local_state, /*run_only=*/false));
  data.Set("translateTo", welm_captions::GetCaptionTranslateTo(
                              local_state, /*run_only=*/false));
  // Uses the same preference that HandleSetShowButton writes, read afresh for each reply.
  data.Set("showButton",
           local_state->GetBoolean(welm_captions::kCaptionShowButtonPref));
  return data;
}

}  // namespace settings
