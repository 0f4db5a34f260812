/*
 * Writes small archives with minizip, damages the bytes of some, and checks what ZipReader lists,
 * extracts and refuses. WriteZipFile leaves a file on disk for the one test that opens a path;
 * MakeZip turns such a file into bytes for OpenFromString. The tests follow the reader's order of
 * calls: open, then Next() to make an entry current, then extract that entry. A null from Next()
 * is read together with ok(), which tells a normal end from a damaged archive. The last test hands
 * damaged copies to the check it shares with the fuzz target.
 */
#include "third_party/zlib/google/zip_reader.h"

#include <minizip/zip.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "third_party/zlib/google/fuzz/zip_reader_fuzzer_body.h"

namespace zip {
namespace {

struct TestEntry {
  std::string name;
  std::string content;
  // False stores the content as it is, so the archive holds it byte for byte.
  bool deflate = true;
};

// Writes an archive with minizip's writer and returns its path.
std::string WriteZipFile(const std::vector<TestEntry>& entries) {
  static int counter = 0;
  // The process id keeps test processes running side by side apart, and the counter keeps calls
  // within one process apart.
  std::string path = testing::TempDir() + "/zip_reader_unittest_" +
                     std::to_string(getpid()) + "_" +
                     std::to_string(counter++) + ".zip";
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  EXPECT_TRUE(zip);
  for (const TestEntry& entry : entries) {
    zip_fileinfo info = {};
    // The name goes in as a C string and would end at a NUL, so a test that needs a NUL in a name
    // has to patch the finished bytes.
    EXPECT_EQ(
        zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr,
                            0, nullptr, entry.deflate ? Z_DEFLATED : 0,
                            Z_DEFAULT_COMPRESSION),
        ZIP_OK);
    EXPECT_EQ(
        zipWriteInFileInZip(zip, entry.content.data(), entry.content.size()),
        ZIP_OK);
    EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  // Closing writes the central directory and the end record; without them the file is not a
  // readable archive.
  EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
  return path;
}

// Reads the whole file back before unlinking it, so the bytes outlive the temporary file.
std::string MakeZip(const std::vector<TestEntry>& entries) {
  std::string path = WriteZipFile(entries);
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  unlink(path.c_str());
  return bytes.str();
}

TEST(ZipReaderTest, ListsAndExtractsEntries) {
  std::string big(100000, 'x');
  // Every seventh byte becomes a letter chosen by its index, 'a' at 0, 'h' at 7 and 'c' at 28, so
  // that misplaced output would not compare equal as it could with a single repeated letter.
  for (size_t i = 0; i < big.size(); i += 7) {
    big[i] = static_cast<char>('a' + i % 26);
  }
  ZipReader reader;
  ASSERT_TRUE(reader.OpenFromString(MakeZip({{"manifest.json", "{}", false},
                                             {"lists/", ""},
                                             {"lists/easy.txt", big},
                                             {"windows\\style.txt", "w"},
                                             {"empty.txt", ""}})));
  EXPECT_EQ(reader.num_entries(), 5);

  struct Expected {
    const char* path;
    bool is_directory;
    std::string content;
  };
  // The paths differ from the names written: the directory loses its trailing slash and the
  // backslash becomes a slash.
  const Expected expected[] = {{"manifest.json", false, "{}"},
                               {"lists", true, ""},
                               {"lists/easy.txt", false, big},
                               {"windows/style.txt", false, "w"},
                               {"empty.txt", false, ""}};
  for (const Expected& want : expected) {
    const ZipReader::Entry* entry = reader.Next();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->path.value(), want.path);
    EXPECT_EQ(entry->is_directory, want.is_directory);
    EXPECT_FALSE(entry->is_unsafe);
    EXPECT_EQ(entry->original_size, static_cast<int64_t>(want.content.size()));
    // The old text must vanish in every case, also for the directory, where extraction fails, and
    // for the empty file, where it succeeds with nothing to write.
    std::string content = "stale";
    EXPECT_EQ(reader.ExtractCurrentEntryToString(1 << 20, &content),
              !want.is_directory);
    EXPECT_EQ(content, want.content);
  }
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.ok());
}

TEST(ZipReaderTest, OpensFromFile) {
  std::string path = WriteZipFile({{"a.txt", "alpha"}});
  ZipReader reader;
  ASSERT_TRUE(reader.Open(base::FilePath(path)));
  const ZipReader::Entry* entry = reader.Next();
  ASSERT_TRUE(entry);
  std::string content;
  EXPECT_TRUE(reader.ExtractCurrentEntryToString(100, &content));
  EXPECT_EQ(content, "alpha");
  // The reader still has the file open here. It is then reused without Close(), and the failed
  // Open() must still return false.
  unlink(path.c_str());
  EXPECT_FALSE(
      reader.Open(base::FilePath(testing::TempDir() + "/no-such.zip")));
}

