// The page-translation script's contract (the translate glue cr.googleTranslate
// and the element welmTranslate), run in headless Chromium on a page served on
// 127.0.0.1. The test plays the renderer's pump: it takes batches and delivers
// results the way the pump's scripts do.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {startBrowserFixture} from './browser_fixture.mjs';

const resources =
    join(dirname(fileURLToPath(import.meta.url)), '../../chrome/browser/resources');

// Assembled as the browser assembles it.
const script = "var translateApiKey = '';\n" +
    "var gtTimeInfo = {'fetchStart': 1, 'fetchEnd': 2};\n" +
    "var serverParams = '';\n" +
    "var securityOrigin = '';\n" +
    readFileSync(join(resources, 'translate_glue.js'), 'utf8') +
    'try {  ' + readFileSync(join(resources, 'welm_page_translate.js'), 'utf8') +
    ';} catch (error) {  cr.googleTranslate.onTranslateElementError(error);};';

const PAGE = `<!doctype html><html lang="hi-IN"><head><title>t</title>
<style>p{}</style><script>var pageOwn = 1;</script></head><body>
<p id="a">  नमस्ते  </p><p id="b">दुनिया</p><pre id="c">कोड</pre>
<div id="many"></div></body></html>`;

let fixture;
let browser;
let url;

before(async () => {
  fixture = await startBrowserFixture(() => PAGE);
  url = fixture.url;
  browser = fixture.browser;
});

after(async () => {
  await fixture?.close();
});

async function openPage(setup = '') {
  const page = await browser.newPage();
  await page.goto(url);
  if (setup) {
    await page.evaluate(setup);
  }
  await page.evaluate(script);
  return page;
}

// The pump's take-batch script.
const TAKE = "(typeof welmTranslate == 'object' && welmTranslate && " +
    "typeof welmTranslate.takeBatch == 'function') ? " +
    "JSON.stringify(welmTranslate.takeBatch()) : 'null'";

test('translates, finishes and reverts', async () => {
  const page = await openPage();
  assert.equal(await page.evaluate('cr.googleTranslate.libReady'), true);
  assert.equal(await page.evaluate('cr.googleTranslate.errorCode'), 0);
  assert.equal(typeof await page.evaluate('cr.googleTranslate.readyTime'),
               'number');
  assert.equal(
      await page.evaluate('cr.googleTranslate.translate("auto","en")'), true);
  assert.equal(await page.evaluate('cr.googleTranslate.sourceLang'), 'hi');

  const batch = JSON.parse(await page.evaluate(TAKE));
  // Page text only, trimmed; scripts, styles and preformatted text left out.
  assert.deepEqual(batch.texts, ['नमस्ते', 'दुनिया']);
  assert.equal(await page.evaluate(TAKE), 'null');
  assert.equal(await page.evaluate('cr.googleTranslate.finished'), false);

  await page.evaluate(`welmTranslate.onResult(${batch.id},["hello",null])`);
  assert.equal(await page.evaluate('document.getElementById("a").textContent'),
               '  hello  ');
  assert.equal(await page.evaluate('document.getElementById("b").textContent'),
               'दुनिया');
  assert.equal(await page.evaluate('cr.googleTranslate.finished'), true);
  assert.equal(
      typeof await page.evaluate('cr.googleTranslate.translationTime'),
      'number');

  await page.evaluate('cr.googleTranslate.revert()');
  assert.equal(await page.evaluate('document.getElementById("a").textContent'),
               '  नमस्ते  ');
  await page.close();
});

test('null is retried once; [] and unknown ids are left alone', async () => {
  const page = await openPage();
  await page.evaluate('cr.googleTranslate.translate("hi","en")');
  const first = JSON.parse(await page.evaluate(TAKE));
  await page.evaluate(`welmTranslate.onResult(${first.id},null)`);
  const again = JSON.parse(await page.evaluate(TAKE));
  assert.deepEqual(again.texts, first.texts);
  assert.notEqual(again.id, first.id);
  await page.evaluate(`welmTranslate.onResult(12345,["x"])`);
  await page.evaluate(`welmTranslate.onResult(${again.id},[])`);
  assert.equal(await page.evaluate(TAKE), 'null');
  assert.equal(await page.evaluate('cr.googleTranslate.finished'), true);
  assert.equal(await page.evaluate('document.getElementById("a").textContent'),
               '  नमस्ते  ');
  await page.close();
});

test('batches stay within the host limits', async () => {
  const page = await openPage(`(() => {
    const many = document.getElementById('many');
    for (let i = 0; i < 200; ++i) {
      const p = document.createElement('p');
      p.textContent = 'पाठ'.repeat(300) + i;
      many.appendChild(p);
    }
  })()`);
  await page.evaluate('cr.googleTranslate.translate("hi","en")');
  let total = 0;
  for (let raw; (raw = await page.evaluate(TAKE)) !== 'null';) {
    const batch = JSON.parse(raw);
    assert.ok(batch.texts.length <= 64);
    const bytes = batch.texts.reduce(
        (sum, text) => sum + Buffer.byteLength(text, 'utf8'), 0);
    assert.ok(bytes <= 65536, `${bytes} bytes`);
    total += batch.texts.length;
  }
  assert.equal(total, 202);
  await page.close();
});

test('a translation that cannot start is reported as an error', async () => {
  const page = await openPage(
      'document.documentElement.removeAttribute("lang")');
  const cases = [
    // No language to translate from.
    ['"auto","en"', ''],
    // Refused by the element: the same language on both sides.
    ['"en","en"', 'en'],
  ];
  for (const [args, source] of cases) {
    assert.equal(
        await page.evaluate(`cr.googleTranslate.translate(${args})`), false);
    assert.equal(await page.evaluate('cr.googleTranslate.error'), true, args);
    assert.equal(await page.evaluate('cr.googleTranslate.finished'), false);
    assert.equal(await page.evaluate('cr.googleTranslate.sourceLang'), source);
    // Still usable: error is no errorCode.
    assert.equal(await page.evaluate('cr.googleTranslate.errorCode'), 0);
  }
  assert.equal(
      await page.evaluate('cr.googleTranslate.translate("hi","en")'), true);
  assert.equal(await page.evaluate('cr.googleTranslate.error'), false);
  await page.close();
});

test('an element that throws while loading is reported', async () => {
  const page = await browser.newPage();
  await page.goto(url);
  const broken = script.replace('var welmTranslate =', 'throw new Error("x");');
  await page.evaluate(broken);
  assert.equal(await page.evaluate('cr.googleTranslate.libReady'), false);
  assert.notEqual(await page.evaluate('cr.googleTranslate.errorCode'), 0);
  assert.equal(
      await page.evaluate('cr.googleTranslate.translate("hi","en")'), false);
  await page.close();
});
