#include "chrome/renderer/welm_adblock/adblock_scripts.h"

namespace welm_adblock {

// Both texts are raw literals between "R\"js(" and ")js\"", which the browser
// tests read from this file.
const char kScriptletPrelude[] = R"js(
const scriptletGlobals = (() => {
  const methods = ['has', 'get', 'set'];
  return new Proxy(new Map(), {
    get(target, prop) {
      return methods.includes(prop) ? Map.prototype[prop].bind(target)
                                    : target.get(prop);
    },
    set(target, prop, value) {
      if (!methods.includes(prop)) target.set(prop, value);
      return true;
    },
  });
})();
)js";

// Hands out each id and class name once in the life of the window: `seen`
// is never cleared.
const char kCollectScript[] = R"js((() => {
  if (window.__welmAdblockCollect) return;
  const seen = new Set();
  let classes = [];
  let ids = [];
  const add = (el) => {
    if (el.id && !seen.has('#' + el.id)) {
      seen.add('#' + el.id);
      ids.push(el.id);
    }
    if (el.classList) {
      for (const c of el.classList) {
        if (!seen.has('.' + c)) {
          seen.add('.' + c);
          classes.push(c);
        }
      }
    }
  };
  const scan = (node) => {
    if (node.nodeType !== Node.ELEMENT_NODE) return;
    add(node);
    for (const el of node.querySelectorAll('[id],[class]')) add(el);
  };
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'attributes') {
        add(record.target);
      } else {
        for (const node of record.addedNodes) scan(node);
      }
    }
  }).observe(document, {
    subtree: true,
    childList: true,
    attributes: true,
    attributeFilter: ['id', 'class'],
  });
  if (document.documentElement) scan(document.documentElement);
  window.__welmAdblockCollect = () => {
    const names = [classes, ids];
    classes = [];
    ids = [];
    return names;
  };
})();
)js";

std::string WrapScriptlet(const std::string& injected_script) {
  return "(function() {\n" + std::string(kScriptletPrelude) + injected_script +
         "\n})();";
}

}  // namespace welm_adblock