TEST(ZipReaderTest, MarksUnsafePaths) {
  // Only a whole ".." component counts, so "..hidden" and "b..c" pass, while "a/.." is marked
  // although it does not climb above its start. A drive letter counts as absolute, and backslashes
  // separate components as slashes do.
  const struct {
    const char* name;
    bool unsafe;
  } cases[] = {
      {"../evil.txt", true},    {"a/../../evil.txt", true},
      {"a/..", true},           {"/etc/passwd", true},
      {"C:/evil.txt", true},    {"a\\..\\evil.txt", true},
      {"..hidden/file", false}, {"a/b..c", false},
      {"a/./b", false},
  };
  std::vector<TestEntry> entries;
  for (const auto& c : cases) {
    entries.push_back({c.name, "data"});
  }
  ZipReader reader;
  ASSERT_TRUE(reader.OpenFromString(MakeZip(entries)));
  for (const auto& c : cases) {
    // An unsafe entry is reported and marked, not skipped, so the entries stay in step with the
    // cases.
    const ZipReader::Entry* entry = reader.Next();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->is_unsafe, c.unsafe) << c.name;
  }
}

// A NUL inside a name ends the path the entry reports; what is left is what
// the safety check judges.
TEST(ZipReaderTest, NameWithANulIsJudgedByWhatIsLeft) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {{"..Ax", ".."}, {"okAx/../../up", "ok"}};
  for (const auto& c : cases) {
    std::string zip = MakeZip({{c.name, "data"}});
    std::string hidden = c.name;
    // The 'A' only holds the place of the NUL. Swapping one byte for another keeps the length, so
    // the sizes and offsets recorded in the archive stay right.
    hidden[hidden.find('A')] = '\0';
    // The name occurs in the local header and again in the central directory; the loop patches
    // both so that they agree.
    for (size_t at = zip.find(c.name); at != std::string::npos;
         at = zip.find(c.name, at + 1)) {
      zip.replace(at, hidden.size(), hidden);
    }
    ZipReader reader;
    ASSERT_TRUE(reader.OpenFromString(zip));
    const ZipReader::Entry* entry = reader.Next();
    ASSERT_TRUE(entry) << c.name;
    EXPECT_EQ(entry->path.value(), c.path);
    EXPECT_TRUE(entry->is_unsafe) << c.name;
  }
}

// The directory's count bounds the entries read, even where the directory
// holds more: an archive that counts none has none.
TEST(ZipReaderTest, ReadsNoMoreEntriesThanTheArchiveCounts) {
  for (char count : {0, 1}) {
    std::string zip = MakeZip({{"a.txt", "a"}, {"b.txt", "b"}});
    // The end record comes last, so the search runs from the back.
    const size_t end_record = zip.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end_record, std::string::npos);
    // These are the record's two entry counts, for this disk and in total. Both are 16-bit
    // little-endian, and as the real count is 2 the high byte is already zero, so setting the low
    // byte is enough.
    for (size_t field : {8, 10}) {
      zip[end_record + field] = count;
    }
    ZipReader reader;
    ASSERT_TRUE(reader.OpenFromString(zip));
    EXPECT_EQ(reader.num_entries(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_TRUE(reader.Next());
    }
    // With a count of 1 the second entry, b.txt, is still in the directory but must not be
    // returned, and stopping early is no error.
    EXPECT_EQ(reader.Next(), nullptr);
    EXPECT_TRUE(reader.ok());
  }
}

TEST(ZipReaderTest, EntryOverTheCapFailsWithItsFirstBytes) {
  ZipReader reader;
  ASSERT_TRUE(reader.OpenFromString(
      MakeZip({{"big.txt", "0123456789"}, {"fits.txt", "0123"}})));
  ASSERT_TRUE(reader.Next());
  std::string content;
  // Ten bytes against a cap of 4: the call fails but keeps "0123".
  EXPECT_FALSE(reader.ExtractCurrentEntryToString(4, &content));
  EXPECT_EQ(content, "0123");
  ASSERT_TRUE(reader.Next());
  // An entry of exactly the cap's size fits, and the cut-off extraction before it does not disturb
  // this one.
  EXPECT_TRUE(reader.ExtractCurrentEntryToString(4, &content));
  EXPECT_EQ(content, "0123");
}

