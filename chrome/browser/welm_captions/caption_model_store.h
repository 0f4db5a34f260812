// The process-wide owner of the captions models directory in the browser
// process: knows the four model packs from a manifest, checks at start-up which
// are complete, downloads a pack file by file (each verified by size and
// SHA-256 before it is put in place), marks complete packs ready, removes
// packs, and tells observers of every change. Lives on the UI thread until the
// process ends; its file work runs on a sequenced runner that may block.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODEL_STORE_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODEL_STORE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "url/gurl.h"

namespace net {
struct RedirectInfo;
}

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
namespace mojom {
struct URLResponseHead;
}
}  // namespace network

namespace welm_captions {

// Switch naming the server folder the packs are fetched from, used unchanged.
inline constexpr char kCaptionsModelsUrlSwitch[] = "welm-captions-models-url";
// The default of that folder on the maker's server.
inline constexpr char kDefaultCaptionsModelsUrl[] =
    "https://models.welm.app/models/captions/v1/";

enum ModelPackId : int32_t {
  kCaptionsPack = 0,
  kToEnglishPack = 1,
  kFromEnglishPack = 2,
  kLanguageIdPack = 3,
};

enum ModelPackState : int32_t {
  kPackNotScanned = 0,
  kPackAbsent = 1,
  kPackDownloading = 2,
  kPackReady = 3,
  kPackFailed = 4,
};

struct ModelFileManifest {
  std::string relative_path;  // "/" separated.
  int64_t size = 0;
  std::string sha256;  // 64 lower-case hexadecimal characters.
};

// A pack's position in its manifest equals its id.
struct ModelPackManifest {
  ModelPackManifest();
  ModelPackManifest(int32_t id,
                    std::string name,
                    std::vector<ModelFileManifest> files);
  ModelPackManifest(const ModelPackManifest&);
  ModelPackManifest& operator=(const ModelPackManifest&);
  ~ModelPackManifest();

  int64_t size() const;

  int32_t id = 0;
  std::string name;
  std::vector<ModelFileManifest> files;
};

// The digest the built-in manifest carries until the digests of the files on
// the maker's server are filled in. No file has it, so such a pack downloads
// but never verifies.
inline constexpr char kUnpublishedModelDigest[] =
    "0000000000000000000000000000000000000000000000000000000000000000";

// The built-in table of the four packs.
const std::vector<ModelPackManifest>& BuiltInModelPackManifest();

class CaptionModelStore {
 public:
  class Observer : public base::CheckedObserver {
   public:
    ~Observer() override = default;
    virtual void OnModelPackChanged(int32_t pack_id) = 0;
  };

  // `file_task_runner` may be null; the store then makes its own.
  CaptionModelStore(
      const base::FilePath& models_dir,
      scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
      const GURL& base_url,
      std::vector<ModelPackManifest> manifest,
      const net::NetworkTrafficAnnotationTag& traffic_annotation,
      scoped_refptr<base::SequencedTaskRunner> file_task_runner);
  CaptionModelStore(const CaptionModelStore&) = delete;
  CaptionModelStore& operator=(const CaptionModelStore&) = delete;
  ~CaptionModelStore();

  void Download(int32_t pack_id);
  void Cancel(int32_t pack_id);
  // True when the removal was started.
  bool Remove(int32_t pack_id);
  void SetInUse(int32_t pack_id, bool in_use);
  void Pin(int32_t pack_id, bool pin);

  bool IsInUse(int32_t pack_id) const;
  int64_t ReadyBytes() const;
  int32_t GetState(int32_t pack_id) const;
  int64_t ReceivedBytes(int32_t pack_id) const;

  // Size of the built-in manifest's pack at `pack_index`; 0 outside it.
  static int64_t PackSizeBytes(int32_t pack_index);

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  const base::FilePath& models_dir() const { return models_dir_; }
  const std::vector<ModelPackManifest>& manifest() const { return manifest_; }

 private:
  struct PackEntry {
    PackEntry();
    PackEntry(PackEntry&&);
    PackEntry& operator=(PackEntry&&);
    ~PackEntry();

    int32_t state = kPackNotScanned;
    int64_t received_bytes = 0;
    int64_t pack_size = 0;
    bool in_use = false;
    int32_t pin_count = 0;
    bool download_requested = false;
    int64_t generation = 0;
    int64_t current_file_index = 0;
    int64_t finished_bytes = 0;
    std::unique_ptr<network::SimpleURLLoader> loader;
  };

  const ModelPackManifest* FindPack(int32_t pack_id) const;
  PackEntry& EntryFor(int32_t pack_id);
  const PackEntry* FindEntry(int32_t pack_id) const;
  bool IsCurrentDownload(int32_t pack_id, int64_t generation) const;
  void NotifyPackChanged(int32_t pack_id);

  void OnPackScanned(int32_t pack_id, bool ready);
  void StartNextFile(int32_t pack_id, int64_t generation);
  void OnPlacedChecked(int32_t pack_id, int64_t generation, bool matches);
  void OnRedirect(int32_t pack_id,
                  int64_t generation,
                  const GURL& url_before_redirect,
                  const net::RedirectInfo& redirect_info,
                  const network::mojom::URLResponseHead& response_head,
                  std::vector<std::string>* removed_headers);
  void OnDownloadProgress(int32_t pack_id, uint64_t current);
  void OnFileDownloaded(int32_t pack_id,
                        int64_t generation,
                        base::FilePath saved_path);
  void OnFileVerified(int32_t pack_id, int64_t generation, bool ok);
  void OnMarkerWritten(int32_t pack_id, int64_t generation, bool written);
  void Fail(int32_t pack_id);

  const base::FilePath models_dir_;
  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const GURL base_url_;
  const std::vector<ModelPackManifest> manifest_;
  const net::NetworkTrafficAnnotationTag traffic_annotation_;
  const scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  std::map<int32_t, PackEntry> packs_;
  base::ObserverList<Observer> observers_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<CaptionModelStore> weak_factory_{this};
};

// The process-wide store, made on the first call (UI thread) and never
// destroyed.
CaptionModelStore* GetCaptionModelStore();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_MODEL_STORE_H_
