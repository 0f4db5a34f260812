// Stand-in for the platform's TemplateURLServiceObserver: hears of changes of a
// profile's search engines.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_OBSERVER_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_OBSERVER_H_

#include "base/observer_list_types.h"

class TemplateURLServiceObserver : public base::CheckedObserver {
 public:
  // The engines or the default engine changed, or the service loaded.
  virtual void OnTemplateURLServiceChanged() = 0;
  // The service is about to go away; drop every pointer to it.
  virtual void OnTemplateURLServiceShuttingDown() {}

 protected:
  ~TemplateURLServiceObserver() override = default;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_SERVICE_OBSERVER_H_
