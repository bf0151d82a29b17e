// A screen reader for the page's tests, as a blind player runs one: Orca on a
// virtual X server of its own, with the accessibility bus in a D-Bus session
// of its own, speaking through speech-dispatcher into a file, one utterance a
// record, instead of a sound card. Everything lives in one folder, its own
// HOME and runtime folder; every process the stack starts, and every one
// those start, is stopped by its id at the end.

'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// Between two utterances in the file of what was spoken.
const separator = '\x1e';

// Orca as a player who relies on speech alone would set it: no key echo, no
// braille, no sounds.
const orcaSettings = {
  general: {
    enableKeyEcho: false,
    enableEchoByCharacter: false,
    enableEchoByWord: false,
    enableBraille: false,
    enableSound: false,
    enableTutorialMessages: false,
  },
  profiles: { default: { profile: ['Default', 'default'] } },
  pronunciations: {},
  keybindings: {},
};

// speech-dispatcher's generic module runs a command for each utterance; here
// it appends the text to a file. libao's null driver stands in for a sound
// card, without which speech-dispatcher stops. With ABGAME_ORCA_VOICE set to
// the address of another speech-dispatcher, a desktop's, each utterance goes
// there too, to be heard in its voice.
function speechConfig(dir, spoken) {
  const voice = process.env.ABGAME_ORCA_VOICE;
  const heard = voice ? `; SPEECHD_ADDRESS=${voice} spd-say -l zh -- \\"$said\\"` : '';
  const config = path.join(dir, 'speech-dispatcher');
  fs.mkdirSync(path.join(config, 'modules'), { recursive: true });
  fs.writeFileSync(path.join(config, 'speechd.conf'), [
    `LogDir "${dir}/log"`,
    'AudioOutputMethod "libao"',
    'AddModule "file" "sd_generic" "file.conf"',
    'DefaultModule file',
    'DefaultLanguage "en"',
    '',
  ].join('\n'));
  // One utterance in one record: no splitting at full stops, no recoding of
  // the Chinese to Latin-1.
  fs.writeFileSync(path.join(config, 'modules/file.conf'), [
    `GenericExecuteSynth "said=\\'$DATA\\'; printf '%s\\\\036' \\"$said\\" >> ${spoken}${heard}"`,
    'GenericMaxChunkLength 100000',
    'GenericDelimiters ""',
    ...['c', 'en', 'zh'].map((language) => `GenericLanguage "${language}" "${language}" "utf-8"`),
    'AddVoice "en" "MALE1" "file"',
    '',
  ].join('\n'));
  return config;
}

