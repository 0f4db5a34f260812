/*
 * Keeps one state entry per pack on the owning sequence and sends disk work to a single sequenced
 * runner, so file tasks run in the order they were posted. Construction queues a scan of each
 * pack. A download then walks the pack's files by index: check the file already in place,
 * otherwise fetch it to a temporary path, verify it, move it and step on, with a marker file
 * written last. Replies in that chain carry the generation they started under; Cancel and Fail
 * raise it, so late replies are dropped. The marker lets a later scan skip hashing.
 */
#include "chrome/browser/welm_captions/caption_model_store.h"

#include <utility>

#include "base/check.h"
#include "base/command_line.h"
#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/welm_captions/caption_models_dir.h"
#include "crypto/secure_hash.h"
#include "net/base/net_errors.h"
#include "net/url_request/redirect_info.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "services/network/public/cpp/simple_url_loader.h"
#include "url/origin.h"

namespace welm_captions {
namespace {

// Lies inside the models directory, so the final move is normally a rename on one volume, not a
// copy.
constexpr char kDownloadDirName[] = ".download";
constexpr char kMarkerPrefix[] = ".ready-";
// Files are hashed in pieces of this size, so a 652 MB model never has to fit in memory whole.
constexpr size_t kHashChunkBytes = 1024 * 1024;
constexpr int64_t kProgressStepBytes = 1000000;

ModelFileManifest PackFile(const char* path, int64_t size) {
  return {path, size, kUnpublishedModelDigest};
}

base::FilePath FinalPathFor(const base::FilePath& models_dir,
                            const ModelFileManifest& file) {
  return models_dir.Append(file.relative_path);
}

base::FilePath DownloadDir(const base::FilePath& models_dir) {
  return models_dir.Append(kDownloadDirName);
}

// Flattens the path so the download directory needs no subdirectories: "it2_indic_en/config.json"
// becomes "it2_indic_en_config.json". Two manifest paths that differ only in "/" against "_" would
// share one temporary file.
base::FilePath TempPathFor(const base::FilePath& models_dir,
                           const ModelFileManifest& file) {
  std::string name = file.relative_path;
  base::ReplaceChars(name, "/", "_", &name);
  return DownloadDir(models_dir).Append(name);
}

base::FilePath MarkerPath(const base::FilePath& models_dir,
                          const ModelPackManifest& pack) {
  return models_dir.Append(kMarkerPrefix + pack.name);
}

// One line per file, path then digest. A manifest with another file list or digest yields other
// text, so an old marker stops matching and the pack is hashed again. Sizes are left out because
// the scan checks them separately.
std::string MarkerContent(const ModelPackManifest& pack) {
  std::string content;
  for (const ModelFileManifest& file : pack.files) {
    content += file.relative_path + " " + file.sha256 + "\n";
  }
  return content;
}

std::string LowerHex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High four bits first, so 0xAF gives "af". The digits must be lower case because the result
    // is compared with the manifest digest as plain text.
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0xf]);
  }
  return hex;
}

// Compares the length first, so a truncated file is rejected without reading it. A file that
// cannot be opened or read counts as no match.
bool FileMatches(const base::FilePath& path, const ModelFileManifest& file) {
  base::File in(path, base::File::FLAG_OPEN | base::File::FLAG_READ);
  if (!in.IsValid() || in.GetLength() != file.size) {
    return false;
  }
  std::unique_ptr<crypto::SecureHash> hash =
      crypto::SecureHash::Create(crypto::SecureHash::SHA256);
  std::vector<char> buffer(kHashChunkBytes);
  int64_t total = 0;
  while (true) {
    // A read may return fewer bytes than asked for, so the loop goes on until 0, which means end
    // of file; a negative value is an error.
    const int read = in.ReadAtCurrentPos(buffer.data(), buffer.size());
    if (read < 0) {
      return false;
    }
    if (read == 0) {
      break;
    }
    hash->Update(buffer.data(), static_cast<size_t>(read));
    total += read;
  }
  // Catches a file whose length changed between the check above and the end of the reading.
  if (total != file.size) {
    return false;
  }
  uint8_t digest[32];
  hash->Finish(digest, sizeof(digest));
  return LowerHex(digest, sizeof(digest)) == file.sha256;
}

