#include "chrome/renderer/chrome_content_renderer_client.h"

#include "chrome/renderer/welm_adblock/adblock_frame_observer.h"

ChromeContentRendererClient::ChromeContentRendererClient() = default;
ChromeContentRendererClient::~ChromeContentRendererClient() = default;

void ChromeContentRendererClient::RenderFrameCreated(
    content::RenderFrame* render_frame) {
  // Deletes itself when its frame goes away.
  new welm_adblock::AdblockFrameObserver(render_frame);
}

void ChromeContentRendererClient::RunScriptsAtDocumentStart(
    content::RenderFrame* render_frame) {
  // Before the platform's own document-start work for the frame.
  if (welm_adblock::AdblockFrameObserver* observer =
          welm_adblock::AdblockFrameObserver::FromRenderFrame(render_frame)) {
    observer->ApplyCosmeticResources();
  }
}
