// Stand-in for the platform's ui::metadata class metadata: each class with
// METADATA_HEADER has one record, made on first request and kept for the
// process's life, naming the class and linking to its parent class's record.
#ifndef UI_BASE_METADATA_METADATA_TYPES_H_
#define UI_BASE_METADATA_METADATA_TYPES_H_

#include <string>
#include <string_view>

namespace ui::metadata {

class ClassMetaData {
 public:
  ClassMetaData(std::string_view type_name, const ClassMetaData* parent)
      : type_name_(type_name), parent_(parent) {}
  ClassMetaData(const ClassMetaData&) = delete;
  ClassMetaData& operator=(const ClassMetaData&) = delete;

  const std::string& type_name() const { return type_name_; }
  const std::string& GetUniqueName() const { return type_name_; }
  const ClassMetaData* parent_class_meta_data() const { return parent_; }
  // True for this class and every class it derives from.
  bool IsSameOrDerivedFrom(const ClassMetaData* other) const {
    for (const ClassMetaData* m = this; m; m = m->parent_) {
      if (m == other) {
        return true;
      }
    }
    return false;
  }

 private:
  const std::string type_name_;
  const ClassMetaData* const parent_;
};

// What a class with metadata provides.
class MetaDataProvider {
 public:
  virtual ~MetaDataProvider() = default;
  virtual const ClassMetaData* GetClassMetaData() const = 0;
};

}  // namespace ui::metadata

#endif  // UI_BASE_METADATA_METADATA_TYPES_H_
