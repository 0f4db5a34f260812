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
// is never cleared. Element members are read through this world's own
// prototypes, because a page's form controls shadow same-named members of
// their form ("id", "classList", ...) in every world; and only a function
// counts as an earlier collector, since elements with that id or frames with
// that name are properties of the window in every world too.
const char kCollectScript[] = R"js((() => {
  if (typeof window.__welmAdblockCollect === 'function') return;
  const getter = (proto, name) =>
      Object.getOwnPropertyDescriptor(proto, name).get;
  const idOf = getter(Element.prototype, 'id');
  const classListOf = getter(Element.prototype, 'classList');
  const nodeTypeOf = getter(Node.prototype, 'nodeType');
  const querySelectorAll = Element.prototype.querySelectorAll;
  const seen = new Set();
  let classes = [];
  let ids = [];
  const add = (el) => {
    const id = idOf.call(el);
    if (id && !seen.has('#' + id)) {
      seen.add('#' + id);
      ids.push(id);
    }
    for (const c of classListOf.call(el)) {
      if (!seen.has('.' + c)) {
        seen.add('.' + c);
        classes.push(c);
      }
    }
  };
  const scan = (node) => {
    if (nodeTypeOf.call(node) !== Node.ELEMENT_NODE) return;
    add(node);
    for (const el of querySelectorAll.call(node, '[id],[class]')) add(el);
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
