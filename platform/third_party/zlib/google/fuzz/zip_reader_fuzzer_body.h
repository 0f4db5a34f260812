// The body of the zip reader's fuzz target, shared with its gtest.
#ifndef THIRD_PARTY_ZLIB_GOOGLE_FUZZ_ZIP_READER_FUZZER_BODY_H_
#define THIRD_PARTY_ZLIB_GOOGLE_FUZZ_ZIP_READER_FUZZER_BODY_H_

#include <string_view>

namespace zip {

// Opens `data` as an archive and extracts every entry under a cap. False when
// the reader breaks its promises: more entries than the archive counts, an
// unsafe path not marked so, output over the cap, a directory extracted.
bool ZipReaderKeepsPromises(std::string_view data);

}  // namespace zip

#endif  // THIRD_PARTY_ZLIB_GOOGLE_FUZZ_ZIP_READER_FUZZER_BODY_H_
