// Stand-in for the platform's KeyedService: the base of a per-profile service.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_

// Owned by its factory, one per profile. Shutdown runs for every service of a
// profile (dependents first) before any of them is destroyed, so a service
// drops its pointers to the services it depends on there.
class KeyedService {
 public:
  KeyedService();
  KeyedService(const KeyedService&) = delete;
  KeyedService& operator=(const KeyedService&) = delete;
  virtual ~KeyedService();

  virtual void Shutdown();
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
