/*
 * Runs one frame's cosmetic filtering as a cycle per document. ReadyToCommitNavigation clears the
 * previous document's state and fetches the new resources, ApplyCosmeticResources uses them at
 * document start, and CollectNames then polls on a timer that it rearms itself. Replies to its
 * queries come back through weak pointers and end, like the first selectors, in InsertHideCss. The
 * commit step has to come before document start, which reads what it stored. A locked map leads
 * the document-start hook from a frame to its observer.
 */
#include "chrome/renderer/welm_adblock/adblock_frame_observer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/synchronization/lock.h"
#include "chrome/renderer/welm_adblock/adblock_scripts.h"
#include "content/public/renderer/render_frame.h"
#include "third_party/blink/public/web/web_document_loader.h"

namespace welm_adblock {
namespace {

// Every renderer main thread of the process shares the map.
struct ObserverMap {
  // Covers the map alone: an observer found here is used after the lock is released, on the thread
  // that also deletes it.
  base::Lock lock;
  std::map<content::RenderFrame*, AdblockFrameObserver*> observers;
};

ObserverMap& GetObserverMap() {
  static base::NoDestructor<ObserverMap> map;
  return *map;
}

// Null and non-string entries are tolerated, so a missing or mistyped key reads as no strings: [1,
// ".ok"] gives {".ok"}.
std::vector<std::string> StringsOf(const base::Value::List* list) {
  std::vector<std::string> strings;
  if (!list) {
    return strings;
  }
  for (const base::Value& value : *list) {
    if (value.is_string()) {
      strings.push_back(value.GetString());
    }
  }
  return strings;
}

}  // namespace

AdblockFrameObserver::AdblockFrameObserver(content::RenderFrame* render_frame)
    : content::RenderFrameObserver(render_frame) {
  collect_timer_.SetTaskRunner(render_frame->GetTaskRunner());
  ObserverMap& map = GetObserverMap();
  base::AutoLock guard(map.lock);
  map.observers[render_frame] = this;
}

AdblockFrameObserver::~AdblockFrameObserver() {
  ObserverMap& map = GetObserverMap();
  base::AutoLock guard(map.lock);
  // Searching by value needs no frame pointer, so the entry goes even if render_frame() is already
  // null.
  for (auto it = map.observers.begin(); it != map.observers.end(); ++it) {
    if (it->second == this) {
      map.observers.erase(it);
      break;
    }
  }
}

// static
AdblockFrameObserver* AdblockFrameObserver::FromRenderFrame(
    content::RenderFrame* frame) {
  ObserverMap& map = GetObserverMap();
  base::AutoLock guard(map.lock);
  auto it = map.observers.find(frame);
  return it == map.observers.end() ? nullptr : it->second;
}

void AdblockFrameObserver::OnDestruct() {
  delete this;
}

mojom::CosmeticResources* AdblockFrameObserver::GetCosmeticResources() {
  if (!cosmetic_resources_) {
    render_frame()->GetBrowserInterfaceBroker().GetInterface(
        cosmetic_resources_.BindNewPipeAndPassReceiver());
    // The next use binds a new pipe.
    cosmetic_resources_.reset_on_disconnect();
  }
  return cosmetic_resources_.get();
}

void AdblockFrameObserver::ReadyToCommitNavigation(
    blink::WebDocumentLoader* document_loader) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Reset before the scheme check, so that a document without resources of its own inherits
  // nothing. Invalidating the weak pointers drops late replies, whose selectors belong to the old
  // document.
  resources_.reset();
  exceptions_.clear();
  collect_timer_.Stop();
  collect_delay_ = kCollectDelayStart;
  weak_factory_.InvalidateWeakPtrs();