bool HasSizeOnDisk(const base::FilePath& path, int64_t size) {
  int64_t actual = 0;
  return base::GetFileSize(path, &actual) && actual == size;
}

// The atomic write goes through a temporary file and a rename, so a crash midway cannot leave a
// half-written marker.
bool WriteMarker(base::FilePath path, std::string content) {
  return base::ImportantFileWriter::WriteFileAtomically(path, content);
}

// Decides whether a pack is complete, cheapest test first: file sizes, then the marker, and only
// then a hash of each file.
bool ScanPackOnDisk(base::FilePath models_dir, ModelPackManifest pack) {
  for (const ModelFileManifest& file : pack.files) {
    if (FinalPathFor(models_dir, file).ReferencesParent() ||
        !HasSizeOnDisk(FinalPathFor(models_dir, file), file.size)) {
      return false;
    }
  }
  const std::string expected = MarkerContent(pack);
  std::string marker;
  // With the sizes right, an identical marker settles it and spares reading hundreds of megabytes
  // at each start.
  if (base::ReadFileToString(MarkerPath(models_dir, pack), &marker) &&
      marker == expected) {
    return true;
  }
  // Reached when the marker is absent or differs, for instance after the process ended between
  // placing the last file and writing the marker. Good files then earn a new marker; if that
  // cannot be written, the pack is reported as not ready.
  for (const ModelFileManifest& file : pack.files) {
    if (!FileMatches(FinalPathFor(models_dir, file), file)) {
      return false;
    }
  }
  return WriteMarker(MarkerPath(models_dir, pack), expected);
}

void DeleteDownloadDirIfEmpty(base::FilePath models_dir) {
  const base::FilePath dir = DownloadDir(models_dir);
  if (base::DirectoryExists(dir) && base::IsDirectoryEmpty(dir)) {
    base::DeleteFile(dir);
  }
}

bool CreateDownloadDir(base::FilePath models_dir) {
  return base::CreateDirectory(DownloadDir(models_dir));
}

// Lets a repeated download keep files that an earlier attempt already placed; StartNextFile asks
// this before fetching anything.
bool CheckPlacedFile(base::FilePath models_dir, ModelFileManifest file) {
  return FileMatches(FinalPathFor(models_dir, file), file);
}

// A path with a ".." component is refused before anything is created, so a bad
// manifest entry can neither create directories nor place a file outside the
// models directory.
bool PlaceDownloadedFile(base::FilePath models_dir,
                         ModelFileManifest file,
                         base::FilePath saved_path) {
  const base::FilePath final_path = FinalPathFor(models_dir, file);
  // The order of the terms matters: the hash is checked before the move, so a file with wrong
  // content never replaces one at the final path.
  const bool placed = !final_path.ReferencesParent() &&
                      !saved_path.ReferencesParent() &&
                      FileMatches(saved_path, file) &&
                      base::CreateDirectory(final_path.DirName()) &&
                      base::Move(saved_path, final_path);
  // Covers a failed move or directory creation as well as a mismatch, so no rejected file stays in
  // the download directory.
  if (!placed) {
    base::DeleteFile(saved_path);
  }
  return placed;
}

void RemovePackFiles(const base::FilePath& models_dir,
                     const ModelPackManifest& pack) {
  // The marker goes first, so a removal cut short leaves files that must be hashed again, not
  // files a marker still vouches for.
  base::DeleteFile(MarkerPath(models_dir, pack));
  for (const ModelFileManifest& file : pack.files) {
    const base::FilePath path = FinalPathFor(models_dir, file);
    if (path.ReferencesParent()) {
      continue;
    }
    base::DeleteFile(path);
    const base::FilePath parent = path.DirName();
    // A subdirectory such as it2_indic_en goes only once it is empty, which is normally after its
    // last file. The models directory itself is kept.
    if (parent != models_dir && base::DirectoryExists(parent) &&
        base::IsDirectoryEmpty(parent)) {
      base::DeleteFile(parent);
    }
  }
}

