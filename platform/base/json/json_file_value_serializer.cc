/*
 * Moves a base::Value to and from a JSON file. Writing builds the whole text in memory and then
 * replaces the file in one atomic step. Reading loads the file under a size limit, parses it, and
 * reports failures from either stage through the same pair of optional out parameters.
 */
#include "base/json/json_file_value_serializer.h"

#include <errno.h>

#include <limits>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"

JSONFileValueSerializer::JSONFileValueSerializer(
    const base::FilePath& json_file_path)
    : json_file_path_(json_file_path) {}

JSONFileValueSerializer::~JSONFileValueSerializer() = default;

bool JSONFileValueSerializer::Serialize(base::ValueView root) {
  return SerializeInternal(root, false);
}

bool JSONFileValueSerializer::SerializeAndOmitBinaryValues(
    base::ValueView root) {
  return SerializeInternal(root, true);
}

bool JSONFileValueSerializer::SerializeInternal(base::ValueView root,
                                                bool omit_binary_values) {
  int options = base::JSONWriter::OPTIONS_PRETTY_PRINT;
  if (omit_binary_values) {
    options |= base::JSONWriter::OPTIONS_OMIT_BINARY_VALUES;
  }
  std::string json;
  // Conversion finishes before the file is touched, so a value that cannot be written leaves an
  // existing file as it was.
  if (!base::JSONWriter::WriteWithOptions(root, options, &json)) {
    return false;
  }
  return base::ImportantFileWriter::WriteFileAtomically(json_file_path_, json);
}

JSONFileValueDeserializer::JSONFileValueDeserializer(
    const base::FilePath& json_file_path,
    int options,
    size_t max_size)
    : json_file_path_(json_file_path), options_(options), max_size_(max_size) {}

JSONFileValueDeserializer::~JSONFileValueDeserializer() = default;

int JSONFileValueDeserializer::ReadFileToString(std::string* json_string) {
  const size_t limit =
      max_size_ ? max_size_ : std::numeric_limits<size_t>::max();
  if (base::ReadFileToStringWithMaxSize(json_file_path_, json_string, limit)) {
    // Set only by a successful read; after a failure it keeps its earlier value.
    last_read_size_ = json_string->size();
    return JSON_NO_ERROR;
  }
  // Saved first because PathExists() makes system calls of its own that may overwrite errno.
  const int saved_errno = errno;
  if (!base::PathExists(json_file_path_)) {
    return JSON_NO_SUCH_FILE;
  }
  // A failed read that still filled the string up to the limit means the file held more than that.
  if (json_string->size() == limit) {
    return JSON_FILE_TOO_LARGE;
  }
  return saved_errno == EACCES || saved_errno == EPERM ? JSON_ACCESS_DENIED
                                                       : JSON_CANNOT_READ_FILE;
}

const char* JSONFileValueDeserializer::GetErrorMessageForCode(int error_code) {
  // JSON_PARSE_ERROR falls to the default and gives an empty string; Deserialize() takes the
  // reader's own message for that case.
  switch (error_code) {
    case JSON_NO_ERROR:
      return "";
    case JSON_ACCESS_DENIED:
      return "Access denied.";
    case JSON_CANNOT_READ_FILE:
      return "Can't read file.";
    case JSON_FILE_LOCKED:
      return "File locked.";
    case JSON_NO_SUCH_FILE:
      return "File doesn't exist.";
    case JSON_FILE_TOO_LARGE:
      return "File too large.";
    default:
      return "";
  }
}

std::unique_ptr<base::Value> JSONFileValueDeserializer::Deserialize(
    int* error_code,
    std::string* error_message) {
  std::string json_string;
  const int read_error = ReadFileToString(&json_string);
  if (read_error != JSON_NO_ERROR) {
    if (error_code) {
      *error_code = read_error;
    }
    if (error_message) {
      *error_message = GetErrorMessageForCode(read_error);
    }
    return nullptr;
  }
  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(json_string, options_);
  if (!result.has_value()) {
    if (error_code) {
      *error_code = JSON_PARSE_ERROR;
    }
    if (error_message) {
      *error_message = result.error().message;
    }
    // Parse failures come after a successful read, so last_read_size_ is already updated here.
    return nullptr;
  }
  if (error_code) {
    *error_code = JSON_NO_ERROR;
  }
  return std::make_unique<base::Value>(std::move(result).value());
}
