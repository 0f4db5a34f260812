// The element part of the page-translation script: welmTranslate walks the
// page's text, hands it out in batches (takeBatch) and writes the browser's
// translations back (onResult).
var welmTranslate = (function() {
  'use strict';

  // Well inside the browser's limits (64 texts, 65,536 UTF-8 bytes; a batch
  // over them closes the link), so that a batch is answered within the
  // browser's 30-second batch timeout.
  const MAX_TEXTS = 32;
  const MAX_BYTES = 16000;
  const SKIPPED = new Set(
      ['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEXTAREA', 'CODE', 'PRE', 'TEMPLATE']);
  const encoder = new TextEncoder();

  // Text nodes in page order with their original text.
  let entries = [];
  // Batches not yet handed out: {indices, retried}.
  let queue = [];
  // Handed out and not yet answered: id -> {indices, retried}.
  const inFlight = new Map();
  let nextId = 1;
  let running = false;

  function collect(root) {
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT, {
      acceptNode(node) {
        for (let p = node.parentElement; p; p = p.parentElement) {
          if (SKIPPED.has(p.tagName) || p.isContentEditable) {
            return NodeFilter.FILTER_REJECT;
          }
        }
        return node.nodeValue.trim() ? NodeFilter.FILTER_ACCEPT :
                                       NodeFilter.FILTER_REJECT;
      },
    });
    const found = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      found.push({node: node, original: node.nodeValue});
    }
    return found;
  }

  function makeBatches(indices) {
    const batches = [];
    let current = [];
    let bytes = 0;
    for (const index of indices) {
      const size = encoder.encode(entries[index].original.trim()).length;
      if (current.length &&
          (current.length >= MAX_TEXTS || bytes + size > MAX_BYTES)) {
        batches.push(current);
        current = [];
        bytes = 0;
      }
      if (size > MAX_BYTES) {
        continue;  // Never sent: a batch over the limit closes the link.
      }
      current.push(index);
      bytes += size;
    }
    if (current.length) {
      batches.push(current);
    }
    return batches.map((indices) => ({indices: indices, retried: false}));
  }

  function write(index, translation) {
    const entry = entries[index];
    const leading = entry.original.match(/^\s*/)[0];
    const trailing = entry.original.match(/\s*$/)[0];
    entry.node.nodeValue = leading + translation + trailing;
  }

  function maybeFinish() {
    if (running && queue.length === 0 && inFlight.size === 0) {
      running = false;
      cr.googleTranslate.onFinished();
    }
  }

  const api = {
    detectLanguage() {
      const lang = (document.documentElement.lang || '').toLowerCase();
      return lang.split('-')[0];
    },

    start(source, target) {
      api.revert();
      if (!source || !target || source === target || !document.body) {
        return false;
      }
      entries = collect(document.body);
      queue = makeBatches(entries.map((_, i) => i));
      running = true;
      maybeFinish();
      return true;
    },

    takeBatch() {
      if (!running || queue.length === 0) {
        return null;
      }
      const batch = queue.shift();
      const id = nextId++;
      inFlight.set(id, batch);
      return {
        id: id,
        texts: batch.indices.map((i) => entries[i].original.trim()),
      };
    },

    onResult(id, result) {
      const batch = inFlight.get(id);
      if (!batch) {
        return;
      }
      inFlight.delete(id);
      if (Array.isArray(result)) {
        result.forEach((translation, j) => {
          if (typeof translation === 'string' && j < batch.indices.length) {
            write(batch.indices[j], translation);
          }
        });
      } else if (result === null && !batch.retried) {
        // Not processed this time (tab hidden, browser busy): one more try.
        queue.push({indices: batch.indices, retried: true});
      }
      maybeFinish();
    },

    revert() {
      for (const entry of entries) {
        entry.node.nodeValue = entry.original;
      }
      entries = [];
      queue = [];
      inFlight.clear();
      running = false;
    },
  };
  return api;
})();

cr.googleTranslate.onElementReady(welmTranslate);
