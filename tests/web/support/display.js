// A private X display picked by Xvfb itself, optionally with openbox so that windows are
// activated: for browsers that need a display (WebKitGTK) and for real key presses.
import {execFileSync, spawn} from 'node:child_process';

// Resolves to {env, close()}: env is process.env with DISPLAY set to the new display.
export async function startDisplay({windowManager = false, size = '1280x900'} = {}) {
  const started = [];
  const close = async () => {
    for (const child of started.reverse()) {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill();
        await exited;
      }
    }
  };
  try {
    // -noreset: a server that resets when its last client leaves (the probe below) drops a
    // client that connects just then.
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${size}x24`, '-nolisten', 'tcp',
                                '-noreset'],
                       {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    started.push(xvfb);
    const number = await new Promise((resolve, reject) => {
      let out = '';
      xvfb.stdio[3].on('data', (data) => {
        out += data;
        if (out.includes('\n')) resolve(out.trim());
      });
      xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
    });
    const env = {...process.env, DISPLAY: `:${number}`};
    if (windowManager) {
      started.push(spawn('openbox', ['--sm-disable'], {env, stdio: 'ignore'}));
      await waitFor(() => execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], {env}).includes('window id'),
                    'openbox did not take the display');
    } else {
      await waitFor(() => (execFileSync('xdpyinfo', [], {env, stdio: ['ignore', 'ignore', 'ignore']}), true),
                    'no client could open the display');
    }
    return {env, close};
  } catch (error) {
    await close();
    throw error;
  }
}

async function waitFor(check, failure) {
  for (let i = 0; i < 100; ++i) {
    try {
      if (check()) return;
    } catch {}
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(failure);
}
