/*
 * Turns raw bytes into a batch with ParseTakenBatch and, if it has texts, gives them to
 * ResultForScript as their own translations. The JSON that comes out is parsed again and compared
 * with the texts entry by entry, so any loss or change on the way ends the process through CHECK.
 */
#include "components/translate/content/renderer/fuzz/page_translate_messages_fuzzer_body.h"

#include <optional>
#include <string>
#include <vector>

#include "base/check.h"
#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/translate/content/renderer/page_translate_pump.h"

namespace translate {

bool PageTranslateMessagesFuzzOneInput(const uint8_t* data, size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  TakenBatch batch = ParseTakenBatch(raw);
  if (!batch.texts) {
    return false;
  }
  CHECK(batch.id);
  const std::vector<std::string>& texts = *batch.texts;
  // Every other answer drops its last entry, which is padded with null.
  std::vector<std::optional<std::string>> translations(texts.begin(),
                                                       texts.end());
  // The parity of the input size picks the case, so the same input takes the same path again.
  const bool short_answer = !translations.empty() && (size & 1);
  if (short_answer) {
    translations.pop_back();
  }
  const std::string result = ResultForScript(texts.size(), translations);
  if (texts.empty()) {
    CHECK_EQ(result, "[]");
    return true;
  }
  // A single text with an odd size leaves no translations, which gives a bare null and not [null].
  if (translations.empty()) {
    CHECK_EQ(result, "null");
    return true;
  }
  // The script reads back exactly the texts it handed out.
  std::optional<base::Value> parsed =
      base::JSONReader::Read(result, base::JSON_PARSE_RFC, kPumpJsonMaxDepth);
  CHECK(parsed && parsed->is_list());
  const base::Value::List& list = parsed->GetList();
  CHECK_EQ(list.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    if (short_answer && i + 1 == texts.size()) {
      CHECK(list[i].is_none());
    } else {
      CHECK(list[i].is_string());
      CHECK_EQ(list[i].GetString(), texts[i]);
    }
  }
  return true;
}

}  // namespace translate
