// The peer engines of the ad-block list benchmark, driven through their public interfaces only.
//
//   node peers.mjs compile ENGINE LIST SERIALIZED   compiles LIST, writes the serialised engine
//   node --expose-gc peers.mjs match ENGINE SERIALIZED REQUESTS
//                                                   loads it and times every request
// ENGINE is "ghostery" or "ubo". Each phase prints one JSON object; the match phase runs in a
// process of its own, as a browser start from a cache would.

import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';

const [phase, engineName, ...args] = process.argv.slice(2);
// The directory the setup step installed the peers into (its node_modules' parent).
const peersDir = process.env.WELM_ADBLOCK_PEERS;
if (!peersDir) {
  console.error('peers.mjs: set WELM_ADBLOCK_PEERS (bench/adblock/setup.sh prints its parent)');
  process.exit(2);
}
const require = createRequire(path.join(peersDir, 'package.json'));

const nowMs = () => Number(process.hrtime.bigint()) / 1e6;
const rssMb = () => process.memoryUsage().rss / (1024 * 1024);
const gc = () => globalThis.gc && globalThis.gc();
// The request vocabulary of the set is the engine bridge's; the peers take the web's names.
const webType = (type) => (type === 'xhr' ? 'xmlhttprequest' : type);

async function ghostery() {
  const {FiltersEngine, Request} = require('@ghostery/adblocker');
  return {
    compile: async (text) => FiltersEngine.parse(text),
    serialize: async (engine) => Buffer.from(engine.serialize()),
    deserialize: async (bytes) => FiltersEngine.deserialize(new Uint8Array(bytes)),
    matcher: (engine) => (r) =>
      engine.match(Request.fromRawDetails(
          {url: r.url, sourceUrl: r.sourceUrl || undefined, type: webType(r.type)})).match,
    // Its requests made beforehand, as ours get parsed URLs.
    prepare: (r) => Request.fromRawDetails(
        {url: r.url, sourceUrl: r.sourceUrl || undefined, type: webType(r.type)}),
    preparedMatcher: (engine) => (request) => engine.match(request).match,
  };
}

async function ubo() {
  const {StaticNetFilteringEngine} = await import(require.resolve('@gorhill/ubo-core'));
  return {
    compile: async (text) => {
      const engine = await StaticNetFilteringEngine.create();
      await engine.useLists([{name: 'base', raw: text}]);
      return engine;
    },
    serialize: async (engine) => Buffer.from(await engine.serialize(), 'utf8'),
    deserialize: async (bytes) => {
      const engine = await StaticNetFilteringEngine.create();
      await engine.deserialize(bytes.toString('utf8'));
      return engine;
    },
    matcher: (engine) => (r) =>
      engine.matchRequest(
          {originURL: r.sourceUrl || r.url, url: r.url, type: webType(r.type)}) === 1,
  };
}

const engines = {ghostery, ubo};
if (!engines[engineName] || !['compile', 'match'].includes(phase)) {
  console.error('usage: node peers.mjs compile|match ghostery|ubo ...');
  process.exit(2);
}
const api = await engines[engineName]();

if (phase === 'compile') {
  const [listPath, serializedPath] = args;
  const text = fs.readFileSync(listPath, 'utf8');
  const start = nowMs();
  const engine = await api.compile(text);
  const compileMs = nowMs() - start;
  const bytes = await api.serialize(engine);
  fs.writeFileSync(serializedPath, bytes);
  console.log(JSON.stringify({engine: engineName, compile_ms: compileMs, serialized_bytes: bytes.length}));
} else {
  const [serializedPath, requestsPath] = args;
  const requests = fs.readFileSync(requestsPath, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  const bytes = fs.readFileSync(serializedPath);
  gc();
  const rssBefore = rssMb();
  const start = nowMs();
  const engine = await api.deserialize(bytes);
  const loadMs = nowMs() - start;
  const match = api.matcher(engine);
  for (const r of requests) match(r);  // warm-up
  const times = new Float64Array(requests.length);
  let blocked = 0;
  for (let i = 0; i < requests.length; ++i) {
    const t0 = process.hrtime.bigint();
    const hit = match(requests[i]);
    times[i] = Number(process.hrtime.bigint() - t0);
    if (hit) ++blocked;
  }
  gc();
  const rssAfter = rssMb();
  times.sort();
  const extra = {};
  if (api.prepare) {
    const prepared = requests.map(api.prepare);
    const matchPrepared = api.preparedMatcher(engine);
    const preparedTimes = new Float64Array(prepared.length);
    for (const r of prepared) matchPrepared(r);  // warm-up
    for (let i = 0; i < prepared.length; ++i) {
      const t0 = process.hrtime.bigint();
      matchPrepared(prepared[i]);
      preparedTimes[i] = Number(process.hrtime.bigint() - t0);
    }
    preparedTimes.sort();
    extra.median_parsed_ns = preparedTimes[Math.floor(preparedTimes.length / 2)];
    extra.p99_parsed_ns = preparedTimes[Math.floor(preparedTimes.length * 0.99)];
  }
  console.log(JSON.stringify({
    ...extra,
    engine: engineName,
    requests: requests.length,
    blocked,
    load_ms: loadMs,
    median_ns: times[Math.floor(times.length / 2)],
    p99_ns: times[Math.floor(times.length * 0.99)],
    rss_mb: rssAfter,
    engine_rss_mb: rssAfter - rssBefore,
  }));
}
