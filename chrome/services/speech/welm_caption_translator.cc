/*
 * Answers caption renders and page batches from mojo pipes by running them on one page translator
 * that lives on a thread-pool sequence. BindCaptionTranslator gives each pipe's translator its own
 * id and a counted reference to the shared state. Requests are posted from the main sequence, and
 * replies come back through weak pointers, so they are dropped once the translator is gone. The id
 * goes along with the posted work and tells the page translator whose needs it is serving or
 * forgetting. The last reference to go takes the shared state with it.
 */
#include "chrome/services/speech/welm_caption_translator.h"

#include <atomic>
#include <memory>
#include <set>
#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/latin_transliterator.h"
#include "components/welm_captions/script_converter.h"
#include "components/welm_captions/translation_engine.h"
#include "components/welm_captions/translation_pipelines.h"
#include "mojo/public/cpp/bindings/self_owned_receiver.h"

namespace speech {

namespace {

// Set by Get() and cleared by Release(). It has no lock, so both must stay on the main sequence.
SharedPageTranslator* g_shared_page_translator = nullptr;

// Starts at 1 and only grows, so an id is not handed to a second translator while work posted for
// the first may still be queued.
std::atomic<uint64_t> g_next_translator_id{1};

// Lets the page translator drive the real engine through its Engine interface. Apart from
// GetModel(), the calls go to free functions of welm_captions that take the engine by reference.
class TranslationEngineAdapter : public WelmPageTranslator::Engine {
 public:
  explicit TranslationEngineAdapter(
      std::unique_ptr<welm_captions::TranslationEngine> engine)
      : engine_(std::move(engine)) {}

  std::vector<std::optional<std::string>> RunInParallel(
      const std::vector<std::string>& texts,
      const std::string& source,
      const std::string& target,
      int thread_count) override {
    // The namespace qualifier matters: an unqualified RunInParallel would find this member first.
    return welm_captions::RunInParallel(*engine_, texts, source, target,
                                        thread_count);
  }
  bool GetModel(int step) override { return !!engine_->GetModel(step); }
  std::optional<std::string> TranslateCaption(const std::string& text,
                                              int caption_language,
                                              int target_index) override {
    return welm_captions::TranslateCaption(*engine_, text, caption_language,
                                           target_index);
  }
  std::optional<std::string> TranslateEnglish(const std::string& text,
                                              int target_index) override {
    return welm_captions::TranslateEnglish(*engine_, text, target_index);
  }

 private:
  // Fixed for the adapter's life, so serving from new paths takes a new adapter from the factory.
  const std::unique_ptr<welm_captions::TranslationEngine> engine_;
};

// The result may point into `value`, so it must not outlive that string.
const char* OrDash(const std::string& value) {
  return value.empty() ? "-" : value.c_str();
}

}  // namespace

// `state` must not be null. The first reference takes the count of a new state from 0 to 1.
SharedPageTranslator::Ref::Ref(SharedPageTranslator* state) : state_(state) {
  state_->AddRef();
}

// Takes over the other reference's count instead of adding one. `other` is left null, so its
// destructor releases nothing, and it must not be dereferenced afterwards.
SharedPageTranslator::Ref::Ref(Ref&& other)
    : state_(std::exchange(other.state_, nullptr)) {}

SharedPageTranslator::Ref& SharedPageTranslator::Ref::operator=(Ref&& other) {
  // Without this check, a self-move would release a count that the reference still relies on and
  // could delete the state it points to.
  if (this != &other) {
    if (state_) {
      state_->Release();
    }
    state_ = std::exchange(other.state_, nullptr);
  }
  return *this;
}

SharedPageTranslator::Ref::~Ref() {
  if (state_) {
    state_->Release();
  }
}

// static
SharedPageTranslator::Ref SharedPageTranslator::Get(
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir) {
  // Three cases: no state yet, so one is made; a state with other paths, which is updated in
  // place; a state with the same paths, which is used as it is.
  if (!g_shared_page_translator) {
    g_shared_page_translator =
        new SharedPageTranslator(runtime_library_path, models_dir);
  } else if (g_shared_page_translator->runtime_library_path_ !=
                 runtime_library_path ||
             g_shared_page_translator->models_dir_ != models_dir) {
    // Changing the existing state instead of replacing it keeps the references of earlier
    // translators valid, and they move to the new paths as well.
    SharedPageTranslator* state = g_shared_page_translator;
    DCHECK_CALLED_ON_VALID_SEQUENCE(state->sequence_checker_);
    state->runtime_library_path_ = runtime_library_path;
    state->models_dir_ = models_dir;
    // Posted like the other work, so requests queued earlier run with the old factory and those
    // queued later see the new one. The check goes along with the factory so that both look at the
    // same models directory.
    state->page_translator_.AsyncCall(&WelmPageTranslator::SetEngineFactory)
        .WithArgs(
            MakeTranslationEngineFactory(runtime_library_path, models_dir),
            MakeModelDirectoryCheck(models_dir));
  }
  return Ref(g_shared_page_translator);
}

// static
SharedPageTranslator* SharedPageTranslator::GetExistingForTesting() {
  return g_shared_page_translator;
}

SharedPageTranslator::SharedPageTranslator(
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir)
    : runtime_library_path_(runtime_library_path),
      models_dir_(models_dir),
      // Parallel page batches block the sequence while they join their
      // worker threads.
      page_translator_(
          base::ThreadPool::CreateSequencedTaskRunner(
              {base::MayBlock(), base::WithBaseSyncPrimitives(),
               base::TaskPriority::USER_VISIBLE}),
          MakeTranslationEngineFactory(runtime_library_path, models_dir),
          MakeModelDirectoryCheck(models_dir)) {}

SharedPageTranslator::~SharedPageTranslator() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void SharedPageTranslator::AddRef() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++ref_count_;
}

