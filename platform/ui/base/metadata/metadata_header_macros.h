// Stand-in for the platform's METADATA_HEADER: declares a class's metadata
// record and its getter. Put it first in the class body; the body goes on
// with an access specifier.
#ifndef UI_BASE_METADATA_METADATA_HEADER_MACROS_H_
#define UI_BASE_METADATA_METADATA_HEADER_MACROS_H_

#include "ui/base/metadata/metadata_types.h"

#define METADATA_HEADER(class_name, parent_class_name)                    \
 public:                                                                  \
  using kMetadataParentClass = parent_class_name;                         \
  static constexpr const char kViewClassName[] = #class_name;             \
  static const ::ui::metadata::ClassMetaData* MetaData();                 \
  const ::ui::metadata::ClassMetaData* GetClassMetaData() const override; \
                                                                          \
 private:

#endif  // UI_BASE_METADATA_METADATA_HEADER_MACROS_H_
