// Stand-in for the platform's BEGIN_METADATA / END_METADATA: defines the
// record declared by METADATA_HEADER, in the class's own namespace.
#ifndef UI_BASE_METADATA_METADATA_IMPL_MACROS_H_
#define UI_BASE_METADATA_METADATA_IMPL_MACROS_H_

#include "ui/base/metadata/metadata_types.h"

// Defines the two functions that METADATA_HEADER declares. MetaData() makes the class's record on
// its first call and asks the parent class for its record on the way, so the parent needs a static
// MetaData() too. The static is initialized once even if threads race, and GetClassMetaData(),
// being virtual, reports the object's actual class.
#define BEGIN_METADATA(class_name)                                            \
  const ::ui::metadata::ClassMetaData* class_name::MetaData() {               \
    static const ::ui::metadata::ClassMetaData* const meta_data =             \
        new ::ui::metadata::ClassMetaData(                                    \
            class_name::kViewClassName,                                       \
            class_name::kMetadataParentClass::MetaData());                    \
    return meta_data;                                                         \
  }                                                                           \
  const ::ui::metadata::ClassMetaData* class_name::GetClassMetaData() const { \
    return class_name::MetaData();                                            \
  }                                                                           \
  static_assert(true, "");

// Defines nothing; it closes the block with a declaration that is valid at namespace scope.
#define END_METADATA static_assert(true, "");

#endif  // UI_BASE_METADATA_METADATA_IMPL_MACROS_H_