  const GURL& url = document_loader->GetUrl();
  if (!url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  base::Value::Dict resources;
  if (!GetCosmeticResources()->UrlCosmeticResources(url.spec(), &resources)) {
    // The pipe is gone: this document goes without, the next binds anew.
    cosmetic_resources_.reset();
    return;
  }
  // An empty dictionary leaves resources_ unset, which also keeps the collector out of the
  // document.
  if (!resources.empty()) {
    resources_ = std::move(resources);
  }
}

void AdblockFrameObserver::ApplyCosmeticResources() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!resources_) {
    return;
  }
  const std::string* script = resources_->FindString("injected_script");
  if (script && !script->empty()) {
    render_frame()->ExecuteJavaScript(WrapScriptlet(*script));
  }
  InsertHideCss(StringsOf(resources_->FindList("hide_selectors")));
  exceptions_ = StringsOf(resources_->FindList("exceptions"));
  // A value that is not a bool counts as false, so collecting goes on. When true, the listed
  // selectors are hidden but no names are gathered.
  if (resources_->FindBool("generichide").value_or(false)) {
    return;
  }
  render_frame()->ExecuteScriptInIsolatedWorld(kCollectorWorldId,
                                               kCollectScript);
  ScheduleCollect();
}

void AdblockFrameObserver::ScheduleCollect() {
  // Unretained holds because the timer is a member: destroying the observer cancels the task.
  collect_timer_.Start(FROM_HERE, collect_delay_,
                       base::BindOnce(&AdblockFrameObserver::CollectNames,
                                      base::Unretained(this)));
}

void AdblockFrameObserver::CollectNames() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::optional<base::Value> result =
      render_frame()->ExecuteScriptInIsolatedWorldAndReturnValue(
          kCollectorWorldId, kCollectPollExpression);
  std::vector<std::string> classes;
  std::vector<std::string> ids;
  // Expected is [classes, ids]; another shape leaves both empty and counts as a poll without
  // names.
  if (result && result->is_list() && result->GetList().size() == 2 &&
      result->GetList()[0].is_list() && result->GetList()[1].is_list()) {
    classes = StringsOf(&result->GetList()[0].GetList());
    ids = StringsOf(&result->GetList()[1].GetList());
  }
  if (!classes.empty() || !ids.empty()) {
    GetCosmeticResources()->HiddenClassIdSelectors(
        classes, ids, exceptions_,
        base::BindOnce(&AdblockFrameObserver::OnHiddenClassIdSelectors,
                       weak_factory_.GetWeakPtr()));
    collect_delay_ = kCollectDelayStart;
  } else {
    // Idle polls double the delay: 500 ms, 1 s, 2 s and so on to 16 s, then 30 s rather than 32 s.
    collect_delay_ = std::min(collect_delay_ * 2, kCollectDelayMax);
  }
  ScheduleCollect();
}

void AdblockFrameObserver::OnHiddenClassIdSelectors(
    const std::vector<std::string>& selectors) {
  InsertHideCss(selectors);
}

void AdblockFrameObserver::InsertHideCss(
    const std::vector<std::string>& selectors) {
  if (selectors.empty()) {
    return;
  }
  std::string sheet;
  // One rule per selector: CSS drops a whole rule for one invalid selector in its list, so joining
  // them could lose the valid ones.
  for (const std::string& selector : selectors) {
    sheet += selector;
    sheet += kHideRuleSuffix;
  }
  // In the cascade, !important user rules win over the page's own !important rules.
  render_frame()->InsertStyleSheet(sheet,
                                   content::RenderFrame::CssOrigin::kUser);
}

void OnRenderFrameCreated(content::RenderFrame* render_frame) {
  // Owns itself; OnDestruct deletes it.
  new AdblockFrameObserver(render_frame);
}

void RunScriptsAtDocumentStart(content::RenderFrame* render_frame) {
  if (AdblockFrameObserver* observer =
          AdblockFrameObserver::FromRenderFrame(render_frame)) {
    observer->ApplyCosmeticResources();
  }
}

}  // namespace welm_adblock
