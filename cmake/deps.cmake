# Third-party dependencies. Debian packages are found on the system; the npm-delivered ones are read from
# the dependency cache that tools/setup fills.

if(NOT WELM_DEPS_DIR)
  if(DEFINED ENV{WELM_DEPS_DIR})
    set(WELM_DEPS_DIR $ENV{WELM_DEPS_DIR})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(WELM_DEPS_DIR $ENV{XDG_CACHE_HOME}/welm-deps)
  else()
    set(WELM_DEPS_DIR $ENV{HOME}/.cache/welm-deps)
  endif()
endif()
set(WELM_DEPS_DIR ${WELM_DEPS_DIR} CACHE PATH "Dependency cache filled by tools/setup")
if(NOT EXISTS ${WELM_DEPS_DIR}/onnxruntime/lib/libonnxruntime.so.1)
  message(FATAL_ERROR "Dependencies missing in ${WELM_DEPS_DIR}: run tools/setup first")
endif()

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
pkg_check_modules(PSL REQUIRED IMPORTED_TARGET libpsl)
pkg_check_modules(SENTENCEPIECE REQUIRED IMPORTED_TARGET sentencepiece)
pkg_check_modules(OPENBLAS REQUIRED IMPORTED_TARGET openblas)
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
pkg_check_modules(SOXR REQUIRED IMPORTED_TARGET soxr)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo pangofc fontconfig)

set(WELM_ORT_LIBRARY ${WELM_DEPS_DIR}/onnxruntime/lib/libonnxruntime.so.1)
set(WELM_SILERO_VAD_MODEL ${WELM_DEPS_DIR}/silero/silero_vad.onnx)
set(WELM_PUBLIC_SUFFIX_LIST /usr/share/publicsuffix/public_suffix_list.dat)

# ONNX Runtime is loaded at run time; only its C headers are compiled against.
add_library(onnxruntime_headers INTERFACE)
target_include_directories(onnxruntime_headers SYSTEM INTERFACE ${WELM_DEPS_DIR}/onnxruntime/include)

# PFFFT is compiled from its source.
add_library(pffft STATIC ${WELM_DEPS_DIR}/pffft/pffft.c)
target_include_directories(pffft SYSTEM PUBLIC ${WELM_DEPS_DIR}/pffft)
target_compile_options(pffft PRIVATE -w)
target_link_libraries(pffft PRIVATE m)

# Nokogiri's fork of the gumbo HTML5 parser is compiled from its source, as third-party C, with the
# allocation functions of the page loading that reads with it (platform/content/browser/loader) and
# that page loading's patch, which counts the parser's work. The fetched source stays as fetched: it
# is patched in a copy here, and only the files the patch changes from the last copy are rewritten,
# so that the build recompiles just those.
set(WELM_GUMBO_FETCHED_DIR ${WELM_DEPS_DIR}/nokogiri-gumbo/src)
set(WELM_GUMBO_PATCH ${CMAKE_SOURCE_DIR}/platform/content/browser/loader/gumbo_parser_work.patch)
set(WELM_GUMBO_SOURCE_DIR ${CMAKE_BINARY_DIR}/gumbo/src)
if(NOT EXISTS ${WELM_GUMBO_FETCHED_DIR}/parser.c)
  message(FATAL_ERROR "The gumbo parser's source is missing in ${WELM_DEPS_DIR}: run tools/setup first")
endif()
find_program(WELM_PATCH_PROGRAM patch REQUIRED)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${WELM_GUMBO_PATCH})
set(patching_dir ${CMAKE_BINARY_DIR}/gumbo/patching)
file(REMOVE_RECURSE ${patching_dir})
file(COPY ${WELM_GUMBO_FETCHED_DIR}/ DESTINATION ${patching_dir})
file(MAKE_DIRECTORY ${WELM_GUMBO_SOURCE_DIR})
execute_process(
  COMMAND ${WELM_PATCH_PROGRAM} -p1 --batch --forward --quiet -d ${patching_dir} -i ${WELM_GUMBO_PATCH}
  RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
if(NOT patch_result EQUAL 0)
  message(FATAL_ERROR "${WELM_GUMBO_PATCH} does not apply to ${WELM_GUMBO_FETCHED_DIR}:\n${patch_output}")
endif()
file(GLOB patched_files RELATIVE ${patching_dir} ${patching_dir}/*)
foreach(file IN LISTS patched_files)
  file(COPY_FILE ${patching_dir}/${file} ${WELM_GUMBO_SOURCE_DIR}/${file} ONLY_IF_DIFFERENT)
endforeach()
file(REMOVE_RECURSE ${patching_dir})
file(GLOB WELM_GUMBO_SOURCES ${WELM_GUMBO_SOURCE_DIR}/*.c)
list(REMOVE_ITEM WELM_GUMBO_SOURCES ${WELM_GUMBO_SOURCE_DIR}/util.c)

# BoringSSL lives in Debian's android directories, off the default search paths.
add_library(boringssl INTERFACE)
target_include_directories(boringssl SYSTEM INTERFACE /usr/include/android)
# Linked by full path so that no OpenSSL libcrypto on the default path can be picked instead.
target_link_libraries(boringssl INTERFACE /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android/libcrypto.so)
target_link_options(boringssl INTERFACE -Wl,-rpath,/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/android)

set(WELM_SYSTEM_PYTHON /usr/bin/python3)
