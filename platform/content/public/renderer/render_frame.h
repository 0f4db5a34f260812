// Stand-in for the platform's content::RenderFrame: one frame of a renderer,
// living on the renderer's main thread (a thread with its own task runner).
// The platform's script engine is not here: the embedder hands the frame a
// ScriptEngine that runs its scripts. "Platform events" are how the stand-in
// renderer (and tests) raise what the platform's loader would.
#ifndef CONTENT_PUBLIC_RENDERER_RENDER_FRAME_H_
#define CONTENT_PUBLIC_RENDERER_RENDER_FRAME_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "third_party/blink/public/common/browser_interface_broker_proxy.h"
#include "url/gurl.h"

namespace content {

class RenderFrameObserver;

class RenderFrame {
 public:
  // The page's script engine for this frame.
  class ScriptEngine {
   public:
    virtual ~ScriptEngine() = default;
    // Runs `script` in world `world_id` (kMainWorldId: the page's own) of the
    // current document. Returns the completion value converted to a generic
    // value; nothing for values that do not convert (undefined, functions).
    virtual std::optional<base::Value> Run(int32_t world_id,
                                           const std::string& script) = 0;
  };

  static constexpr int32_t kMainWorldId = 0;
  enum class CssOrigin { kAuthor, kUser };

  // A frame on the current thread; the renderer client hears of it.
  RenderFrame(RenderFrame* parent,
              blink::BrowserInterfaceBrokerProxy::Binder binder,
              ScriptEngine* script_engine);
  RenderFrame(const RenderFrame&) = delete;
  RenderFrame& operator=(const RenderFrame&) = delete;
  // Tells observers OnDestruct.
  ~RenderFrame();

  bool IsMainFrame() const { return !parent_; }
  RenderFrame* parent() const { return parent_; }
  scoped_refptr<base::SequencedTaskRunner> GetTaskRunner() const {
    return task_runner_;
  }
  const blink::BrowserInterfaceBrokerProxy& GetBrowserInterfaceBroker() const {
    return broker_;
  }

  // Scripts run only while the frame has a document.
  void ExecuteJavaScript(const std::string& script);
  void ExecuteScriptInIsolatedWorld(int32_t world_id,
                                    const std::string& script);
  std::optional<base::Value> ExecuteScriptInIsolatedWorldAndReturnValue(
      int32_t world_id,
      const std::string& script);
  // Adds a style sheet to the current document; false when there is none.
  bool InsertStyleSheet(const std::string& text, CssOrigin origin);

  bool HasDocument() const { return has_document_; }
  const GURL& document_url() const { return document_url_; }
  // The sheets inserted into the current document with user origin, in order.
  const std::vector<std::string>& user_style_sheets() const {
    return user_style_sheets_;
  }

  void AddObserver(RenderFrameObserver* observer);
  void RemoveObserver(RenderFrameObserver* observer);

  // Platform events.
  // Commits a document at `url`: ReadyToCommitNavigation, the new document's
  // element (DidCreateDocumentElement, then the renderer client's
  // document-start step), then DidFinishLoad.
  void CommitNavigation(const GURL& url);

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  RenderFrame* const parent_;
  const scoped_refptr<base::SequencedTaskRunner> task_runner_;
  const blink::BrowserInterfaceBrokerProxy broker_;
  ScriptEngine* const script_engine_;
  bool has_document_ = false;
  GURL document_url_;
  std::vector<std::string> user_style_sheets_;
  base::ObserverList<RenderFrameObserver> observers_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_RENDERER_RENDER_FRAME_H_