// Used by Cancel. It deletes the files already verified and placed as well as the temporary ones,
// so a download after a cancel starts from nothing, while one after a failure can reuse placed
// files.
void DeleteDownloadLeftovers(base::FilePath models_dir,
                             ModelPackManifest pack) {
  for (const ModelFileManifest& file : pack.files) {
    base::DeleteFile(TempPathFor(models_dir, file));
  }
  RemovePackFiles(models_dir, pack);
}

// Drops the bool result of base::DeleteFile, because PostTaskAndReply takes a closure that returns
// void.
void DeleteTempFile(base::FilePath path) {
  base::DeleteFile(path);
}

}  // namespace

ModelPackManifest::ModelPackManifest() = default;
ModelPackManifest::ModelPackManifest(int32_t id,
                                     std::string name,
                                     std::vector<ModelFileManifest> files)
    : id(id), name(std::move(name)), files(std::move(files)) {}
ModelPackManifest::ModelPackManifest(const ModelPackManifest&) = default;
ModelPackManifest& ModelPackManifest::operator=(const ModelPackManifest&) =
    default;
ModelPackManifest::~ModelPackManifest() = default;

// Sum of the manifest sizes, not of what is on disk; for "language_id" 86063323 + 325 + 2327524 =
// 88391172.
int64_t ModelPackManifest::size() const {
  int64_t total = 0;
  for (const ModelFileManifest& file : files) {
    total += file.size;
  }
  return total;
}

// The order must follow the ModelPackId values, since FindPack and PackSizeBytes index by
// position. Sizes must be exact to the byte: a file of any other length fails verification.
const std::vector<ModelPackManifest>& BuiltInModelPackManifest() {
  static const base::NoDestructor<std::vector<ModelPackManifest>> manifest(
      std::vector<ModelPackManifest>{
          {kCaptionsPack,
           "captions",
           {PackFile("ctc_decoder.onnx", 23095918),
            PackFile("encoder.int8.onnx", 652623111),
            PackFile("language_masks.json", 862011),
            PackFile("mel_fb.f32", 82240), PackFile("vocab.json", 96743),
            PackFile("window.f32", 1600)}},
          {kToEnglishPack,
           "to_english",
           {PackFile("it2_indic_en/LICENSE.txt", 1128),
            PackFile("it2_indic_en/config.json", 1370),
            PackFile("it2_indic_en/decoder_step.int8.onnx", 101029313),
            PackFile("it2_indic_en/dict.SRC.json", 3391208),
            PackFile("it2_indic_en/dict.TGT.json", 644755),
            PackFile("it2_indic_en/encoder.int8.onnx", 130557246),
            PackFile("it2_indic_en/model.SRC", 3256903)}},
          {kFromEnglishPack,
           "from_english",
           {PackFile("it2_en_indic/LICENSE.txt", 1128),
            PackFile("it2_en_indic/config.json", 1371),
            PackFile("it2_en_indic/decoder_step.int8.onnx", 193574336),
            PackFile("it2_en_indic/dict.SRC.json", 645314),
            PackFile("it2_en_indic/dict.TGT.json", 3390440),
            PackFile("it2_en_indic/encoder.int8.onnx", 84280638),
            PackFile("it2_en_indic/model.SRC", 759425)}},
          {kLanguageIdPack,
           "language_id",
           {PackFile("lid.onnx", 86063323), PackFile("lid_labels.txt", 325),
            PackFile("silero_vad.onnx", 2327524)}},
      });
  return *manifest;
}

// Defined here because the header only forward-declares SimpleURLLoader, and destroying the
// unique_ptr to it needs the complete type.
CaptionModelStore::PackEntry::PackEntry() = default;
CaptionModelStore::PackEntry::PackEntry(PackEntry&&) = default;
CaptionModelStore::PackEntry& CaptionModelStore::PackEntry::operator=(
    PackEntry&&) = default;
CaptionModelStore::PackEntry::~PackEntry() = default;

