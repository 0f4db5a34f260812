#include "components/translate/core/browser/translate_manager.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "components/translate/core/browser/translate_client.h"
#include "components/translate/core/browser/translate_driver.h"
#include "gtest/gtest.h"

namespace translate {
namespace {

class FakeClient : public TranslateClient, public TranslateDriver {
 public:
  TranslateDriver* GetTranslateDriver() override { return this; }
  bool ShowTranslateUI(TranslateStep step,
                       const std::string&,
                       const std::string&,
                       TranslateErrors,
                       bool) override {
    steps.push_back(step);
    return true;
  }
  bool IsTranslatableURL(const GURL&) override { return true; }
  bool IsPageTranslationPairSupported(const std::string&,
                                      const std::string&) override {
    return true;
  }
  bool StartPageTranslation(const std::string& source,
                            const std::string& target,
                            bool user_initiated) override {
    starts.push_back(source + ">" + target +
                     (user_initiated ? " user" : " auto"));
    return allow;
  }
  void OnPageTranslationReverted() override { ++reverted_hooks; }
  bool WarmUpPageTranslation(const std::string&, const std::string&) override {
    return false;
  }
  void TranslatePage(int,
                     const std::string& script,
                     const std::string& source,
                     const std::string& target) override {
    pages.push_back(source + ">" + target);
  }
  void RevertTranslation(int) override { ++reverts; }

  bool allow = true;
  std::vector<std::string> starts;
  std::vector<std::string> pages;
  std::vector<TranslateStep> steps;
  int reverts = 0;
  int reverted_hooks = 0;
};

TEST(TranslateManagerTest, OnDevicePairs) {
  const struct {
    const char* source;
    const char* target;
    bool on_device;
  } kCases[] = {
      {"hi", "en", true},  {"hi", "ta", true},  {"en", "kok", true},
      {"es", "en", true},  {"es", "hi", false}, {"en", "en", false},
      {"hi", "hi", false}, {"en", "fr", false}, {"fr", "en", false},
      {"HI", "en", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsOnDeviceTranslationPair(c.source, c.target), c.on_device)
        << c.source << ">" << c.target;
  }
  EXPECT_EQ(TranslateManager::AdjustTargetLanguage("hi", "fr"), "en");
  EXPECT_EQ(TranslateManager::AdjustTargetLanguage("hi", "ta"), "ta");
  EXPECT_EQ(TranslateManager::AdjustTargetLanguage("fr", "de"), "de");
}

TEST(TranslateManagerTest, TranslatePageAsksTheClientFirst) {
  base::test::TaskEnvironment task_environment;
  FakeClient client;
  TranslateManager manager(&client);

  client.allow = false;
  manager.TranslatePage("hi", "fr", false, kAutomaticTranslationByPref);
  manager.TranslatePage("hi", "ta", true, kTranslationTypeUnknown);
  manager.TranslatePage("hi", "ta", false, kAutomaticTranslationOnNewPage);
  manager.TranslatePage("hi", "ta", false, kManualReTranslation);
  EXPECT_EQ(client.starts,
            (std::vector<std::string>{"hi>en auto", "hi>ta user", "hi>ta auto",
                                      "hi>ta user"}));
  task_environment.RunUntilIdle();
  EXPECT_TRUE(client.pages.empty());

  // Reverting a page that is not translated does nothing.
  manager.RevertTranslation();
  EXPECT_EQ(client.reverts, 0);
  EXPECT_EQ(client.reverted_hooks, 0);

  client.allow = true;
  manager.set_source_language("hi");
  manager.TranslatePage("hi", "ta", true);
  task_environment.RunUntilIdle();
  EXPECT_EQ(client.pages, std::vector<std::string>{"hi>ta"});
  EXPECT_EQ(manager.current_language(), "ta");
  manager.RevertTranslation();
  EXPECT_EQ(client.reverts, 1);
  EXPECT_EQ(client.reverted_hooks, 1);
  EXPECT_EQ(manager.current_language(), "hi");
}

}  // namespace
}  // namespace translate
