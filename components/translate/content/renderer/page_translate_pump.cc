/*
 * Carries batches of texts from the page script to the host over mojo, and the answers back.
 * PumpTick takes batches until the script has none or the in-flight limit is reached; SendBatch
 * forwards each one, and OnReply delivers its answer and pumps again at once. Each run has its own
 * generation_, so a reply that belongs to an earlier run is dropped. Running a script can destroy
 * the pump, so a weak pointer is checked before members are used again.
 */
#include "components/translate/content/renderer/page_translate_pump.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"

namespace translate {

namespace {

// The batch id as the pump uses it: the number truncated to 64 bits.
std::optional<int64_t> IdFromNumber(const base::Value* value) {
  if (!value) {
    return std::nullopt;
  }
  if (value->is_int()) {
    return value->GetInt();
  }
  if (!value->is_double()) {
    return std::nullopt;
  }
  // Truncation goes toward zero: 7.9 becomes 7 and -7.9 becomes -7.
  const double number = std::trunc(value->GetDouble());
  // Saturate: a cast of an out-of-range double is undefined.
  if (number >= 9223372036854775807.0) {
    // As a double the limit above rounds up to 2^63, the first value that does not fit, hence >=
    // and not >.
    return std::numeric_limits<int64_t>::max();
  }
  if (number <= -9223372036854775808.0) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(number);
}

// The id of a take-batch result that is not readable JSON but starts with
// {"id": and digits.
std::optional<int64_t> LeadingId(const std::string& raw) {
  static constexpr char kPrefix[] = "{\"id\":";
  constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
  if (raw.compare(0, kPrefixLength, kPrefix) != 0) {
    return std::nullopt;
  }
  size_t end = kPrefixLength;
  // Digits only: a negative id is not recovered here.
  while (end < raw.size() && raw[end] >= '0' && raw[end] <= '9') {
    ++end;
  }
  int64_t id = 0;
  // Digits beyond the 64-bit range fail the conversion and give no id, whereas IdFromNumber
  // saturates.
  if (end == kPrefixLength ||
      !base::StringToInt64(
          std::string_view(raw).substr(kPrefixLength, end - kPrefixLength),
          &id)) {
    return std::nullopt;
  }
  return id;
}

}  // namespace

TakenBatch ParseTakenBatch(const std::string& raw) {
  TakenBatch batch;
  // The take-batch script yields "null" both when the library is absent and when takeBatch returns
  // null.
  if (raw.empty() || raw == "null") {
    return batch;
  }
  std::optional<base::Value> value = base::JSONReader::Read(
      raw, base::JSON_REPLACE_INVALID_CHARACTERS, kPumpJsonMaxDepth);
  const base::Value::List* texts = nullptr;
  if (value && value->is_dict()) {
    batch.id = IdFromNumber(value->GetDict().Find("id"));
    texts = value->GetDict().FindList("texts");
  }
  if (batch.id && texts) {
    // An empty texts array still counts as texts, so such a batch goes to the host and is not
    // answered on the spot.
    batch.texts.emplace();
    batch.texts->reserve(texts->size());
    for (const base::Value& text : *texts) {
      // A non-string entry becomes an empty string and is not skipped, so that translations keep
      // the positions of the script's texts.
      batch.texts->push_back(text.is_string() ? text.GetString()
                                              : std::string());
    }
    return batch;
  }
  if (!batch.id) {
    batch.id = LeadingId(raw);
  }
  return batch;
}

std::string ResultForScript(
    size_t text_count,
    const std::vector<std::optional<std::string>>& translations) {
  if (text_count == 0) {
    return "[]";
  }
  if (translations.empty()) {
    return "null";
  }
  base::Value::List list;
  for (size_t i = 0; i < text_count; ++i) {
    // Entries beyond text_count are ignored; missing and null ones both become null. Two texts
    // answered with {"x"} give ["x",null].
    if (i < translations.size() && translations[i]) {
      list.Append(*translations[i]);
    } else {
      list.Append(base::Value());
    }
  }
  std::string result;
  if (!base::JSONWriter::Write(base::Value(std::move(list)), &result,
                               kPumpJsonMaxDepth)) {
    return "[]";
  }
  return result;
}

PageTranslatePump::PageTranslatePump(
    Frame* frame,
    scoped_refptr<base::SequencedTaskRunner> task_runner)
    : frame_(frame) {
  pump_timer_.SetTaskRunner(std::move(task_runner));
}

PageTranslatePump::~PageTranslatePump() = default;

// Leaves paused_ and host_ alone: a hidden frame stays paused across runs, and a bound pipe is
// reused.
void PageTranslatePump::ResetRun() {
  running_ = false;
  ++generation_;
  in_flight_ = 0;
  pending_ids_.clear();
  idle_ticks_ = 0;
  pump_timer_.Stop();
}

void PageTranslatePump::OnTranslateLibReady(const std::string& source,
                                            const std::string& target) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ResetRun();
  target_ = target;
  source_ = source;
  if (source_ == "auto") {
    base::WeakPtr<PageTranslatePump> weak_this = weak_factory_.GetWeakPtr();
    // The result goes to a local first, because source_ may no longer exist when the script
    // returns.
    std::string detected = frame_->ExecuteScriptAndGetString(kSourceLangScript);
    if (!weak_this) {
      return;
    }
    source_ = std::move(detected);
  }
  running_ = true;
  PumpTick();
}