CaptionModelStore::CaptionModelStore(
    const base::FilePath& models_dir,
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory,
    const GURL& base_url,
    std::vector<ModelPackManifest> manifest,
    const net::NetworkTrafficAnnotationTag& traffic_annotation,
    scoped_refptr<base::SequencedTaskRunner> file_task_runner)
    : models_dir_(models_dir),
      url_loader_factory_(std::move(url_loader_factory)),
      base_url_(base_url),
      manifest_(std::move(manifest)),
      traffic_annotation_(traffic_annotation),
      file_task_runner_(
          file_task_runner
              ? std::move(file_task_runner)
              : base::ThreadPool::CreateSequencedTaskRunner(
                    {base::MayBlock(), base::TaskPriority::USER_VISIBLE})) {
  // Posted before the scans and before any download can start, so it cannot delete a directory
  // that a download has just created. Only an empty directory is removed.
  file_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&DeleteDownloadDirIfEmpty, models_dir_));
  for (const ModelPackManifest& pack : manifest_) {
    // Creates the entry for each manifest pack up front and caches its total, which OnPackScanned
    // and OnMarkerWritten later report as the received bytes.
    EntryFor(pack.id).pack_size = pack.size();
    // The reply comes back on this sequence, and the weak pointer drops it if the store has gone
    // by then.
    file_task_runner_->PostTaskAndReplyWithResult(
        FROM_HERE, base::BindOnce(&ScanPackOnDisk, models_dir_, pack),
        base::BindOnce(&CaptionModelStore::OnPackScanned,
                       weak_factory_.GetWeakPtr(), pack.id));
  }
}

CaptionModelStore::~CaptionModelStore() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// static
int64_t CaptionModelStore::PackSizeBytes(int32_t pack_index) {
  const std::vector<ModelPackManifest>& manifest = BuiltInModelPackManifest();
  if (pack_index < 0 || static_cast<size_t>(pack_index) >= manifest.size()) {
    return 0;
  }
  return manifest[pack_index].size();
}

// Starts a download from the absent or failed state. Unknown ids are ignored, and a pack that is
// downloading or ready is left as it is, so repeated calls do no harm.
void CaptionModelStore::Download(int32_t pack_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!FindPack(pack_id)) {
    return;
  }
  PackEntry& entry = EntryFor(pack_id);
  switch (entry.state) {
    case kPackDownloading:
    case kPackReady:
      return;
    // The scan may yet find the pack complete, so the wish is only noted here and OnPackScanned
    // acts on it.
    case kPackNotScanned:
      entry.download_requested = true;
      return;
    default:
      break;
  }
  entry.state = kPackDownloading;
  entry.received_bytes = 0;
  entry.current_file_index = 0;
  entry.finished_bytes = 0;
  // Makes replies of earlier attempts stale. For example, a first download runs as generation 1,
  // Cancel makes it 2 and the next download runs as 3; a late reply carrying 1 is then ignored
  // although the state is again kPackDownloading.
  ++entry.generation;
  const int64_t generation = entry.generation;
  NotifyPackChanged(pack_id);
  // The result of creating the directory is ignored, because files already in place can be checked
  // without it. The weak pointer is tested by hand since a lambda, unlike a bound method, is not
  // skipped when the store is gone.
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&CreateDownloadDir, models_dir_),
      base::BindOnce(
          [](base::WeakPtr<CaptionModelStore> store, int32_t pack_id,
             int64_t generation, bool) {
            if (store) {
              store->StartNextFile(pack_id, generation);
            }
          },
          weak_factory_.GetWeakPtr(), pack_id, generation));
}

void CaptionModelStore::Cancel(int32_t pack_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ModelPackManifest* pack = FindPack(pack_id);
  if (!pack) {
    return;
  }
  PackEntry& entry = EntryFor(pack_id);
  // Cleared before the state check, so a download asked for during the scan is withdrawn too.
  entry.download_requested = false;
  if (entry.state != kPackDownloading) {
    return;
  }
  ++entry.generation;
  // Destroying the loader stops the transfer, and its callbacks no longer run.
  entry.loader.reset();
  entry.state = kPackAbsent;
  entry.received_bytes = 0;
  // The state is already absent, but observers hear of it only once the files are deleted. A
  // Download called in between queues its file work behind this cleanup on the same runner.
  file_task_runner_->PostTaskAndReply(
      FROM_HERE, base::BindOnce(&DeleteDownloadLeftovers, models_dir_, *pack),
      base::BindOnce(&CaptionModelStore::NotifyPackChanged,
                     weak_factory_.GetWeakPtr(), pack_id));
}

