// The translate glue of the page-translation script: the cr.googleTranslate
// object that the platform's translate agent polls and calls. The translation
// itself is done by the browser; the element part (welmTranslate) walks the
// page and writes the results back.
var cr = cr || {};

cr.googleTranslate = (function() {
  'use strict';

  const startTime = performance.now();
  let element = null;
  let libReady = false;
  let errorCode = 0;
  let readyTime = 0;
  let loadTime = 0;
  let sourceLang = '';
  let finished = false;
  let error = false;
  let translationTime = 0;
  let translateStart = 0;

  return {
    get libReady() { return libReady; },
    get errorCode() { return errorCode; },
    get readyTime() { return readyTime; },
    get loadTime() { return loadTime; },
    get sourceLang() { return sourceLang; },
    get finished() { return finished; },
    get error() { return error; },
    get translationTime() { return translationTime; },

    // Called by the element part once it is loaded.
    onElementReady(readyElement) {
      element = readyElement;
      libReady = true;
      readyTime = performance.now() - startTime;
      loadTime = readyTime;
    },

    onTranslateElementError(exception) {
      errorCode = 8;  // The platform's unexpected script error.
      error = true;
      console.error('Welm page translation: ' + exception);
    },

    // Called by the element part when every batch has been answered.
    onFinished() {
      finished = true;
      translationTime = performance.now() - translateStart;
    },

    translate(source, target) {
      if (!element || errorCode !== 0) {
        return false;
      }
      finished = false;
      error = false;
      translateStart = performance.now();
      sourceLang = source === 'auto' ? element.detectLanguage() : source;
      if (!element.start(sourceLang, target)) {
        // The platform polls finished and error until one is set.
        error = true;
        return false;
      }
      return true;
    },

    revert() {
      if (element) {
        element.revert();
      }
      finished = false;
    },
  };
})();
