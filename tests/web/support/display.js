// A private X display picked by Xvfb itself, optionally with openbox so that windows are
// activated: for browsers that need a display (WebKitGTK) and for real key presses. The display
// is started by scripts/lib/xvfb.sh, as for every other script and test of the game.
import {spawn} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const starter = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../scripts/lib/xvfb.sh');

// Resolves to {env, close()}: env is process.env with DISPLAY set to the new display.
export async function startDisplay({windowManager = false, size = '1280x900'} = {}) {
  const server = spawn('bash', [starter, 'serve', ...(windowManager ? ['--wm'] : []), '--size', size],
                       {stdio: ['pipe', 'pipe', 'inherit']});
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const close = async () => {
    if (server.exitCode === null && server.signalCode === null) {
      server.stdin.end();
      const timer = setTimeout(() => server.kill(), 10000);
      await exited;
      clearTimeout(timer);
    }
  };
  try {
    const display = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (data) => {
        out += data;
        if (out.includes('\n')) resolve(out.trim());
      });
      server.once('exit', () => reject(new Error('no display could be started (scripts/lib/xvfb.sh)')));
    });
    return {env: {...process.env, DISPLAY: display}, close};
  } catch (error) {
    await close();
    throw error;
  }
}