void PageTranslatePump::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ResetRun();
}

// Only taking stops. Replies to batches already sent are still delivered, and the PumpTick after
// them returns early.
void PageTranslatePump::OnFrameHidden() {
  paused_ = true;
  pump_timer_.Stop();
}

void PageTranslatePump::OnFrameShown() {
  paused_ = false;
  if (running_) {
    idle_ticks_ = 0;
    PumpTick();
  }
}

void PageTranslatePump::PumpTick() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!running_ || paused_) {
    return;
  }
  // No batch is taken at the limit, since the script would hand out texts that cannot be sent yet.
  if (in_flight_ >= kPumpMaxInFlight) {
    idle_ticks_ = 0;
    ArmTimer();
    return;
  }
  base::WeakPtr<PageTranslatePump> weak_this = weak_factory_.GetWeakPtr();
  while (true) {
    const std::string raw = frame_->ExecuteScriptAndGetString(kTakeBatchScript);
    // Page code may also have called Stop during the script, in which case the batch just taken is
    // dropped.
    if (!weak_this || !running_) {
      return;
    }
    TakenBatch batch = ParseTakenBatch(raw);
    if (!batch.id) {
      break;
    }
    if (batch.texts) {
      SendBatch(*batch.id, std::move(*batch.texts));
      if (in_flight_ >= kPumpMaxInFlight) {
        idle_ticks_ = 0;
        ArmTimer();
        return;
      }
      continue;
    }
    // Answered without the host and without using an in-flight slot, so the loop goes on to the
    // next batch.
    DeliverResult(*batch.id, "[]");
    if (!weak_this || !running_) {
      return;
    }
  }
  // Waiting for an answer does not count as idle, so the pump keeps its fast pace until the
  // replies are in.
  idle_ticks_ = in_flight_ > 0 ? 0 : idle_ticks_ + 1;
  ArmTimer();
}

// Starting the timer again replaces a pending tick, so at most one is scheduled. Unretained holds
// because the timer is a member and its destruction cancels the task.
void PageTranslatePump::ArmTimer() {
  pump_timer_.Start(
      FROM_HERE,
      idle_ticks_ <= kPumpMaxFastIdleTicks ? kPumpTick : kPumpIdleTick,
      base::BindOnce(&PageTranslatePump::PumpTick, base::Unretained(this)));
}

void PageTranslatePump::SendBatch(int64_t id, std::vector<std::string> texts) {
  // Binds on the first batch, and again on the first batch after OnHostDisconnected has reset the
  // remote.
  if (!host_.is_bound()) {
    frame_->BindPageTranslateHost(host_.BindNewPipeAndPassReceiver());
    host_.set_disconnect_handler(base::BindOnce(
        &PageTranslatePump::OnHostDisconnected, weak_factory_.GetWeakPtr()));
  }
  ++in_flight_;
  pending_ids_.insert(id);
  const size_t count = texts.size();
  host_->TranslateBatch(
      texts, source_, target_,
      base::BindOnce(&PageTranslatePump::OnReply, weak_factory_.GetWeakPtr(),
                     generation_, id, count));
}

void PageTranslatePump::OnReply(
    uint64_t generation,
    int64_t id,
    size_t text_count,
    const std::vector<std::optional<std::string>>& translations) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Must come before the counters change, or a late reply would free a slot that belongs to the
  // current run.
  if (generation != generation_ || !running_) {
    return;
  }
  if (in_flight_ > 0) {
    --in_flight_;
  }
  pending_ids_.erase(id);
  base::WeakPtr<PageTranslatePump> weak_this = weak_factory_.GetWeakPtr();
  DeliverResult(id, ResultForScript(text_count, translations));
  if (weak_this) {
    PumpTick();
  }
}

// `result` is spliced in as a JavaScript expression, so it has to be JSON text already, as
// ResultForScript returns it.
void PageTranslatePump::DeliverResult(int64_t id, const std::string& result) {
  frame_->ExecuteScript("welmTranslate.onResult(" + base::NumberToString(id) +
                        "," + result + ")");
}

void PageTranslatePump::OnHostDisconnected() {
  host_.reset();
  // The ids move to a local and the counters are cleared before any script runs, so code that
  // re-enters the pump sees no batch of the lost pipe. Sending resumes with a later tick.
  std::set<int64_t> ids = std::move(pending_ids_);
  pending_ids_.clear();
  in_flight_ = 0;
  if (!running_) {
    return;
  }
  base::WeakPtr<PageTranslatePump> weak_this = weak_factory_.GetWeakPtr();
  for (int64_t id : ids) {
    DeliverResult(id, "[]");
    if (!weak_this) {
      return;
    }
  }
}

}  // namespace translate