void SharedPageTranslator::Release() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Catches a release without a matching reference, which would otherwise delete the state twice.
  DCHECK_GT(ref_count_, 0);
  if (--ref_count_ > 0) {
    return;
  }
  // Cleared before the delete so that a later Get() makes a new state instead of returning a
  // dangling pointer.
  if (g_shared_page_translator == this) {
    g_shared_page_translator = nullptr;
  }
  // Destroys the page translator on its sequence, after the work posted
  // before.
  delete this;
}

WelmPageTranslator::EngineFactory MakeTranslationEngineFactory(
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir) {
  // The callback holds its own copies of the paths, so it can run repeatedly on the page
  // translator's sequence without touching the main sequence's members.
  return base::BindRepeating(
      [](const base::FilePath& runtime_library_path,
         const base::FilePath& models_dir, int32_t intra_op_threads)
          -> std::unique_ptr<WelmPageTranslator::Engine> {
        // Create() takes the models directory first, the reverse of this function's parameters.
        // Both are FilePaths, so the compiler would not notice a swap.
        std::unique_ptr<welm_captions::TranslationEngine> engine =
            welm_captions::TranslationEngine::Create(
                models_dir, runtime_library_path, intra_op_threads);
        // A failed creation is passed on as null instead of an adapter around a null engine, which
        // would crash on first use.
        if (!engine) {
          return nullptr;
        }
        return std::make_unique<TranslationEngineAdapter>(std::move(engine));
      },
      runtime_library_path, models_dir);
}

WelmPageTranslator::ModelDirectoryCheck MakeModelDirectoryCheck(
    const base::FilePath& models_dir) {
  return base::BindRepeating(
      [](const base::FilePath& models_dir, int32_t step) {
        // Handled first, because an empty path with a model directory appended would become a
        // relative path.
        if (models_dir.empty()) {
          return false;
        }
        // A step without a directory name of its own is looked for in the models directory itself.
        const char* directory = welm_captions::ModelDirectoryForStep(step);
        return base::DirectoryExists(directory ? models_dir.Append(directory)
                                               : models_dir);
      },
      models_dir);
}

media::mojom::PageBatchStatus ToPageBatchStatus(int32_t status) {
  switch (status) {
    case WelmPageTranslator::kTranslated:
      return media::mojom::PageBatchStatus::kTranslated;
    case WelmPageTranslator::kBusy:
      return media::mojom::PageBatchStatus::kBusy;
    default:
      return media::mojom::PageBatchStatus::kFailed;
  }
}

WelmCaptionTranslator::WelmCaptionTranslator(SharedPageTranslator::Ref shared,
                                             uint64_t id)
    : shared_(std::move(shared)), id_(id) {}

WelmCaptionTranslator::~WelmCaptionTranslator() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Runs while `shared_` still holds its reference. Even if this is the last translator, the
  // forget task is therefore posted before the page translator's destruction.
  shared_->page_translator()
      .AsyncCall(&WelmPageTranslator::ForgetCaptionTranslator)
      .WithArgs(id_);
}

