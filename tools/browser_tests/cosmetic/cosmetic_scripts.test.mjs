// The ad blocker's page scripts (the scriptlet wrapper's prelude and the class
// and id collector of isolated world 4) in headless Chromium, on pages served
// on 127.0.0.1. The texts are read from the renderer's source; the collector
// runs in a real isolated world made over the DevTools protocol, and the test
// polls it as the frame observer does.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {startBrowserFixture} from '../browser_fixture.mjs';

const source = readFileSync(
    join(dirname(fileURLToPath(import.meta.url)),
         '../../../chrome/renderer/welm_adblock/adblock_scripts.cc'),
    'utf8');

function literal(name) {
  const match = source.match(
      new RegExp(`const char ${name}\\[\\] = R"js\\(([\\s\\S]*?)\\)js";`));
  assert.ok(match, `${name} not found`);
  return match[1];
}
const PRELUDE = literal('kScriptletPrelude');
const COLLECT = literal('kCollectScript');
const POLL = 'window.__welmAdblockCollect ? __welmAdblockCollect() : null';
const wrap = (script) => '(function() {\n' + PRELUDE + script + '\n})();';

// Names a page may use to try to break out of a sheet or a script.
const HOSTILE_CLASS = '}body{display:none}';
const HOSTILE_ID = `x"');alert(1)//</script>`;
const PAGE = `<!doctype html><html class="root"><head><title>t</title>
<script>window.__welmAdblockCollect = () => [['page-own'], ['page-own']];</script>
</head><body><div id="top" class="ad banner"></div><p class="ad">x</p>
<span id="hostile"></span></body></html>`;
// Form controls named after DOM members shadow those members on the form
// element, in every world.
const CLOBBERING_PAGE = `<!doctype html><html><body>
<form id="f" class="formy"><input name="id"><input name="classList">
<input name="querySelectorAll"><input name="nodeType">
<p id="inside" class="deep"></p></form><div class="after"></div></body></html>`;
// Elements with an id are named properties of the window in every world.
const NAMED_PAGE = `<!doctype html><html><body>
<div id="__welmAdblockCollect" class="named"></div><p id="other"></p>
</body></html>`;

let fixture;
let browser;
let url;

before(async () => {
  fixture = await startBrowserFixture(
      (path) => path === '/clobbering' ? CLOBBERING_PAGE :
                path === '/named'      ? NAMED_PAGE :
                                         PAGE);
  url = fixture.url;
  browser = fixture.browser;
});

after(async () => {
  await fixture?.close();
});

// A page with the collector injected in an isolated world of its own; poll()
// evaluates the observer's poll expression there.
async function openCollectedPage(path = '') {
  const page = await browser.newPage();
  await page.goto(url + path);
  if (!path) {
    await page.evaluate(([cls, id]) => {
      const el = document.getElementById('hostile');
      el.className = cls;
      el.id = id;
    }, [HOSTILE_CLASS, HOSTILE_ID]);
  }
  const cdp = await page.context().newCDPSession(page);
  const {frameTree} = await cdp.send('Page.getFrameTree');
  const {executionContextId} = await cdp.send(
      'Page.createIsolatedWorld',
      {frameId: frameTree.frame.id, worldName: 'welm_adblock_4'});
  const evaluate = async (expression) => {
    const {result, exceptionDetails} = await cdp.send('Runtime.evaluate', {
      expression,
      contextId: executionContextId,
      returnByValue: true,
    });
    assert.equal(exceptionDetails, undefined);
    return result.value;
  };
  await evaluate(COLLECT);
  return {page, evaluate, poll: () => evaluate(POLL)};
}

test('the first poll hands out every name once, classes first', async () => {
  const {page, poll} = await openCollectedPage();
  const [classes, ids] = await poll();
  assert.deepEqual(classes.sort(),
                   ['ad', 'banner', 'root', HOSTILE_CLASS].sort());
  assert.deepEqual(ids.sort(), ['top', HOSTILE_ID].sort());
  assert.deepEqual(await poll(), [[], []]);
  await page.close();
});

