// Stand-in for the platform's JSONFileValueSerializer/Deserializer: a
// base::Value to or from a JSON file.
#ifndef BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_
#define BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_

#include <cstddef>
#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/values.h"

class JSONFileValueSerializer {
 public:
  explicit JSONFileValueSerializer(const base::FilePath& json_file_path);
  JSONFileValueSerializer(const JSONFileValueSerializer&) = delete;
  JSONFileValueSerializer& operator=(const JSONFileValueSerializer&) = delete;
  ~JSONFileValueSerializer();

  // Pretty-printed, written atomically. False on a value JSON cannot hold or a
  // failed write.
  bool Serialize(base::ValueView root);
  // As Serialize, skipping binary values instead of failing.
  bool SerializeAndOmitBinaryValues(base::ValueView root);

 private:
  bool SerializeInternal(base::ValueView root, bool omit_binary_values);

  const base::FilePath json_file_path_;
};

class JSONFileValueDeserializer {
 public:
  enum JsonFileError {
    JSON_NO_ERROR = 0,
    JSON_ACCESS_DENIED = 1000,
    JSON_CANNOT_READ_FILE,
    JSON_FILE_LOCKED,
    JSON_NO_SUCH_FILE,
    JSON_FILE_TOO_LARGE,
    JSON_PARSE_ERROR,
  };

  // |options| are JSONParserOptions; files above |max_size| bytes (0: no limit)
  // are refused.
  explicit JSONFileValueDeserializer(const base::FilePath& json_file_path,
                                     int options = 0,
                                     size_t max_size = 0);
  JSONFileValueDeserializer(const JSONFileValueDeserializer&) = delete;
  JSONFileValueDeserializer& operator=(const JSONFileValueDeserializer&) =
      delete;
  ~JSONFileValueDeserializer();

  // Null on failure, with the JsonFileError in |*error_code| and a message in
  // |*error_message| (either may be null).
  std::unique_ptr<base::Value> Deserialize(int* error_code,
                                           std::string* error_message);

  static const char* GetErrorMessageForCode(int error_code);
  size_t get_last_read_size() const { return last_read_size_; }

 private:
  int ReadFileToString(std::string* json_string);

  const base::FilePath json_file_path_;
  const int options_;
  const size_t max_size_;
  size_t last_read_size_ = 0;
};

#endif  // BASE_JSON_JSON_FILE_VALUE_SERIALIZER_H_