// static
WelmCaptionTranslator::RenderResult WelmCaptionTranslator::RenderOnPageSequence(
    uint64_t id,
    const std::string& text,
    const std::string& source,
    const std::string& script,
    const std::string& target,
    WelmPageTranslator* page_translator) {
  // Starts as a failure with empty strings. `shown` is filled before the translation is tried, so
  // a failed result can still carry text to display.
  RenderResult result;
  const bool english = source == "en";
  const std::optional<int> language = welm_captions::IndicLanguageIndex(source);
  // Past this point a source that is not English has a language index, which makes the later uses
  // of `*language` valid.
  if (!language && !english) {
    return result;
  }
  const std::optional<int> target_index =
      welm_captions::CaptionTargetIndex(target);

  // Picks the displayed text: hi with no script keeps the text, hi with latn is transliterated,
  // and ta with hi is converted between the two scripts. English text is accepted only without a
  // script.
  if (script.empty()) {
    result.shown = text;
  } else if (english) {
    return result;
  } else if (script == "latn") {
    result.shown = base::UTF16ToUTF8(
        welm_captions::LatinTransliterator(base::UTF8ToUTF16(text), *language));
  } else if (std::optional<int> script_index =
                 welm_captions::IndicLanguageIndex(script)) {
    result.shown = base::UTF16ToUTF8(welm_captions::ConvertCaptionScript(
        base::UTF8ToUTF16(text), *language, *script_index));
  } else {
    return result;
  }
  // Checked after the script conversion on purpose: ta shown in hi with the unknown target fr
  // fails but still returns the converted text.
  if (!target_index) {
    return result;
  }

  std::set<int32_t> steps;
  // Target index 0 adds no steps, nor does index 1 for English. `steps` then stays empty and no
  // model is needed.
  if (*target_index != 0 && !(english && *target_index == 1)) {
    for (int step :
         welm_captions::DirectionsForCaption(source, *target_index)) {
      steps.insert(step);
    }
  }
  // Called even when `steps` is empty, because that tells the page translator that this id no
  // longer needs the models of its previous caption. Moving the call below the empty check would
  // keep an idle engine from being released.
  WelmPageTranslator::Engine* engine =
      page_translator->AcquireCaptionEngine(id, steps);
  // Success with an empty translation. This comes before the engine test, so a null engine does
  // not fail a render that needs no model.
  if (steps.empty()) {
    result.ok = true;
  } else if (engine) {
    // Translates `text`, not `result.shown`, so the chosen display script has no effect on the
    // translation.
    std::optional<std::string> translated =
        english ? engine->TranslateEnglish(text, *target_index)
                : engine->TranslateCaption(text, *language, *target_index);
    if (translated) {
      result.ok = true;
      result.translated = std::move(*translated);
    }
  }
  // Logs sizes rather than the caption itself. The early returns above leave no line, while a
  // failed translation logs 0 bytes out.
  VLOG(1) << "Welm translation: " << source << " -> " << OrDash(script) << " / "
          << OrDash(target) << ", " << text.size() << " bytes in, "
          << (result.ok ? result.translated.size() : 0) << " bytes out";
  return result;
}

void WelmCaptionTranslator::Render(const std::string& text,
                                   const std::string& source,
                                   const std::string& script,
                                   const std::string& target,
                                   RenderCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The strings are copied into the task, since the references end with this call. BindPostTask
  // brings the result back to this sequence, where the weak pointer may be checked; if the
  // translator is gone, the callback is dropped unrun.
  shared_->page_translator().PostTaskWithThisObject(base::BindOnce(
      [](uint64_t id, const std::string& text, const std::string& source,
         const std::string& script, const std::string& target,
         base::OnceCallback<void(RenderResult)> reply,
         WelmPageTranslator* page_translator) {
        std::move(reply).Run(RenderOnPageSequence(id, text, source, script,
                                                  target, page_translator));
      },
      id_, text, source, script, target,
      base::BindPostTask(
          base::SequencedTaskRunner::GetCurrentDefault(),
          base::BindOnce(&WelmCaptionTranslator::OnRendered,
                         weak_factory_.GetWeakPtr(), std::move(callback)))));
}

void WelmCaptionTranslator::TranslatePageBatch(
    const std::string& source,
    const std::string& target,
    const std::vector<std::string>& texts,
    TranslatePageBatchCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Then() runs the reply on the calling sequence, so no BindPostTask is needed here as it is in
  // Render().
  shared_->page_translator()
      .AsyncCall(&WelmPageTranslator::TranslatePageBatch)
      .WithArgs(id_, source, target, texts)
      .Then(base::BindOnce(&WelmCaptionTranslator::OnPageBatchTranslated,
                           weak_factory_.GetWeakPtr(), std::move(callback)));
}

void WelmCaptionTranslator::ReleasePageModel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Takes its turn behind batches posted earlier, so it does not cut them short.
  shared_->page_translator()
      .AsyncCall(&WelmPageTranslator::ReleasePageModel)
      .WithArgs(id_);
}

void WelmCaptionTranslator::OnRendered(RenderCallback callback,
                                       RenderResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::move(callback).Run(result.ok, result.shown, result.translated);
}

void WelmCaptionTranslator::OnPageBatchTranslated(
    TranslatePageBatchCallback callback,
    WelmPageTranslator::PageBatchResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::move(callback).Run(ToPageBatchStatus(result.status),
                          result.translations);
}

void BindCaptionTranslator(
    mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver,
    const base::FilePath& runtime_library_path,
    const base::FilePath& models_dir) {
  // fetch_add returns the value before the increment, so the first translator gets id 1. The
  // receiver owns the translator and destroys it when the pipe disconnects, which drops its shared
  // reference.
  mojo::MakeSelfOwnedReceiver(
      std::make_unique<WelmCaptionTranslator>(
          SharedPageTranslator::Get(runtime_library_path, models_dir),
          g_next_translator_id.fetch_add(1)),
      std::move(receiver));
}

}  // namespace speech
