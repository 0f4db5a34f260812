/*
 * Runs one "models" command to its end: it checks the words, waits for the start-up scan, acts on
 * the store and prints the outcome. The store answers through observer calls, so PackWaiter turns
 * these into a blocking wait by running the thread's tasks until a condition holds. It has to be
 * created before the store is asked for anything, or early changes would go uncounted.
 */
#include "chrome/browser/welm_captions/caption_models_shell_command.h"

#include <optional>

#include "base/functional/callback.h"
#include "base/run_loop.h"
#include "base/scoped_observation.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/welm_captions/caption_model_store.h"

namespace welm_captions {
namespace {

const char* StateName(int32_t state) {
  switch (state) {
    case kPackNotScanned:
      return "not scanned";
    case kPackAbsent:
      return "absent";
    case kPackDownloading:
      return "downloading";
    case kPackReady:
      return "ready";
    case kPackFailed:
      return "failed";
  }
  return "unknown";
}

// Runs the current thread's tasks until `done` holds after a change of a pack.
class PackWaiter : public CaptionModelStore::Observer {
 public:
  PackWaiter(CaptionModelStore* store, std::ostream* progress)
      : store_(store), progress_(progress) {
    observation_.Observe(store);
  }

  // Tests the condition first, so one that already holds needs no loop. Each change of a pack ends
  // one round; a RunLoop can run only once, so each round makes a new one.
  void Until(base::RepeatingCallback<bool()> done) {
    while (!done.Run()) {
      base::RunLoop loop;
      quit_ = loop.QuitClosure();
      loop.Run();
    }
  }

  int changes() const { return changes_; }

  void OnModelPackChanged(int32_t pack_id) override {
    ++changes_;
    if (progress_ && store_->GetState(pack_id) == kPackDownloading) {
      *progress_ << "  " << store_->ReceivedBytes(pack_id) / 1000000
                 << " MB of " << store_->manifest()[pack_id].size() / 1000000
                 << " MB\n";
    }
    // Null when a change arrives outside Until(), for instance from within a call to the store.
    // Such a change is still counted.
    if (quit_) {
      std::move(quit_).Run();
    }
  }

 private:
  CaptionModelStore* const store_;
  std::ostream* const progress_;
  int changes_ = 0;
  base::OnceClosure quit_;
  base::ScopedObservation<CaptionModelStore, CaptionModelStore::Observer>
      observation_{this};
};

// Names win over numbers. The id returned is a valid index into the manifest: with four packs "3"
// is accepted, while "4", "-1" and "3x" give nothing.
std::optional<int32_t> FindPack(const CaptionModelStore& store,
                                const std::string& word) {
  for (const ModelPackManifest& pack : store.manifest()) {
    if (pack.name == word) {
      return pack.id;
    }
  }
  int id = 0;
  if (base::StringToInt(word, &id) && id >= 0 &&
      static_cast<size_t>(id) < store.manifest().size()) {
    return id;
  }
  return std::nullopt;
}

void PrintPack(const CaptionModelStore& store, int32_t id, std::ostream& out) {
  const ModelPackManifest& pack = store.manifest()[id];
  out << pack.id << " " << pack.name << ": " << StateName(store.GetState(id))
      << ", " << store.ReceivedBytes(id) << " of " << pack.size() << " bytes\n";
}

}  // namespace

int RunCaptionModelsCommand(CaptionModelStore* store,
                            const std::vector<std::string>& args,
                            std::ostream& out) {
  const bool status = args.size() == 1 && args[0] == "status";
  const bool download = args.size() == 2 && args[0] == "download";
  const bool remove = args.size() == 2 && args[0] == "remove";
  // Wrong words are answered before any waiting, so a usage error runs no tasks.
  if (!status && !download && !remove) {
    out << "usage: models status | models download PACK | models remove PACK\n";
    return 2;
  }
  std::optional<int32_t> id;
  if (!status) {
    id = FindPack(*store, args[1]);
    if (!id) {
      out << "unknown model pack \"" << args[1] << "\"\n";
      return 2;
    }
  }

  PackWaiter waiter(store, download ? &out : nullptr);
  // A download asked for during the scan would leave the pack "not scanned", and the last wait
  // below would take that for finished.
  waiter.Until(base::BindRepeating(
      [](CaptionModelStore* store) {
        for (const ModelPackManifest& pack : store->manifest()) {
          if (store->GetState(pack.id) == kPackNotScanned) {
            return false;
          }
        }
        return true;
      },
      store));

  if (status) {
    for (const ModelPackManifest& pack : store->manifest()) {
      PrintPack(*store, pack.id, out);
    }
    return 0;
  }
  if (remove) {
    // Taken before Remove(), so that a change told inside that call counts as well.
    const int changes_before = waiter.changes();
    if (!store->Remove(*id)) {
      out << "model pack " << store->manifest()[*id].name
          << " is in use or busy and was not removed\n";
      return 1;
    }
    // The files are gone once the store has told of the change.
    waiter.Until(base::BindRepeating(
        [](const PackWaiter* waiter, int before) {
          return waiter->changes() > before;
        },
        &waiter, changes_before));
    PrintPack(*store, *id, out);
    return 0;
  }
  store->Download(*id);
  // Download() sets the downloading state before it returns, so this wait does not end too early.
  // A pack that is already ready passes straight through and gives exit code 0.
  waiter.Until(base::BindRepeating(
      [](CaptionModelStore* store, int32_t id) {
        return store->GetState(id) != kPackDownloading;
      },
      store, *id));
  PrintPack(*store, *id, out);
  return store->GetState(*id) == kPackReady ? 0 : 1;
}

int RunCaptionModelsShellCommand(const std::vector<std::string>& args,
                                 std::ostream& out) {
  return RunCaptionModelsCommand(GetCaptionModelStore(), args, out);
}

}  // namespace welm_captions
