/* The ad-block filter engine's C interface: opaque handles over the C++ core.
 * Every function is synchronous and thread-compatible: a handle is used on one
 * thread at a time. Texts are (pointer, length) pairs of UTF-8; results the
 * engine hands out are released with the matching _free call. */

#ifndef ADBLOCK_ENGINE_ADBLOCK_ENGINE_H_
#define ADBLOCK_ENGINE_ADBLOCK_ENGINE_H_

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct adblock_filter_set adblock_filter_set;
typedef struct adblock_engine adblock_engine;
typedef struct adblock_resources adblock_resources;
typedef struct adblock_cosmetics adblock_cosmetics;
typedef struct adblock_string_list adblock_string_list;

typedef struct {
  const char* data;
  size_t size;
} adblock_str;

/* Filter sets collect lists until an engine is compiled from them. With
 * keep_filter_text, the engine keeps each filter's line and match results name
 * the deciding filters. */
adblock_filter_set* adblock_filter_set_new(bool keep_filter_text);
/* False, leaving the set unchanged, when `text` is not valid UTF-8. Filters the
 * engine cannot parse or does not support are skipped. */
bool adblock_filter_set_add_list(adblock_filter_set* set,
                                 adblock_str text,
                                 uint8_t permission);
void adblock_filter_set_free(adblock_filter_set* set);
/* The lines the lists added so far left out, by reason: each reason's text
 * (valid while the set lives) and its number of lines. */
size_t adblock_filter_set_dropped_reasons(const adblock_filter_set* set);
adblock_str adblock_filter_set_dropped_reason(const adblock_filter_set* set,
                                              size_t index);
size_t adblock_filter_set_dropped_lines(const adblock_filter_set* set,
                                        size_t index);

adblock_engine* adblock_engine_new(void);
/* Consumes `set`. */
adblock_engine* adblock_engine_from_filter_set(adblock_filter_set* set);
void adblock_engine_free(adblock_engine* engine);

/* Changes whenever serialised data of one version may not be read by another.
 */
uint32_t adblock_engine_format_version(void);

/* The serialised filters, to be released with adblock_bytes_free. */
void adblock_engine_serialize(const adblock_engine* engine,
                              uint8_t** data,
                              size_t* size);
void adblock_bytes_free(uint8_t* data);
/* False, leaving the engine unchanged, unless `data` is a complete, intact
 * serialisation. */
bool adblock_engine_deserialize(adblock_engine* engine,
                                const uint8_t* data,
                                size_t size);

/* Resource stores are reference counted; engines given one keep their own
 * reference. */
typedef struct {
  adblock_str name;
  const adblock_str* aliases;
  size_t alias_count;
  bool is_template; /* a scriptlet template; `mime` is then ignored */
  adblock_str mime;
  adblock_str content_base64;
  const adblock_str* dependencies;
  size_t dependency_count;
  uint8_t permission;
} adblock_resource;

adblock_resources* adblock_resources_new(void);
/* False when the engine refuses the resource (no name, content not base64, bad
 * media type, name taken); the store is then unchanged. */
bool adblock_resources_add(adblock_resources* resources,
                           const adblock_resource* resource);
size_t adblock_resources_count(const adblock_resources* resources);
/* Drops the caller's reference. */
void adblock_resources_free(adblock_resources* resources);
/* Replaces the engine's store (releasing its reference to the old one). */
void adblock_engine_use_resources(adblock_engine* engine,
                                  adblock_resources* resources);

typedef struct {
  adblock_str url;
  adblock_str hostname;        /* empty: taken from the URL */
  adblock_str source_hostname; /* empty: no initiator */
  adblock_str request_type;    /* "script", "image", "xhr", ..., or empty */
  int third_party; /* 0 or 1; -1 decides from the registrable domains */
  adblock_str method;
} adblock_request;

typedef struct {
  bool matched;
  bool important;
  bool has_exception;
  bool has_redirect;
  char* redirect; /* data URL; NUL-terminated, empty without a redirect */
  char* filter;   /* deciding filter's text (kept texts only), else empty */
  char* exception_filter; /* matching exception's text (kept texts only), else
                             empty */
} adblock_match;

void adblock_engine_match(const adblock_engine* engine,
                          const adblock_request* request,
                          adblock_match* result);
void adblock_match_clear(adblock_match* result);

adblock_cosmetics* adblock_engine_url_cosmetic_resources(
    const adblock_engine* engine,
    adblock_str url);
size_t adblock_cosmetics_hide_selector_count(
    const adblock_cosmetics* cosmetics);
adblock_str adblock_cosmetics_hide_selector(const adblock_cosmetics* cosmetics,
                                            size_t index);
size_t adblock_cosmetics_procedural_count(const adblock_cosmetics* cosmetics);
adblock_str adblock_cosmetics_procedural(const adblock_cosmetics* cosmetics,
                                         size_t index);
size_t adblock_cosmetics_exception_count(const adblock_cosmetics* cosmetics);
adblock_str adblock_cosmetics_exception(const adblock_cosmetics* cosmetics,
                                        size_t index);
adblock_str adblock_cosmetics_injected_script(
    const adblock_cosmetics* cosmetics);
bool adblock_cosmetics_generichide(const adblock_cosmetics* cosmetics);
void adblock_cosmetics_free(adblock_cosmetics* cosmetics);

/* Generic hiding selectors the class and id names trigger, less `exceptions`.
 * Texts that are not valid UTF-8 are dropped one by one. */
adblock_string_list* adblock_engine_hidden_class_id_selectors(
    const adblock_engine* engine,
    const adblock_str* classes,
    size_t class_count,
    const adblock_str* ids,
    size_t id_count,
    const adblock_str* exceptions,
    size_t exception_count);
size_t adblock_string_list_size(const adblock_string_list* list);
adblock_str adblock_string_list_get(const adblock_string_list* list,
                                    size_t index);
void adblock_string_list_free(adblock_string_list* list);

/* The registrable domain of `host` as a byte range inside it, end exclusive. */
typedef struct {
  uint32_t start;
  uint32_t end;
} adblock_domain_range;
typedef adblock_domain_range (*adblock_domain_resolver)(const char* host,
                                                        size_t host_len);

/* Installs the process-wide resolver the engine uses for party and entity
 * checks; false when one is installed already (the first stays). Until then the
 * engine uses the public suffix list. */
bool adblock_set_domain_resolver(adblock_domain_resolver resolver);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif /* ADBLOCK_ENGINE_ADBLOCK_ENGINE_H_ */