test('the page own collector does not answer the poll', async () => {
  const {page, poll} = await openCollectedPage();
  assert.deepEqual(await page.evaluate(POLL), [['page-own'], ['page-own']]);
  const [classes] = await poll();
  assert.ok(!classes.includes('page-own'));
  await page.close();
});

test('later names come from mutations, each at most once', async () => {
  const {page, poll, evaluate} = await openCollectedPage();
  await poll();
  await page.evaluate(() => {
    const added = document.createElement('section');
    added.innerHTML = '<i class="nested ad"></i>';
    added.id = 'fresh';
    document.body.appendChild(added);
    document.getElementById('top').classList.add('late');
  });
  const [classes, ids] = await poll();
  assert.deepEqual(classes.sort(), ['late', 'nested']);
  assert.deepEqual(ids, ['fresh']);

  await page.evaluate(() => {
    const el = document.getElementById('fresh');
    el.remove();
    document.body.appendChild(el);
    document.body.appendChild(document.createTextNode('text only'));
  });
  assert.deepEqual(await poll(), [[], []]);
  // Injecting a second time keeps the first collector and its memory.
  await evaluate(COLLECT);
  assert.deepEqual(await poll(), [[], []]);
  await page.close();
});

test('form controls named after DOM members do not break the collector',
     async () => {
  const {page, poll} = await openCollectedPage('clobbering');
  const [classes, ids] = await poll();
  assert.deepEqual(classes.sort(), ['after', 'deep', 'formy']);
  assert.deepEqual(ids.sort(), ['f', 'inside']);
  await page.evaluate(() => {
    const form = document.getElementById('f');
    form.setAttribute('class', 'formy changed');
    form.appendChild(document.createElement('b')).className = 'added';
  });
  const [later] = await poll();
  assert.deepEqual(later.sort(), ['added', 'changed']);
  await page.close();
});

test('an element named like the collector does not stop it', async () => {
  const {page, poll} = await openCollectedPage('named');
  const [classes, ids] = await poll();
  assert.deepEqual(classes, ['named']);
  assert.deepEqual(ids.sort(), ['__welmAdblockCollect', 'other']);
  await page.close();
});

test('the collector is harmless on a page without a document element',
     async () => {
  const page = await browser.newPage();
  await page.goto(url);
  const cdp = await page.context().newCDPSession(page);
  const {frameTree} = await cdp.send('Page.getFrameTree');
  const {executionContextId} = await cdp.send(
      'Page.createIsolatedWorld', {frameId: frameTree.frame.id});
  const run = (expression) => cdp.send('Runtime.evaluate', {
    expression, contextId: executionContextId, returnByValue: true});
  await run('document.documentElement.remove()');
  const injected = await run(COLLECT);
  assert.equal(injected.exceptionDetails, undefined);
  await run('document.appendChild(document.createElement("html")).id = "new"');
  assert.deepEqual((await run(POLL)).result.value, [[], ['new']]);
  await page.close();
});

test('scriptletGlobals keeps values in a map behind a proxy', async () => {
  const page = await browser.newPage();
  await page.goto(url);
  const result = await page.evaluate(wrap(`
    scriptletGlobals.set('k', 1);
    scriptletGlobals.other = 2;
    scriptletGlobals.has = 'ignored';
    const get = scriptletGlobals.get;
    window.__result = {
      k: get('k'),
      other: scriptletGlobals.other,
      viaGet: scriptletGlobals.get('other'),
      hasOther: scriptletGlobals.has('other'),
      hasIsMethod: typeof scriptletGlobals.has,
      missing: scriptletGlobals.nothing === undefined,
    };
  `) + '; window.__result');
  assert.deepEqual(result, {
    k: 1,
    other: 2,
    viaGet: 2,
    hasOther: true,
    hasIsMethod: 'function',
    missing: true,
  });
  assert.equal(await page.evaluate('typeof scriptletGlobals'), 'undefined');
  await page.close();
});
