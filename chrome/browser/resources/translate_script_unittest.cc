/*
 * Checks how the translate script is put together from two resources and a few settings. Request()
 * answers through a callback after the task queue has run, and the assembled text stays in data()
 * until the expiry delay has passed. Mock time lets a test reach that moment without waiting. The
 * resources live in a bundle shared by the process, so the fixture takes them out again after each
 * test.
 */
#include "components/translate/core/browser/translate_script.h"

#include <string>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/browser/resources/page_translation_resources.h"
#include "gtest/gtest.h"
#include "re2/re2.h"
#include "ui/base/resource/resource_bundle.h"

namespace translate {
namespace {

class TranslateScriptTest : public ::testing::Test {
 protected:
  // Without this, the placeholder texts of one test would still be in the bundle for the next, and
  // the missing-resource test would find them.
  ~TranslateScriptTest() override {
    ui::ResourceBundle::GetSharedInstance().RemoveDataResource(
        IDR_TRANSLATE_JS);
    ui::ResourceBundle::GetSharedInstance().RemoveDataResource(
        IDR_WELM_PAGE_TRANSLATE_JS);
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TranslateScript script_;
};

TEST_F(TranslateScriptTest, AssemblesFromTheResourcePack) {
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  bundle.AddDataResource(IDR_TRANSLATE_JS, "GLUE\n");
  bundle.AddDataResource(IDR_WELM_PAGE_TRANSLATE_JS, "ELEMENT");
  script_.set_api_key("key");
  script_.set_server_params("params");

  int answers = 0;
  auto count = base::BindRepeating(
      [](int* answers, bool success) {
        EXPECT_TRUE(success);
        ++*answers;
      },
      &answers);
  script_.Request(count);
  // The second request arrives before the first is answered. Both callbacks must still run, and
  // neither before Request() returns.
  script_.Request(count);
  EXPECT_EQ(answers, 0);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(answers, 2);

  // The whole script is matched, so the order is fixed too: settings, glue, then the element
  // inside the try block. Only the two fetch times may vary. The line break after GLUE belongs to
  // the resource and is not added during assembly.
  EXPECT_TRUE(RE2::FullMatch(
      script_.data(),
      "var translateApiKey = 'key';\n"
      "var gtTimeInfo = \\{'fetchStart': [0-9]+, 'fetchEnd': [0-9]+\\};\n"
      "var serverParams = 'params';\n"
      "var securityOrigin = '';\n"
      "GLUE\n"
      "try \\{  ELEMENT;\\} catch \\(error\\) \\{  "
      "cr.googleTranslate.onTranslateElementError\\(error\\);\\};"))
      << script_.data();

  // Kept until the expiry, then assembled again on the next request.
  task_environment_.FastForwardBy(TranslateScript::kExpirationDelay);
  EXPECT_TRUE(script_.data().empty());
}

TEST_F(TranslateScriptTest, MissingResourcesLeaveTheirPlaceEmpty) {
  script_.Request(base::BindOnce([](bool success) { EXPECT_TRUE(success); }));
  task_environment_.RunUntilIdle();
  // Missing resources do not fail the request. The try block follows the last setting directly and
  // holds only its closing semicolon.
  EXPECT_NE(script_.data().find("var securityOrigin = '';\ntry {  ;}"),
            std::string::npos);
}

TEST_F(TranslateScriptTest, RealResourcesAreEmbedded) {
  AddPageTranslationResources();
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  EXPECT_NE(bundle.LoadDataResourceString(IDR_TRANSLATE_JS)
                .find("cr.googleTranslate ="),
            std::string::npos);
  EXPECT_NE(bundle.LoadDataResourceString(IDR_WELM_PAGE_TRANSLATE_JS)
                .find("var welmTranslate ="),
            std::string::npos);
}

}  // namespace
}  // namespace translate
