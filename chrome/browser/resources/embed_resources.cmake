# Writes OUTPUT: a C++ source that adds the page-translation script's two resources to the
# resource bundle. Run as `cmake -DGLUE=... -DELEMENT=... -DOUTPUT=... -P embed_resources.cmake`.
file(READ ${GLUE} glue)
file(READ ${ELEMENT} element)
foreach(text IN ITEMS "${glue}" "${element}")
  string(FIND "${text}" ")welmjs\"" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "a page script holds the raw-string delimiter")
  endif()
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from translate_glue.js and welm_page_translate.js; do not edit.
#include \"chrome/browser/resources/page_translation_resources.h\"

#include \"components/translate/core/browser/translate_script.h\"
#include \"ui/base/resource/resource_bundle.h\"

void AddPageTranslationResources() {
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  bundle.AddDataResource(translate::IDR_TRANSLATE_JS, R\"welmjs(${glue})welmjs\");
  bundle.AddDataResource(translate::IDR_WELM_PAGE_TRANSLATE_JS,
                         R\"welmjs(${element})welmjs\");
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
