// Plays the page's game in headless Chromium as a player would: scripted
// games from tests/games, each on the page with its seed, a line typed only
// once the prompt it answers shows. The screen must show what the native
// seeded_game writes for the same input, with each typed line right after its
// prompt. Then #new-game starts a second game in the same visit, with a seed
// of the page's own. Prints the page's weight and the time to its first
// prompt, and fails if either is over its budget, or if the page asks for
// anything from elsewhere.
//
//   node play_page.js   (PAGE_DIR, SEEDED_GAME, CHROMIUM, SCREENSHOT override)

'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const pageDir = path.resolve(process.env.PAGE_DIR || path.join(root, 'build-web'));
const seededGame = process.env.SEEDED_GAME || path.join(root, 'build/seeded_game');
const screenshot = process.env.SCREENSHOT || path.join(pageDir, 'screenshot.png');
const gamesDir = path.join(root, 'tests/games');

const weightBudget = 128 * 1024;
const firstPromptBudgetMs = 1000;

// How the game's three prompts end, decoded: the game waits after each.
const firstQuestion = '先答? (y (yes) or n (no)) ';
const promptEnds = [firstQuestion, '中斷程式請輸入：0):', '請輸入此答案的結果：'];

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};

function serve(dir) {
  const server = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    const file = path.join(dir, pathname.endsWith('/') ? pathname + 'index.html' : pathname);
    if (!file.startsWith(dir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = types[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type }).end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  const names = ['chromium', 'chromium-browser', 'google-chrome'];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH; set CHROMIUM');
}

// The scripted games played on the page: the page's input never ends, so only
// games that end before their input does, and whose lines can be typed.
const pageGames = ['1-computer-first.txt', '2-player-first.txt', '3-give-up.txt'];

function readGames() {
  return pageGames.map((name) => {
    const input = fs.readFileSync(path.join(gamesDir, name), 'latin1');
    return { name, seed: name.split('-')[0], input, lines: input.split('\n').slice(0, -1) };
  });
}

function nativeTranscript(game) {
  const bytes = execFileSync(seededGame, [game.seed], { input: game.input });
  return new TextDecoder('big5').decode(bytes);
}

// What the page shows, in order: the game's text and each typed line.
function readScreen(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    return {
      parts: [...screen.childNodes].map((node) => ({
        typed: node.nodeType === Node.ELEMENT_NODE && node.classList.contains('typed'),
        text: node.textContent,
      })),
      ended: !document.getElementById('new-game').hidden,
      entryDisabled: document.getElementById('entry').disabled,
      focused: document.activeElement && document.activeElement.id,
    };
  });
}

function gameText(screen) {
  return screen.parts
    .filter((part) => !part.typed)
    .map((part) => part.text)
    .join('');
}

function endsInPrompt(text) {
  return promptEnds.some((end) => text.endsWith(end));
}

// Resolves once the game has written more than shownBefore characters and
// waits for a line, or has ended.
async function awaitPromptOrEnd(page, shownBefore) {
  try {
    await page.waitForFunction(
      (shownBefore, promptEnds) => {
        if (!document.getElementById('new-game').hidden) return true;
        const text = [...document.getElementById('screen').childNodes]
          .filter((node) => !(node.classList && node.classList.contains('typed')))
          .map((node) => node.textContent)
          .join('');
        return text.length > shownBefore && promptEnds.some((end) => text.endsWith(end));
      },
      { polling: 'mutation', timeout: 5000 },
      shownBefore,
      promptEnds,
    );
  } catch (error) {
    const screen = await readScreen(page);
    throw new Error(`no new prompt and no end within 5 s; the screen ends in ` +
      JSON.stringify(screen.parts.map((part) => part.text).join('').slice(-200)));
  }
  return readScreen(page);
}

