// Writes the ad-block benchmark's request set as JSON lines ({"url", "sourceUrl", "type"}):
// hosts and paths taken from the list's own network filters, in common URL shapes, mixed with
// clean requests. Deterministic: the same list gives the same requests.
//
//   node make_requests.mjs LIST OUT [COUNT]

import fs from 'node:fs';

const [listPath, outPath, countText] = process.argv.slice(2);
if (!listPath || !outPath) {
  console.error('usage: node make_requests.mjs LIST OUT [COUNT]');
  process.exit(2);
}
const count = Number(countText || 120000);

// mulberry32: small, fast and the same everywhere.
let seed = 0x5eed1234;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (items) => items[Math.floor(random() * items.length)];

const hosts = [];
const paths = [];
for (const line of fs.readFileSync(listPath, 'utf8').split('\n')) {
  if (line.startsWith('!') || line.includes('#')) continue;
  const filter = line.startsWith('@@') ? line.slice(2) : line;
  const host = /^\|\|([a-z0-9.-]+\.[a-z]{2,})[\^/$]/.exec(filter);
  if (host) hosts.push(host[1]);
  const path = /^\/([a-z0-9_.\/-]{3,})[$^]?/i.exec(filter.split('$')[0]);
  if (path && !path[1].includes('*')) paths.push('/' + path[1]);
}
if (hosts.length === 0) {
  console.error(`no host filters in ${listPath}`);
  process.exit(1);
}

const words = ['news', 'shop', 'mail', 'video', 'blog', 'sport', 'travel', 'bank', 'games',
  'music', 'weather', 'forum', 'maps', 'docs', 'photos', 'cloud', 'market', 'recipes'];
const tlds = ['com', 'net', 'org', 'co.uk', 'de', 'fr', 'io', 'com.au', 'jp', 'ru'];
const cleanHost = () => `${pick(['www.', 'cdn.', 'static.', 'img.', 'api.', ''])}${pick(words)}` +
  `${Math.floor(random() * 2000)}.${pick(tlds)}`;
const pages = Array.from({length: 400}, cleanHost);
const token = () => Math.floor(random() * 0xffffffff).toString(16);

// [type, weight, url path shape]
const shapes = [
  ['script', 30, () => `/static/js/${pick(words)}.${token()}.js`],
  ['image', 25, () => `/images/${pick(words)}/${token()}.${pick(['png', 'jpg', 'gif', 'webp'])}`],
  ['xhr', 15, () => `/api/v${1 + Math.floor(random() * 3)}/${pick(words)}?id=${token()}`],
  ['stylesheet', 8, () => `/css/${pick(words)}.min.css`],
  ['sub_frame', 6, () => `/embed/${token()}.html`],
  ['ping', 4, () => `/collect?v=1&tid=${token()}`],
  ['font', 4, () => `/fonts/${pick(words)}.woff2`],
  ['media', 3, () => `/media/${token()}.mp4`],
  ['other', 3, () => `/${token()}`],
  ['main_frame', 2, () => `/${pick(words)}/${token()}.html`],
];
const totalWeight = shapes.reduce((sum, shape) => sum + shape[1], 0);
function shape() {
  let at = random() * totalWeight;
  for (const s of shapes) {
    if ((at -= s[1]) < 0) return s;
  }
  return shapes[0];
}

const out = [];
for (let i = 0; i < count; ++i) {
  const [type, , makePath] = shape();
  const page = pick(pages);
  let host;
  let path = makePath();
  const kind = random();
  if (kind < 0.35) {
    // A host the list names, sometimes under a subdomain.
    host = (random() < 0.3 ? pick(['www.', 'cdn.', 'ads.', 'static.']) : '') + pick(hosts);
  } else if (kind < 0.45 && paths.length > 0) {
    // A path the list names, on a clean host.
    host = cleanHost();
    path = pick(paths);
  } else if (kind < 0.7) {
    // First party.
    host = page;
  } else {
    host = cleanHost();
  }
  const request = {url: `https://${host}${path}`, sourceUrl: `https://${page}/`, type};
  if (type === 'main_frame') request.sourceUrl = '';
  out.push(JSON.stringify(request));
}
fs.writeFileSync(outPath, out.join('\n') + '\n');
console.error(`${count} requests from ${hosts.length} hosts and ${paths.length} paths`);