// Refuses while the pack is in use, pinned, being scanned or downloading. A failed pack is
// accepted, which clears the files it had placed before the failure.
bool CaptionModelStore::Remove(int32_t pack_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ModelPackManifest* pack = FindPack(pack_id);
  if (!pack) {
    return false;
  }
  PackEntry& entry = EntryFor(pack_id);
  if (entry.in_use || entry.pin_count >= 1 || entry.state == kPackNotScanned ||
      entry.state == kPackDownloading) {
    return false;
  }
  // Set before the deletion runs, so ReadyBytes drops at once and a new Download is accepted, its
  // file work waiting behind the deletion.
  entry.state = kPackAbsent;
  entry.received_bytes = 0;
  file_task_runner_->PostTaskAndReply(
      FROM_HERE,
      base::BindOnce(
          [](base::FilePath models_dir, ModelPackManifest pack) {
            RemovePackFiles(models_dir, pack);
          },
          models_dir_, *pack),
      base::BindOnce(&CaptionModelStore::NotifyPackChanged,
                     weak_factory_.GetWeakPtr(), pack_id));
  return true;
}

// Notifies on each call, even if the value stays the same, unlike Pin. It also creates an entry
// for an id not in the manifest.
void CaptionModelStore::SetInUse(int32_t pack_id, bool in_use) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  EntryFor(pack_id).in_use = in_use;
  NotifyPackChanged(pack_id);
}

// Pins are counted: after two pins and one unpin the pack is still in use. An unpin at zero is
// ignored, so the count never goes negative.
void CaptionModelStore::Pin(int32_t pack_id, bool pin) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool was_in_use = IsInUse(pack_id);
  PackEntry& entry = EntryFor(pack_id);
  if (pin) {
    ++entry.pin_count;
  } else if (entry.pin_count > 0) {
    --entry.pin_count;
  }
  // Compares the combined result before and after, so a second pin, or a pin on a pack already
  // marked by SetInUse, sends no notification.
  if (IsInUse(pack_id) != was_in_use) {
    NotifyPackChanged(pack_id);
  }
}

bool CaptionModelStore::IsInUse(int32_t pack_id) const {
  const PackEntry* entry = FindEntry(pack_id);
  return entry && (entry->in_use || entry->pin_count > 0);
}

// Counts whole ready packs by manifest size; a pack partly downloaded adds nothing.
int64_t CaptionModelStore::ReadyBytes() const {
  int64_t total = 0;
  for (const ModelPackManifest& pack : manifest_) {
    if (GetState(pack.id) == kPackReady) {
      total += pack.size();
    }
  }
  return total;
}

// An id without an entry reads as not scanned, the same value a new entry has.
int32_t CaptionModelStore::GetState(int32_t pack_id) const {
  const PackEntry* entry = FindEntry(pack_id);
  return entry ? entry->state : kPackNotScanned;
}

int64_t CaptionModelStore::ReceivedBytes(int32_t pack_id) const {
  const PackEntry* entry = FindEntry(pack_id);
  return entry ? entry->received_bytes : 0;
}

void CaptionModelStore::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void CaptionModelStore::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

// Relies on the rule that position equals id and returns null if the entry there has another id.
// The pointer stays valid for the life of the store because manifest_ is const.
const ModelPackManifest* CaptionModelStore::FindPack(int32_t pack_id) const {
  if (pack_id < 0 || static_cast<size_t>(pack_id) >= manifest_.size() ||
      manifest_[pack_id].id != pack_id) {
    return nullptr;
  }
  return &manifest_[pack_id];
}

// Creates a default entry if there is none. References into a std::map survive later insertions,
// so callers may keep one while observers run.
CaptionModelStore::PackEntry& CaptionModelStore::EntryFor(int32_t pack_id) {
  return packs_[pack_id];
}

