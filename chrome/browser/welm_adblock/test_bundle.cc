/*
 * Builds the fixtures for the bundle tests: a manifest and list texts become a zip archive, and an
 * index is then made over the finished archive with its size, digest and signature. The archive
 * must therefore be final before MakeIndex runs. Failures in the helpers end the process through
 * CHECK, so a test does not go on with a half-made fixture.
 */
#include "chrome/browser/welm_adblock/test_bundle.h"

#include <minizip/zip.h>
#include <openssl/curve25519.h>

#include <tuple>

#include "base/base64.h"
#include "base/check.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"

namespace welm_adblock::test {

std::string MakeZip(
    const std::vector<std::pair<std::string, std::string>>& entries,
    bool store) {
  base::ScopedTempDir dir;
  CHECK(dir.CreateUniqueTempDir());
  // minizip's zipOpen works on a file path, so the archive goes through a temporary file, which is
  // deleted with its directory on return.
  base::FilePath path = dir.GetPath().AppendASCII("bundle.zip");
  zipFile zip = zipOpen(path.value().c_str(), APPEND_STATUS_CREATE);
  CHECK(zip);
  for (const auto& [name, content] : entries) {
    // The zeroed info carries no clock time, so equal entries do not differ by when they were
    // written.
    zip_fileinfo info = {};
    CHECK_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr,
                                 0, nullptr, store ? 0 : Z_DEFLATED,
                                 store ? 0 : Z_DEFAULT_COMPRESSION),
             ZIP_OK);
    // An entry without content is still opened and closed, so directories and empty files do
    // appear in the archive.
    if (!content.empty()) {
      CHECK_EQ(zipWriteInFileInZip(zip, content.data(),
                                   static_cast<unsigned>(content.size())),
               ZIP_OK);
    }
    CHECK_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  // Closing writes the zip's central directory, so the file must not be read back before this.
  CHECK_EQ(zipClose(zip, nullptr), ZIP_OK);
  std::string bytes;
  CHECK(base::ReadFileToString(path, &bytes));
  return bytes;
}

TestSigningKey::TestSigningKey() {
  uint8_t seed[32];
  // Gives 1, 8, 15 and so on up to 218, which all fit in a byte. The key pair is the same in each
  // run.
  for (int i = 0; i < 32; ++i)
    seed[i] = static_cast<uint8_t>(i * 7 + 1);
  ED25519_keypair_from_seed(public_key.data(), private_key.data(), seed);
}

std::string TestSigningKey::SignBase64(const std::string& message) const {
  uint8_t signature[64];
  CHECK(ED25519_sign(signature,
                     reinterpret_cast<const uint8_t*>(message.data()),
                     message.size(), private_key.data()));
  // The length is given because a signature may contain NUL bytes.
  return base::Base64Encode(
      std::string_view(reinterpret_cast<char*>(signature), 64));
}

std::string Manifest(const std::string& created,
                     const std::vector<std::pair<std::string, int>>& lists,
                     const std::string& platform) {
  base::Value::List list_values;
  for (const auto& [name, permission] : lists)
    list_values.Append(
        base::Value::Dict().Set("name", name).Set("permission", permission));
  base::Value::Dict manifest;
  manifest.Set("format", 1);
  manifest.Set("created", created);
  manifest.Set("lists", std::move(list_values));
  // An empty platform leaves the key out of the manifest altogether.
  if (!platform.empty())
    manifest.Set("platform", platform);
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(manifest)), &json));
  return json;
}

std::string MakeBundle(
    const std::string& created,
    const std::vector<std::tuple<std::string, std::string, int>>& lists,
    const std::string& platform) {
  std::vector<std::pair<std::string, int>> names;
  std::vector<std::pair<std::string, std::string>> entries;
  // The manifest lists the names in the caller's order, which is what the parser's output follows.
  for (const auto& [name, text, permission] : lists)
    names.emplace_back(name, permission);
  entries.emplace_back("manifest.json", Manifest(created, names, platform));
  entries.emplace_back(
      "resources.json",
      R"([{"name":"noop.js","kind":{"mime":"application/javascript"},"content":"KGZ1bmN0aW9uKCl7fSkoKTs="}])");
  for (const auto& [name, text, permission] : lists)
    entries.emplace_back("lists/" + name + ".txt", text);
  return MakeZip(entries);
}

std::string MakeIndex(const std::string& archive,
                      const std::string& created,
                      const TestSigningKey& key,
                      const std::string& file) {
  base::Value::Dict index;
  index.Set("format", 1);
  index.Set("file", file);
  index.Set("created", created);
  // base::Value has no size_t, so the archive's size must fit in an int.
  index.Set("size", static_cast<int>(archive.size()));
  index.Set("sha256", ComputeBundleDigest(archive));
  // Signs the archive's bytes and none of the index fields, so tests can alter a field and keep a
  // good signature.
  index.Set("sig", key.SignBase64(archive));
  std::string json;
  CHECK(base::JSONWriter::Write(base::Value(std::move(index)), &json));
  return json;
}

}  // namespace welm_adblock::test
