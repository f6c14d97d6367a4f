// A static server for the built site on a free loopback port, as any web host would serve it.
import {createServer} from 'node:http';
import {existsSync, readFileSync, statSync} from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';
import {root} from './texts.js';

export const siteDir = path.resolve(process.env.BEMPO_WEB_SITE ?? path.join(root, 'build/web/site'));

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// Resolves to {origin, dir, served, close()}; served lists the paths asked for, in order.
// Options for drivers without their own means: inject, scripts put first into every page's
// head (read at each request); offline(), while true every request is cut off unanswered;
// gzip, each file sent gzipped to a browser that takes it, as a web host compresses it.
export function serveSite(dir = siteDir, {inject = [], offline = () => false, gzip = false} = {}) {
  if (!existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no site at ${dir}: build it first with scripts/web build`);
  }
  const served = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    if (offline()) {
      request.socket.destroy();
      return;
    }
    served.push(url.pathname);
    let file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (file !== dir && !file.startsWith(dir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (existsSync(file) && statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    let body = readFileSync(file);
    if (inject.length && path.extname(file) === '.html') {
      const scripts = inject.map((script) => `<script>${script}</script>`).join('');
      body = body.toString('utf8').replace('<head>', () => `<head>${scripts}`);
    }
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
      body = gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      resolve({
        origin: `http://127.0.0.1:${port}`,
        dir,
        served,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
      });
    });
  });
}

// Run on its own (node server.js), it serves the site and prints its origin on one line.
if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const {origin} = await serveSite();
  console.log(origin);
}
