/*
 * Drives a real host over a pipe with a fake document whose flags the tests flip, and checks how
 * batches are refused. The fixture constructor binds the remote and collects bad-message reports
 * in errors_; Send makes one call and yields no value when the pipe closes before a reply. An
 * accepted batch also comes back as nulls here, so the tests tell acceptance from refusal by
 * errors_, the state of the pipe and the number of service lookups.
 */
#include "chrome/browser/welm_captions/page_translate_host.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm_captions {
namespace {

using Translations = std::vector<std::optional<std::string>>;

// The frame's document as the host sees it; owns its hosts. No service: the
// host's refusals are all decided before the service is reached.
class FakeDocument : public PageTranslationHost::Document {
 public:
  bool IsActiveMainFrame() override { return active_main_frame; }
  bool IsPrimaryMainFrame() override { return primary_main_frame; }
  bool IsTabHidden() override { return tab_hidden; }
  PageTranslationService* GetPageTranslationService() override {
    // Counted because a call that reaches the lookup and one refused just before it get the same
    // nulls.
    ++service_lookups;
    return nullptr;
  }
  // The parameter hides the member of the same name, hence this->. The reset destroys the host
  // while its TranslateBatch is still on the stack, as the real document does.
  void DeleteHost(PageTranslationHost* host) override {
    EXPECT_EQ(host, this->host.get());
    this->host.reset();
  }

  bool active_main_frame = true;
  bool primary_main_frame = true;
  bool tab_hidden = false;
  int service_lookups = 0;
  std::unique_ptr<PageTranslationHost> host;
};

class PageTranslationHostTest : public ::testing::Test {
 protected:
  PageTranslationHostTest() {
    mojo::SetDefaultProcessErrorHandler(base::BindRepeating(
        [](std::vector<std::string>* errors, const std::string& error) {
          errors->push_back(error);
        },
        &errors_));
    document_.host = std::make_unique<PageTranslationHost>(
        &document_, remote_.BindNewPipeAndPassReceiver());
    remote_.set_disconnect_handler(base::BindOnce(
        [](bool* disconnected) { *disconnected = true; }, &disconnected_));
  }
  ~PageTranslationHostTest() override {
    // The handler is process-wide and holds a raw pointer to errors_, so it is removed before that
    // member is destroyed.
    mojo::SetDefaultProcessErrorHandler({});
  }

  // The reply to one batch, or none when the pipe closed first.
  std::optional<Translations> Send(const std::vector<std::string>& texts,
                                   const std::string& source = "hi",
                                   const std::string& target = "en") {
    std::optional<Translations> reply;
    remote_->TranslateBatch(
        texts, source, target,
        base::BindOnce(
            [](std::optional<Translations>* reply,
               const Translations& translations) { *reply = translations; },
            &reply));
    task_environment_.RunUntilIdle();
    return reply;
  }

  base::test::TaskEnvironment task_environment_;
  std::vector<std::string> errors_;
  FakeDocument document_;
  mojo::Remote<welm::mojom::PageTranslateHost> remote_;
  bool disconnected_ = false;
};

TEST(PageLanguageCodeTest, Codes) {
  // The 16-letter code is the longest accepted and the next one has 17. A lone hyphen passes,
  // because the check looks at single characters and not at the shape of a language tag. The last
  // case is two bytes outside ASCII.
  const struct {
    const char* code;
    bool valid;
  } kCases[] = {
      {"hi", true},
      {"zh-Hant", true},
      {"-", true},
      {"abcdefghijklmnop", true},
      {"abcdefghijklmnopq", false},
      {"", false},
      {"pt_BR", false},
      {"hi1", false},
      {"h i", false},
      {"\xC3\xA9", false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsValidPageLanguageCode(c.code), c.valid) << c.code;
  }
}

TEST_F(PageTranslationHostTest, LimitsAtTheEdgeAreAccepted) {
  // Reaches both limits at once: 64 texts, and 64 times 1024 = 65536 bytes.
  const std::vector<std::string> texts(64, std::string(1024, 'a'));
  // Accepted, then refused further on: no service for the tab.
  EXPECT_EQ(Send(texts), Translations(64));
  // Empty here because there is no text to give a null for; an inactive frame would get the same
  // answer for another reason.
  EXPECT_EQ(Send({}), Translations());
  EXPECT_TRUE(errors_.empty());
  EXPECT_FALSE(disconnected_);
}

TEST_F(PageTranslationHostTest, TooManyTextsIsABadMessage) {
  // The 65 bytes are far below the byte limit, so the count alone causes the rejection.
  EXPECT_EQ(Send(std::vector<std::string>(65, "a")), std::nullopt);
  EXPECT_EQ(errors_, std::vector<std::string>{kPageTranslateBatchTooLarge});
  EXPECT_FALSE(document_.host);
  EXPECT_TRUE(disconnected_);
}

TEST_F(PageTranslationHostTest, TooManyBytesIsABadMessage) {
  std::vector<std::string> texts(64, std::string(1024, 'a'));
  // The count stays at 64 while the total becomes 65537, so the byte limit alone is exceeded.
  texts.back() += 'b';
  EXPECT_EQ(Send(texts), std::nullopt);
  EXPECT_EQ(errors_, std::vector<std::string>{kPageTranslateBatchTooLarge});
  EXPECT_FALSE(document_.host);
}

TEST_F(PageTranslationHostTest, RefusalsByCodeFrameAndTab) {
  // The underscore spoils the source and the 17 letters spoil the target, each with a valid
  // partner. Two texts show that the reply has one null per text.
  EXPECT_EQ(Send({"a", "b"}, "pt_BR", "en"), Translations(2));
  EXPECT_EQ(Send({"a", "b"}, "hi", std::string(17, 'a')), Translations(2));
  EXPECT_EQ(document_.service_lookups, 0);

  // A document in the back-forward cache.
  document_.active_main_frame = false;
  // Two texts but no entries, which sets this refusal apart from the others in this test.
  EXPECT_EQ(Send({"a", "b"}), Translations());
  document_.active_main_frame = true;

  document_.primary_main_frame = false;
  EXPECT_EQ(Send({"a"}), Translations(1));
  document_.primary_main_frame = true;
  document_.tab_hidden = true;
  EXPECT_EQ(Send({"a"}), Translations(1));
  // Still zero: the host tests the primary page and the hidden tab before it asks for the service.
  // The last call passes both, gets the same null and is told apart by the count of 1.
  EXPECT_EQ(document_.service_lookups, 0);
  document_.tab_hidden = false;
  EXPECT_EQ(Send({"a"}), Translations(1));
  EXPECT_EQ(document_.service_lookups, 1);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace welm_captions