TEST(ZipReaderTest, FlippedByteIsAnErrorAndSparesOtherEntries) {
  for (bool deflate : {false, true}) {
    SCOPED_TRACE(deflate ? "deflated" : "stored");
    std::string payload(5000, 'p');
    // As 251 is prime, the values run through all 251 residues before repeating. Even deflated,
    // the data is therefore long enough for the flipped byte, 40 bytes in, to fall inside it.
    for (size_t i = 0; i < payload.size(); ++i) {
      payload[i] = static_cast<char>((i * 131) % 251);
    }
    std::string zip =
        MakeZip({{"damaged.bin", payload, deflate}, {"good.txt", "good"}});
    // The first entry's data starts after its 30-byte local header and name.
    zip[30 + std::string("damaged.bin").size() + 40] ^= 0x10;

    ZipReader reader;
    ASSERT_TRUE(reader.OpenFromString(zip));
    ASSERT_TRUE(reader.Next());
    std::string content;
    EXPECT_FALSE(reader.ExtractCurrentEntryToString(1 << 20, &content));
    EXPECT_TRUE(content.empty());
    ASSERT_TRUE(reader.Next());
    EXPECT_TRUE(reader.ExtractCurrentEntryToString(1 << 20, &content));
    EXPECT_EQ(content, "good");
  }
}

// minizip skips its CRC check when a deflate stream ends before the declared
// size; the reader must still fail such an entry.
TEST(ZipReaderTest, EntryShorterThanDeclaredIsAnError) {
  std::string zip = MakeZip({{"short.txt", std::string(1000, 's'), true}});
  // The low byte of 1000 is 232, so adding 10 gives 242 without a carry and the declared size
  // becomes 1010. Both headers are changed so that they still agree with each other.
  auto bump_size = [&zip](size_t offset) {
    zip[offset] = static_cast<char>(static_cast<uint8_t>(zip[offset]) + 10);
  };
  // Uncompressed size: offset 22 of the local header, 24 of the central one.
  bump_size(22);
  bump_size(zip.find(std::string("PK\x01\x02", 4)) + 24);

  ZipReader reader;
  ASSERT_TRUE(reader.OpenFromString(zip));
  const ZipReader::Entry* entry = reader.Next();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->original_size, 1010);
  std::string content;
  EXPECT_FALSE(reader.ExtractCurrentEntryToString(1 << 20, &content));
  EXPECT_TRUE(content.empty());
}

TEST(ZipReaderTest, RefusesWhatIsNotAnArchive) {
  std::string zip = MakeZip({{"a.txt", "alpha"}});
  // The end record takes 22 bytes here: cutting 1 or 10 bytes damages it, cutting 30 removes it
  // along with part of the central directory, and the first 30 bytes hold no more than a local
  // header.
  const std::string cases[] = {"",
                               "not a zip at all",
                               zip.substr(0, zip.size() - 1),
                               zip.substr(0, zip.size() - 10),
                               zip.substr(0, zip.size() - 30),
                               zip.substr(0, 30)};
  for (const std::string& data : cases) {
    ZipReader reader;
    EXPECT_FALSE(reader.OpenFromString(data)) << data.size();
    // After a failed open a loop over Next() ends at once, and ok() shows that this was not an
    // empty archive.
    EXPECT_FALSE(reader.Next());
    EXPECT_FALSE(reader.ok());
  }
}

TEST(ZipReaderTest, OpensAnEmptyArchive) {
  ZipReader reader;
  ASSERT_TRUE(reader.OpenFromString(MakeZip({})));
  EXPECT_EQ(reader.num_entries(), 0);
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.ok());
}

TEST(ZipReaderTest, ExtractBeforeNextFails) {
  ZipReader reader;
  ASSERT_TRUE(reader.OpenFromString(MakeZip({{"a.txt", "alpha"}})));
  // Opening makes no entry current, so there is nothing to extract until Next() has been called.
  std::string content;
  EXPECT_FALSE(reader.ExtractCurrentEntryToString(100, &content));
}

// The fuzz target's body over a bounded number of damaged copies of a real
// archive: the reader keeps its promises on each.
TEST(ZipReaderTest, FuzzBodyKeepsPromisesOnDamagedArchives) {
  // The mix covers a stored entry, an unsafe path, a directory and a larger deflated entry, so the
  // edits can hit each kind.
  const std::string valid = MakeZip({{"a/manifest.json", "{\"k\": 1}", false},
                                     {"../up.txt", std::string(3000, 'u')},
                                     {"dir/", ""},
                                     {"b.bin", std::string(70000, 'b')}});
  ASSERT_TRUE(ZipReaderKeepsPromises(valid));
  // The fixed seed gives the same edits on every run, so the index printed on failure identifies
  // the damaged copy.
  std::mt19937 random(7);
  for (int i = 0; i < 1500; ++i) {
    std::string bytes = valid;
    for (int edit = 1 + random() % 4; edit > 0; --edit) {
      size_t at = random() % bytes.size();
      if (random() % 8 == 0) {
        bytes.resize(at);
        // Another edit would take a remainder by a size of zero. The empty input itself is still
        // checked below.
        if (bytes.empty()) {
          break;
        }
      } else {
        bytes[at] = static_cast<char>(random());
      }
    }
    ASSERT_TRUE(ZipReaderKeepsPromises(bytes)) << i;
  }
}

}  // namespace
}  // namespace zip
