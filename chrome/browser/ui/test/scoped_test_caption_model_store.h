// Test support for tests that open normal browser windows: a caption model
// store in a temporary directory, which the windows' caption pill controllers
// use while it lives in place of the store in the user's data directory. It
// fetches nothing. UI thread.
#ifndef CHROME_BROWSER_UI_TEST_SCOPED_TEST_CAPTION_MODEL_STORE_H_
#define CHROME_BROWSER_UI_TEST_SCOPED_TEST_CAPTION_MODEL_STORE_H_

#include <memory>

#include "base/files/scoped_temp_dir.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "gtest/gtest.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

class ScopedTestCaptionModelStore {
 public:
  ScopedTestCaptionModelStore() {
    EXPECT_TRUE(models_dir_.CreateUniqueTempDir());
    store_ = std::make_unique<welm_captions::CaptionModelStore>(
        models_dir_.GetPath(), nullptr, GURL("https://models.example/"),
        welm_captions::BuiltInModelPackManifest(), TRAFFIC_ANNOTATION_FOR_TESTS,
        nullptr);
    welm_captions::CaptionPillController::SetModelStoreForTesting(store_.get());
  }
  ScopedTestCaptionModelStore(const ScopedTestCaptionModelStore&) = delete;
  ScopedTestCaptionModelStore& operator=(const ScopedTestCaptionModelStore&) =
      delete;
  ~ScopedTestCaptionModelStore() {
    welm_captions::CaptionPillController::SetModelStoreForTesting(nullptr);
    store_.reset();
  }

 private:
  base::ScopedTempDir models_dir_;
  std::unique_ptr<welm_captions::CaptionModelStore> store_;
};

#endif  // CHROME_BROWSER_UI_TEST_SCOPED_TEST_CAPTION_MODEL_STORE_H_