const CaptionModelStore::PackEntry* CaptionModelStore::FindEntry(
    int32_t pack_id) const {
  auto it = packs_.find(pack_id);
  return it == packs_.end() ? nullptr : &it->second;
}

// The state alone could not tell a running download from one that was cancelled and started again,
// so the generation must match as well.
bool CaptionModelStore::IsCurrentDownload(int32_t pack_id,
                                          int64_t generation) const {
  const PackEntry* entry = FindEntry(pack_id);
  return entry && entry->state == kPackDownloading &&
         entry->generation == generation;
}

// Observers run synchronously and may call back into the store, so callers must have settled the
// entry's state first.
void CaptionModelStore::NotifyPackChanged(int32_t pack_id) {
  for (Observer& observer : observers_) {
    observer.OnModelPackChanged(pack_id);
  }
}

void CaptionModelStore::OnPackScanned(int32_t pack_id, bool ready) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  PackEntry& entry = EntryFor(pack_id);
  if (entry.state != kPackNotScanned) {
    return;
  }
  entry.state = ready ? kPackReady : kPackAbsent;
  if (ready) {
    entry.received_bytes = entry.pack_size;
  }
  NotifyPackChanged(pack_id);
  // Read after the observers ran, so a Cancel made by one of them still withdraws the request. If
  // an observer already started the download, the call below returns at once.
  const bool requested = entry.download_requested;
  entry.download_requested = false;
  if (requested && !ready) {
    Download(pack_id);
  }
}

// Head of the per-file loop, entered from Download and again from OnFileVerified after each good
// file.
void CaptionModelStore::StartNextFile(int32_t pack_id, int64_t generation) {
  if (!IsCurrentDownload(pack_id, generation)) {
    return;
  }
  const ModelPackManifest& pack = *FindPack(pack_id);
  const PackEntry& entry = EntryFor(pack_id);
  // An index equal to the file count means that each file is in place: for "captions" with its 6
  // files, index 6. Only then is the marker written.
  if (entry.current_file_index == static_cast<int64_t>(pack.files.size())) {
    file_task_runner_->PostTaskAndReplyWithResult(
        FROM_HERE,
        base::BindOnce(&WriteMarker, MarkerPath(models_dir_, pack),
                       MarkerContent(pack)),
        base::BindOnce(&CaptionModelStore::OnMarkerWritten,
                       weak_factory_.GetWeakPtr(), pack_id, generation));
    return;
  }
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&CheckPlacedFile, models_dir_,
                     pack.files[entry.current_file_index]),
      base::BindOnce(&CaptionModelStore::OnPlacedChecked,
                     weak_factory_.GetWeakPtr(), pack_id, generation));
}

void CaptionModelStore::OnPlacedChecked(int32_t pack_id,
                                        int64_t generation,
                                        bool matches) {
  if (!IsCurrentDownload(pack_id, generation)) {
    return;
  }
  // The file is already in place and good, so it is counted as done without touching the network.
  if (matches) {
    OnFileVerified(pack_id, generation, true);
    return;
  }
  if (!url_loader_factory_) {
    // A browser process without a network: the file fails as a download.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(&CaptionModelStore::OnFileDownloaded,
                                  weak_factory_.GetWeakPtr(), pack_id,
                                  generation, base::FilePath()));
    return;
  }
  PackEntry& entry = EntryFor(pack_id);
  const ModelFileManifest& file =
      FindPack(pack_id)->files[entry.current_file_index];
  auto request = std::make_unique<network::ResourceRequest>();
  // Resolve replaces whatever follows the last "/" of the base, so the base URL must end in "/":
  // "/a/v1/" with "vocab.json" gives "/a/v1/vocab.json", but "/a/v1" gives "/a/vocab.json".
  request->url = base_url_.Resolve(file.relative_path);
  request->method = "GET";
  request->credentials_mode = network::mojom::CredentialsMode::kOmit;
  entry.loader =
      network::SimpleURLLoader::Create(std::move(request), traffic_annotation_);
  entry.loader->SetOnRedirectCallback(
      base::BindRepeating(&CaptionModelStore::OnRedirect,
                          weak_factory_.GetWeakPtr(), pack_id, generation));
  entry.loader->SetOnDownloadProgressCallback(
      base::BindRepeating(&CaptionModelStore::OnDownloadProgress,
                          weak_factory_.GetWeakPtr(), pack_id));
  // The manifest size is the upper limit for the body, so a longer response fails during the
  // transfer; a shorter one is caught by FileMatches afterwards.
  entry.loader->DownloadToFile(
      url_loader_factory_.get(),
      base::BindOnce(&CaptionModelStore::OnFileDownloaded,
                     weak_factory_.GetWeakPtr(), pack_id, generation),
      TempPathFor(models_dir_, file), file.size);
}

