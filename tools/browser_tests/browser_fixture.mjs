// What every page-script test stands on: pages served on 127.0.0.1 and Debian's chromium (found on
// PATH) driven headless by playwright-core.
import {execFileSync} from 'node:child_process';
import {createServer} from 'node:http';
import {createRequire} from 'node:module';

const require = createRequire(import.meta.url);
const {chromium} = require('playwright-core');

// Serves the HTML that pageFor(path) returns and starts the browser. Returns {url, browser, close}.
export async function startBrowserFixture(pageFor) {
  const server = createServer((request, response) => {
    response.setHeader('content-type', 'text/html; charset=utf-8');
    response.end(pageFor(request.url));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const executablePath =
      execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
  const browser = await chromium.launch({executablePath, headless: true});
  return {
    url,
    browser,
    async close() {
      await browser.close();
      server.close();
    },
  };
}