async function typeLine(page, line) {
  await page.keyboard.type(line);
  await page.keyboard.press('Enter');
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Each typed line holds what was sent and its line break, in order, right
// after a prompt; at the end the entry is disabled and #new-game shown.
function checkStructure(screen, sent, label) {
  const typed = screen.parts.filter((part) => part.typed).map((part) => part.text);
  check(
    JSON.stringify(typed) === JSON.stringify(sent.map((line) => line + '\n')),
    `${label}: typed lines ${JSON.stringify(typed)}, sent ${JSON.stringify(sent)}`,
  );
  let before = '';
  for (const part of screen.parts) {
    if (part.typed) check(endsInPrompt(before), `${label}: ${JSON.stringify(part.text)} not after a prompt`);
    else before += part.text;
  }
  check(screen.ended, `${label}: #new-game not shown at the end`);
  check(screen.entryDisabled, `${label}: #entry not disabled at the end`);
}

// Types each scripted line once its prompt shows; the game must end by the
// last one. A screenshot, if asked for, shows the whole page a few turns in.
async function playScripted(page, game, screenshotFile) {
  const sent = [];
  let screen = await readScreen(page);
  for (const line of game.lines) {
    if (screen.ended) break;
    check(screen.focused === 'entry', `${game.name}: focus not in #entry`);
    const shown = gameText(screen).length;
    await typeLine(page, line);
    sent.push(line);
    screen = await awaitPromptOrEnd(page, shown);
    if (screenshotFile && sent.length === 5) {
      await page.screenshot({ path: screenshotFile, fullPage: true });
      console.log(`screenshot: ${screenshotFile}`);
    }
  }
  check(screen.ended, `${game.name}: the game waits for more than the script`);
  const expected = nativeTranscript(game);
  const got = gameText(screen);
  if (got !== expected) {
    throw new Error(`${game.name}: the screen differs from seeded_game's transcript\n` +
      `--- expected\n${expected}\n--- screen\n${got}`);
  }
  checkStructure(screen, sent, game.name);
}

// A game with the page's own seed, in the other order than the scripted one
// before it: the player gives up and scores every guess of the computer's
// 0a0b.
async function playNewGame(page, first, label) {
  await page.click('#new-game');
  let screen = await awaitPromptOrEnd(page, 0);
  check(gameText(screen) === firstQuestion && screen.parts.length <= 2,
    `${label}: #new-game did not start afresh: ${JSON.stringify(gameText(screen))}`);
  const sent = [];
  while (!screen.ended) {
    check(screen.focused === 'entry', `${label}: focus not in #entry`);
    check(sent.length < 40, `${label}: the game does not end`);
    const text = gameText(screen);
    const line = text.endsWith(promptEnds[0]) ? first : text.endsWith(promptEnds[1]) ? '0' : '0a0b';
    await typeLine(page, line);
    sent.push(line);
    screen = await awaitPromptOrEnd(page, text.length);
  }
  checkStructure(screen, sent, label);
}

function gzippedSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

// Opens the page for one scripted game and plays it, then a second game
// through #new-game. The first visit also weighs the page and times it.
async function visit(browser, base, game, first) {
  const page = await browser.newPage();
  await page.setViewport({ width: 720, height: 640 });
  const loaded = new Set();
  const problems = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(base) && !url.startsWith('data:')) problems.push(`asked elsewhere: ${url}`);
  });
  page.on('response', (response) => {
    if (response.url().startsWith(base) && response.status() === 200) {
      loaded.add(new URL(response.url()).pathname);
    }
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  try {
    const start = Date.now();
    await page.goto(`${base}?seed=${game.seed}`);
    const screen = await awaitPromptOrEnd(page, 0);
    const firstPrompt = Date.now() - start;
    check(gameText(screen) === firstQuestion,
      `the page opens with ${JSON.stringify(gameText(screen))}, not the first question`);
    if (first) {
      let weight = 0;
      for (const file of loaded) {
        const size = gzippedSize(path.join(pageDir, file === '/' ? 'index.html' : file));
        console.log(`  ${file}: ${size} bytes gzipped`);
        weight += size;
      }
      console.log(`page weight: ${(weight / 1024).toFixed(1)} KiB gzipped (budget 128 KiB)`);
      console.log(`first prompt: ${firstPrompt} ms (budget ${firstPromptBudgetMs} ms)`);
      check(weight <= weightBudget, 'the page weighs more than 128 KiB gzipped');
      check(firstPrompt <= firstPromptBudgetMs, 'the first prompt took more than a second');
    }
    await playScripted(page, game, first ? screenshot : null);
    await playNewGame(page, game.lines[0] === 'y' ? 'n' : 'y', `${game.name}, then #new-game`);
    check(problems.length === 0, `${game.name}: ${problems.join('; ')}`);
  } finally {
    await page.close();
  }
}

async function main() {
  const server = await serve(pageDir);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'abgame-chromium-'));
  // Headless through the flag, so that Chromium runs as these flags say.
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: false, args });
  let failed = false;
  try {
    for (const [index, game] of readGames().entries()) {
      try {
        await visit(browser, base, game, index === 0);
        console.log(`same: ${game.name}, and a second game after it`);
      } catch (error) {
        failed = true;
        console.log(`FAILED: ${error.message}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