void CaptionModelStore::OnRedirect(
    int32_t pack_id,
    int64_t generation,
    const GURL& url_before_redirect,
    const net::RedirectInfo& redirect_info,
    const network::mojom::URLResponseHead& response_head,
    std::vector<std::string>* removed_headers) {
  if (!IsCurrentDownload(pack_id, generation)) {
    return;
  }
  const GURL& new_url = redirect_info.new_url;
  // A redirect is followed only within the same origin and below the base path. With a base path
  // of "/a/v1/", "/a/v1/x" passes and "/a/v2/x" fails the download.
  if (url::Origin::Create(new_url).IsSameOriginWith(
          url::Origin::Create(base_url_)) &&
      new_url.path().starts_with(base_url_.path())) {
    return;
  }
  LOG(WARNING) << "Welm captions: download of " << FindPack(pack_id)->name
               << " redirected away from the models folder";
  // This destroys the loader inside its own redirect callback, which SimpleURLLoader permits;
  // nothing after this may use it.
  Fail(pack_id);
}

// Needs no generation, since it is called only by the entry's own loader, which Cancel and Fail
// destroy.
void CaptionModelStore::OnDownloadProgress(int32_t pack_id, uint64_t current) {
  PackEntry& entry = EntryFor(pack_id);
  const int64_t previous = entry.received_bytes;
  // The loader counts from zero for each file, so the sizes of the files finished before are
  // added.
  entry.received_bytes = entry.finished_bytes + static_cast<int64_t>(current);
  // Integer division limits notifications to one per step crossed: going from 1,999,000 to
  // 2,001,000 changes 1 to 2 and notifies, while 2,001,000 to 2,900,000 stays at 2 and is silent.
  if (entry.received_bytes / kProgressStepBytes !=
      previous / kProgressStepBytes) {
    NotifyPackChanged(pack_id);
  }
}

void CaptionModelStore::OnFileDownloaded(int32_t pack_id,
                                         int64_t generation,
                                         base::FilePath saved_path) {
  if (!IsCurrentDownload(pack_id, generation)) {
    return;
  }
  PackEntry& entry = EntryFor(pack_id);
  // Must be read before the loader is reset. There is no loader when the store has no network, and
  // a general failure is logged then.
  const int net_error =
      entry.loader ? entry.loader->NetError() : net::ERR_FAILED;
  entry.loader.reset();
  const ModelPackManifest& pack = *FindPack(pack_id);
  // An empty path is how a failed download is reported, both by the loader and by the no-network
  // case in OnPlacedChecked.
  if (saved_path.empty()) {
    LOG(WARNING) << "Welm captions: download of " << pack.name
                 << " failed, net error " << net_error;
    Fail(pack_id);
    return;
  }
  file_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&PlaceDownloadedFile, models_dir_,
                     pack.files[entry.current_file_index], saved_path),
      base::BindOnce(&CaptionModelStore::OnFileVerified,
                     weak_factory_.GetWeakPtr(), pack_id, generation));
}

