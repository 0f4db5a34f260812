// Prints the ad-block list benchmark's table from the run's result files (see run.sh).
//   node report.mjs OUT_DIR LIST_LINES

import fs from 'node:fs';
import path from 'node:path';

const [dir, listLines] = process.argv.slice(2);
const read = (name) => JSON.parse(fs.readFileSync(path.join(dir, name), 'utf8'));

const welm = Object.fromEntries(read('welm.json').benchmarks.map((b) => [b.name.split('/')[0], b]));
const ms = (b) => (b.time_unit === 'ms' ? b.real_time : b.real_time / 1e6);
const rows = {
  welm: {
    median_ns: welm.BM_MatchRequest.median_ns,
    p99_ns: welm.BM_MatchRequest.p99_ns,
    blocked: welm.BM_MatchRequest.blocked,
    compile_ms: ms(welm.BM_Compile),
    serialized_bytes: welm.BM_Compile.serialized_bytes,
    load_ms: ms(welm.BM_LoadFromCache),
    engine_rss_mb: welm.BM_MatchRequest.engine_rss_mb,
    rss_mb: welm.BM_MatchRequest.rss_mb,
  },
};
for (const peer of ['ghostery', 'ubo']) {
  rows[peer] = {...read(`${peer}.compile.json`), ...read(`${peer}.match.json`)};
}

const columns = [
  ['median_ns', 'median ns/request', 0], ['p99_ns', 'p99 ns/request', 0],
  ['compile_ms', 'compile ms', 1], ['serialized_bytes', 'serialized bytes', 0],
  ['load_ms', 'load ms', 1], ['engine_rss_mb', 'engine RSS MB', 1], ['rss_mb', 'process RSS MB', 1],
  ['blocked', 'blocked requests', 0],
];
const requests = rows.ghostery.requests;
console.log(`AdGuard base filter (${listLines} lines), ${requests} requests; ` +
            'welm through the bridge from parsed URLs, peers from URL texts under node ' +
            process.version);
const pad = (text, width) => String(text).padStart(width);
console.log(pad('', 18) + ['welm', 'ghostery', 'ubo', 'welm/ghostery', 'welm/ubo']
    .map((h) => pad(h, 14)).join(''));
for (const [key, label, digits] of columns) {
  const v = (name) => rows[name][key];
  const ratio = (name) => (v(name) ? (v('welm') / v(name)).toFixed(2) : '-');
  console.log(pad(label, 18) +
              [v('welm'), v('ghostery'), v('ubo')].map((x) => pad(x.toFixed(digits), 14)).join('') +
              pad(ratio('ghostery'), 14) + pad(ratio('ubo'), 14));
}
if (rows.ghostery.median_parsed_ns) {
  console.log(`ghostery from requests made beforehand: median ${rows.ghostery.median_parsed_ns} ns, ` +
              `p99 ${rows.ghostery.p99_parsed_ns} ns; welm/ghostery ` +
              `${(rows.welm.median_ns / rows.ghostery.median_parsed_ns).toFixed(2)} (median), ` +
              `${(rows.welm.p99_ns / rows.ghostery.p99_parsed_ns).toFixed(2)} (p99)`);
}
const pre = welm.BM_MatchPreparsed;
if (pre) {
  console.log(`welm engine alone (hosts and party worked out beforehand): median ${pre.median_ns.toFixed(0)} ns, ` +
              `p99 ${pre.p99_ns.toFixed(0)} ns`);
}