// Resolves with the first line a child writes on its file descriptor 3, as
// Xvfb tells its display and dbus-daemon its address.
function firstLine(child, what, timeoutMs) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what} said nothing within ${timeoutMs} ms`)), timeoutMs);
    child.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(text.split('\n')[0]);
      }
    });
    child.on('exit', (code) => reject(new Error(`${what} stopped with ${code}`)));
  });
}

// What was spoken, read from the file as it grows.
function speech(file) {
  let heard = [];
  function read() {
    const text = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
    heard = text.split(separator).slice(0, -1);
    return heard;
  }
  // Resolves with what found returns, once it returns something for what has
  // been spoken; fails after timeoutMs, telling the last utterances.
  function until(found, what, timeoutMs = 10000) {
    return new Promise((resolve, reject) => {
      let watcher;
      let timer;
      const check = () => {
        const result = found(read());
        if (result === undefined || result === null || result === false) return false;
        watcher.close();
        clearTimeout(timer);
        resolve(result);
        return true;
      };
      watcher = fs.watch(path.dirname(file), check);
      timer = setTimeout(() => {
        watcher.close();
        reject(new Error(`not heard within ${timeoutMs} ms: ${what}; the last things heard:\n  ` +
          read().slice(-12).join('\n  ')));
      }, timeoutMs);
      check();
    });
  }
  return { read, until, get heard() { return read(); } };
}

// Brings the stack up; resolves once Orca has said it is on.
async function startScreenReader() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'abgame-orca-'));
  const home = path.join(dir, 'home');
  const runtime = path.join(dir, 'run');
  fs.mkdirSync(home);
  fs.mkdirSync(runtime, { mode: 0o700 });
  fs.writeFileSync(path.join(home, '.libao'), 'default_driver=null\n');
  const spokenFile = path.join(dir, 'spoken', 'utterances');
  fs.mkdirSync(path.dirname(spokenFile));
  const env = {
    PATH: process.env.PATH,
    HOME: home,
    XDG_RUNTIME_DIR: runtime,
    XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_DATA_HOME: path.join(home, '.local/share'),
    XDG_CACHE_HOME: path.join(home, '.cache'),
    LANG: 'C.UTF-8',
    GNOME_ACCESSIBILITY: '1',
  };
  const children = [];
  // Each program's own messages go to a log of its own in the folder.
  const run = (command, args, stdio) => {
    const log = fs.openSync(path.join(dir, `${path.basename(command)}.log`), 'a');
    const child = spawn(command, args, { env, stdio: stdio || ['ignore', log, log], detached: true });
    fs.closeSync(log);
    child.on('error', () => {});
    children.push(child);
    return child;
  };
  const stack = { dir, env, speech: speech(spokenFile) };
  stack.stop = () => stopAll(children, home, dir);
  try {
    const xvfb = run('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      ['ignore', 'ignore', 'ignore', 'pipe']);
    env.DISPLAY = ':' + (await firstLine(xvfb, 'Xvfb', 10000));
    const bus = run('dbus-daemon', ['--session', '--nofork', '--print-address=3'], ['ignore', 'ignore', 'ignore', 'pipe']);
    env.DBUS_SESSION_BUS_ADDRESS = await firstLine(bus, 'dbus-daemon', 10000);
    const socket = path.join(runtime, 'speech-dispatcher', 'speechd.sock');
    fs.mkdirSync(path.dirname(socket));
    env.SPEECHD_ADDRESS = `unix_socket:${socket}`;
    run('speech-dispatcher', ['-s', '-t', '0', '-C', speechConfig(dir, spokenFile), '-c', 'unix_socket', '-S', socket]);
    await new Promise((resolve, reject) => {
      const opened = () => {
        if (!fs.existsSync(socket)) return;
        watcher.close();
        clearTimeout(timer);
        resolve();
      };
      const watcher = fs.watch(path.dirname(socket), opened);
      const timer = setTimeout(() => {
        watcher.close();
        reject(new Error('speech-dispatcher did not open its socket within 10 s'));
      }, 10000);
      opened();
    });
    const prefs = path.join(dir, 'orca');
    fs.mkdirSync(prefs);
    fs.writeFileSync(path.join(prefs, 'user-settings.conf'), JSON.stringify(orcaSettings));
    run('orca', ['-u', prefs, '--debug-file', path.join(dir, 'orca.debug')]);
    await stack.speech.until((heard) => heard.includes('Screen reader on.'), 'Orca starting', 20000);
  } catch (error) {
    stack.stop();
    throw error;
  }
  // Starts a program on the stack's display and bus; it is stopped with the
  // stack.
  stack.run = (command, args) => run(command, args);
  // Stops a program that run started, and whatever it started, by id.
  stack.end = (child) => {
    const exited = new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) resolve();
      else child.on('exit', resolve);
    });
    signal([child.pid], 'SIGTERM');
    const timer = setTimeout(() => signal([child.pid], 'SIGKILL'), 5000);
    return exited.then(() => clearTimeout(timer));
  };
  // Keys and the clipboard, through the X server, as a keyboard gives them.
  stack.keys = (...args) => execFileSync('xdotool', args, { env, timeout: 10000 });
  stack.paste = (text) => {
    const clip = run('xclip', ['-selection', 'clipboard', '-i'], ['pipe', 'ignore', 'ignore']);
    clip.stdin.end(text);
    return new Promise((resolve) => clip.on('exit', resolve)).then(() => stack.keys('key', 'ctrl+v'));
  };
  return stack;
}

// The ids of the processes whose environment holds this stack's HOME: those
// it started and everything they started, daemons that left their parent
// included.
function stackProcesses(home) {
  const mark = Buffer.from(`\0HOME=${home}\0`);
  const ids = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(name) || Number(name) === process.pid) continue;
    try {
      const environ = Buffer.concat([Buffer.from('\0'), fs.readFileSync(`/proc/${name}/environ`)]);
      if (environ.includes(mark)) ids.push(Number(name));
    } catch (error) {
      // Gone already, or not ours to read.
    }
  }
  return ids;
}

function signal(ids, name) {
  for (const id of ids) {
    try {
      process.kill(id, name);
    } catch (error) {
      // Gone already.
    }
  }
}

// Terminates the stack's processes by id, then kills what is left after
// five seconds; the folder goes unless ABGAME_KEEP_ORCA is set, for its
// logs.
function stopAll(children, home, dir) {
  const ids = [...new Set([...children.map((child) => child.pid).filter(Boolean), ...stackProcesses(home)])];
  signal(ids, 'SIGTERM');
  const deadline = Date.now() + 5000;
  let left = stackProcesses(home);
  while (left.length && Date.now() < deadline) {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 100);
    left = stackProcesses(home);
  }
  signal(left, 'SIGKILL');
  if (process.env.ABGAME_KEEP_ORCA) console.log(`the screen reader's folder: ${dir}`);
  else fs.rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
}

module.exports = { startScreenReader };