// Reached both for a file found in place and for one just downloaded and moved. A false result
// also covers a failed move or directory creation.
void CaptionModelStore::OnFileVerified(int32_t pack_id,
                                       int64_t generation,
                                       bool ok) {
  if (!IsCurrentDownload(pack_id, generation)) {
    return;
  }
  const ModelPackManifest& pack = *FindPack(pack_id);
  if (!ok) {
    LOG(WARNING) << "Welm captions: a file of " << pack.name
                 << " did not match its hash";
    Fail(pack_id);
    return;
  }
  PackEntry& entry = EntryFor(pack_id);
  // Progress is set to exact manifest sizes, so files that were skipped count as well. After
  // lid.onnx in "language_id" the total is 86063323 and the index is 1.
  entry.finished_bytes += pack.files[entry.current_file_index].size;
  entry.received_bytes = entry.finished_bytes;
  ++entry.current_file_index;
  StartNextFile(pack_id, generation);
}

void CaptionModelStore::OnMarkerWritten(int32_t pack_id,
                                        int64_t generation,
                                        bool written) {
  if (!IsCurrentDownload(pack_id, generation)) {
    return;
  }
  if (!written) {
    Fail(pack_id);
    return;
  }
  PackEntry& entry = EntryFor(pack_id);
  // The pack becomes ready only once its marker is on disk, so the next start can accept it
  // without hashing.
  entry.state = kPackReady;
  entry.received_bytes = entry.pack_size;
  NotifyPackChanged(pack_id);
}

// Ends the attempt but keeps the files already placed, so a new Download verifies them and fetches
// only the rest. The raised generation drops replies still on their way.
void CaptionModelStore::Fail(int32_t pack_id) {
  PackEntry& entry = EntryFor(pack_id);
  const ModelPackManifest& pack = *FindPack(pack_id);
  ++entry.generation;
  entry.loader.reset();
  entry.state = kPackFailed;
  entry.received_bytes = 0;
  // The index is past the end when writing the marker failed; no temporary file is left then, and
  // observers are told directly.
  if (entry.current_file_index >= 0 &&
      entry.current_file_index < static_cast<int64_t>(pack.files.size())) {
    // Observers are notified after the temporary file is gone, so a retry started from the
    // notification cannot have its new file deleted by this task.
    file_task_runner_->PostTaskAndReply(
        FROM_HERE,
        base::BindOnce(
            &DeleteTempFile,
            TempPathFor(models_dir_, pack.files[entry.current_file_index])),
        base::BindOnce(&CaptionModelStore::NotifyPackChanged,
                       weak_factory_.GetWeakPtr(), pack_id));
    return;
  }
  NotifyPackChanged(pack_id);
}

}  // namespace welm_captions

namespace welm_captions {
namespace {

constexpr net::NetworkTrafficAnnotationTag kModelDownloadTrafficAnnotation =
    net::DefineNetworkTrafficAnnotation("welm_caption_model_download", R"(
        semantics {
          sender: "Welm captions model store"
          description:
            "Downloads the on-device speech and translation models of live "
            "captions, one file at a time, from the maker's server."
          trigger:
            "The user asks for captions or translation whose model pack is "
            "not on the device yet, or downloads it in the settings."
          data: "None; the request names the model file only."
          destination: OTHER
        }
        policy {
          cookies_allowed: NO
          setting: "Model packs can be removed in the captions settings."
        })");

}  // namespace

CaptionModelStore* GetCaptionModelStore() {
  static CaptionModelStore* const store = [] {
    // The command line may not be set up in some processes, such as simple tests; the default
    // folder is used then.
    const base::CommandLine* command_line =
        base::CommandLine::InitializedForCurrentProcess()
            ? base::CommandLine::ForCurrentProcess()
            : nullptr;
    const GURL base_url(
        command_line && command_line->HasSwitch(kCaptionsModelsUrlSwitch)
            ? command_line->GetSwitchValueASCII(kCaptionsModelsUrlSwitch)
            : std::string(kDefaultCaptionsModelsUrl));
    // Runs once, so the network factory is fixed by the first call: if g_browser_process is null
    // at that time, any file not already in place fails to download for the life of the store. The
    // null runner makes the store create its own.
    return new CaptionModelStore(
        GetCaptionModelsDir(),
        g_browser_process ? g_browser_process->shared_url_loader_factory()
                          : nullptr,
        base_url, BuiltInModelPackManifest(), kModelDownloadTrafficAnnotation,
        nullptr);
  }();
  return store;
}

}  // namespace welm_captions
