// Plays build-web/abgame.html as visitors would, in headless Chromium and in
// Firefox ESR: scripted games from tests/games, each line typed once the
// prompt it answers shows, must show what the native seeded_game writes for
// the same input and seed. Around them: keys held on the last answer, lines
// typed before the game is ready and before its script has run, the file
// opened from the file system, a game given up through New game, clicked
// twice or held, Chinese typed, phones, servers refusing inline scripts or
// everything and the policy the build writes, a browser without JavaScript
// or WebAssembly, axe-core, the log a screen reader reads and what the live
// region says of a paste, who won, lines sent past the end, the print, the
// sticky row at high zoom, a reload, what a seed is, and 500 games in one
// visit. Prints the page's weight and the time to its first prompt, and fails
// if either is over its budget, or if the page asks for anything but itself.
//
//   node --test play_page.js   (PAGE, SEEDED_GAME, CHROMIUM, FIREFOX, SCREENSHOT override)

'use strict';

const assert = require('assert/strict');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { after, before, describe, test } = require('node:test');
const axe = require('axe-core');
const {
  phrases,
  firstQuestion,
  promptEnds,
  serve,
  launchChromium,
  launchFirefox,
  openTab,
  readScreen,
  gameText,
  endsInPrompt,
  awaitPromptOrEnd,
  typeLine,
} = require('./browser');

const root = path.resolve(__dirname, '../..');
const pageFile = path.resolve(process.env.PAGE || path.join(root, 'build-web/abgame.html'));
const seededGame = process.env.SEEDED_GAME || path.join(root, 'build/seeded_game');
const screenshot = process.env.SCREENSHOT || path.join(path.dirname(pageFile), 'screenshot.png');
const gamesDir = path.join(root, 'tests/games');

// A build not made yet stops the tests here, naming it and the README's line
// that makes it, rather than as a timeout in every case.
for (const [file, makes] of [
  [pageFile, '"The page": scripts/install-deps web && cmake --workflow --preset web'],
  [seededGame, '"Test": scripts/install-deps test && cmake --workflow --preset test'],
]) {
  if (!fs.existsSync(file)) {
    console.error(`play_page.js: no ${file}; README.md's line under ${makes}`);
    process.exit(1);
  }
}

const weightBudget = 10 * 1024;
const firstPromptBudgetMs = 1000;

// The scripted games played on the page: the page's input never ends, so only
// games that end before their input does, and whose lines can be typed.
const games = ['1-computer-first.txt', '2-player-first.txt', '3-give-up.txt'].map((name) => {
  const input = fs.readFileSync(path.join(gamesDir, name), 'latin1');
  return { name, seed: name.split('-')[0], input, lines: input.split('\n').slice(0, -1) };
});

function native(seed, input) {
  return new TextDecoder('big5').decode(execFileSync(seededGame, [seed], { input }));
}

function computersNumber(text) {
  const at = text.indexOf(phrases.answer_heading);
  return at < 0 ? null : text.slice(at + phrases.answer_heading.length, at + phrases.answer_heading.length + 3);
}

// Each typed line holds what was sent and its line break, in order, right
// after a prompt; at the end the entry is disabled.
function checkStructure(screen, sent, label) {
  const typed = screen.parts.filter((part) => part.typed).map((part) => part.text);
  assert.deepEqual(typed, sent.map((line) => line + '\n'), `${label}: the typed lines`);
  let before = '';
  for (const part of screen.parts) {
    if (part.typed) assert.ok(endsInPrompt(before), `${label}: ${JSON.stringify(part.text)} not after a prompt`);
    else before += part.text;
  }
  assert.ok(screen.ended, `${label}: #entry not disabled at the end`);
}

// Once the game is over, Enter again, Space, and Enter held down must leave
// the finished game on the screen, and the end is announced. The focus has
// gone from the entry to the dialogue, not to the page's body.
async function pressOnTheEnd(tab, label) {
  const finished = await readScreen(tab);
  assert.equal(finished.focused, 'screen', `${label}: the focus at the end`);
  await tab.keyboard.press('Enter');
  await tab.keyboard.press(' ');
  await tab.keyboard.down('Enter');
  await tab.keyboard.down('Enter');
  await tab.keyboard.down('Enter');
  await tab.keyboard.up('Enter');
  await tab.waitForFunction(() => document.getElementById('status').textContent !== '');
  const after = await readScreen(tab);
  assert.deepEqual(after.parts, finished.parts, `${label}: keys on the last answer changed the screen`);
  assert.ok(after.ended, `${label}: a new game started`);
  assert.notEqual(after.focused, 'new-game', `${label}: New game has the focus at the end`);
  // New game is one Tab away, for a new game on purpose.
  await tab.keyboard.press('Tab');
  assert.equal((await readScreen(tab)).focused, 'new-game', `${label}: Tab at the end`);
}

// Types each scripted line once its prompt shows; the game must end by the
// last one, showing what seeded_game shows. A screenshot, if asked for, shows
// the whole page a few turns in.
async function playScripted(tab, game, screenshotFile) {
  const sent = [];
  let screen = await awaitPromptOrEnd(tab, 0);
  for (const line of game.lines) {
    if (screen.ended) break;
    assert.equal(screen.focused, 'entry', `${game.name}: focus not in #entry`);
    const shown = gameText(screen).length;
    await typeLine(tab, line);
    sent.push(line);
    screen = await awaitPromptOrEnd(tab, shown);
    if (screenshotFile && sent.length === 5) {
      await tab.screenshot({ path: screenshotFile, fullPage: true });
      console.log(`screenshot: ${screenshotFile}`);
    }
  }
  assert.ok(screen.ended, `${game.name}: the game waits for more than the script`);
  assert.equal(gameText(screen), native(game.seed, game.input), `${game.name}: the screen against seeded_game`);
  checkStructure(screen, sent, game.name);
  await pressOnTheEnd(tab, game.name);
}

// A game with the page's own seed, in the other order than the scripted one
// before it: the player gives up and scores every guess of the computer's
// 0a0b.
async function playNewGame(tab, first, label) {
  await tab.click('#new-game');
  let screen = await awaitPromptOrEnd(tab, 0);
  assert.equal(gameText(screen), firstQuestion, `${label}: New game did not start afresh`);
  const sent = [];
  while (!screen.ended) {
    assert.equal(screen.focused, 'entry', `${label}: focus not in #entry`);
    assert.ok(sent.length < 40, `${label}: the game does not end`);
    const text = gameText(screen);
    const line = text.endsWith(promptEnds[0]) ? first : text.endsWith(promptEnds[1]) ? '0' : '0a0b';
    await typeLine(tab, line);
    sent.push(line);
    screen = await awaitPromptOrEnd(tab, text.length);
  }
  checkStructure(screen, sent, label);
}

// What a screen reader gets of the log: its name and its text, which holds
// the game's lines and the player's, in order; and the entry's description,
// which says what is asked.
async function checkLog(tab, label, asked) {
  const tree = await tab.accessibility.snapshot({ interestingOnly: false });
  const find = (node) => node.role === 'log' ? node : (node.children || []).map(find).find(Boolean);
  const text = (node) => node.role === 'StaticText' ? node.name : (node.children || []).map(text).join('');
  const log = find(tree);
  assert.equal(log && log.name, '對局 Game', `${label}: the log's name`);
  const screen = await readScreen(tab);
  assert.equal(text(log), screen.parts.map((part) => part.text).join(''), `${label}: the log's text`);
  assert.ok(screen.parts.some((part) => part.typed), `${label}: no typed line in the log`);
  const description = await tab.evaluate(() =>
    document.getElementById(document.getElementById('entry').getAttribute('aria-describedby')).textContent);
  assert.match(description, asked, `${label}: the entry's description`);
}

async function checkAxe(tab, label) {
  const { violations } = await tab.evaluate(() => window.axe.run());
  const found = violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  assert.deepEqual(found, [], `${label}: axe-core`);
}

// The page's weight as gzip -9 packs it, as servers' zlib does: node's own
// zlib, another implementation, packs it some 3 % larger.
function weigh() {
  return execFileSync('gzip', ['-9', '-c', pageFile]).length;
}

// Opens the page with the seed given, takes the steps, and fails if the page
// went wrong or asked for anything but itself.
async function visitIn(browser, page, seed, steps, options = {}) {
  const tab = await openTab(browser, page, options.viewport);
  try {
    if (options.beforeLoad) await options.beforeLoad(tab);
    await tab.goto(seed === null ? page : `${page}?seed=${encodeURIComponent(seed)}`);
    await steps(tab);
    assert.deepEqual(tab.problems, []);
  } finally {
    await tab.close();
  }
}

// Types a line once the game waits, and waits for what it shows next.
async function step(tab, line) {
  const shown = gameText(await awaitPromptOrEnd(tab, 0)).length;
  await typeLine(tab, line);
  return awaitPromptOrEnd(tab, shown);
}

// Puts text in the entry at once, as a paste does.
function paste(tab, text) {
  return tab.evaluate((text) => {
    const entry = document.getElementById('entry');
    entry.value += text;
    entry.dispatchEvent(new Event('input'));
  }, text);
}

// The Content-Security-Policy the build writes beside the page, with the
// hashes of its scripts and styles.
const builtPolicy = fs.readFileSync(pageFile.replace(/\.html$/, '.csp'), 'utf8').trim();

// Every new game's seed, made known to the test.
const randomSeed = 1234567;
const knownRandom = (tab) => tab.evaluateOnNewDocument((value) => {
  crypto.getRandomValues = (array) => array.fill(value);
}, randomSeed);

// The cases about what a browser does, run in Chromium and in Firefox.
const browserCases = {
  // A server that stalls before the page's script: Enter in the entry
  // neither reloads the page nor loses a line, and once the script runs the
  // game plays every line typed.
  async 'Enter before the script has run keeps each line'(browser) {
    const game = games[0];
    const stalled = await serve(path.dirname(pageFile), { stallBefore: '<script>' });
    const page = `http://127.0.0.1:${stalled.address().port}/${path.basename(pageFile)}?seed=${game.seed}`;
    const tab = await openTab(browser, page);
    try {
      const loaded = tab.goto(page);
      await tab.waitForSelector('#entry');
      await tab.focus('#entry');
      for (const line of game.lines) await typeLine(tab, line);
      const waiting = await tab.evaluate(() => ({ at: location.href, typed: document.getElementById('entry').value }));
      assert.deepEqual(waiting, { at: page, typed: game.input }, 'before the script');
      stalled.release();
      await loaded;
      await tab.waitForFunction(() => document.getElementById('entry').disabled, { timeout: 5000 });
      const screen = await readScreen(tab);
      assert.equal(gameText(screen), native(game.seed, game.input));
      checkStructure(screen, game.lines, 'typed before the script');
      assert.equal(await tab.evaluate(() => location.href), page, 'the page was left');
      assert.deepEqual(tab.problems, []);
    } finally {
      await tab.close();
      stalled.closeAllConnections();
      stalled.close();
    }
  },

  // A server whose policy refuses inline scripts and styles: the page says
  // it cannot start, shows no control that would do nothing, and Enter goes
  // nowhere.
  async 'a server refusing inline scripts: the page says the game cannot start'(browser) {
    for (const policy of ["default-src 'self'", "default-src 'none'"]) {
      const strict = await serve(path.dirname(pageFile), { headers: { 'Content-Security-Policy': policy } });
      const page = `http://127.0.0.1:${strict.address().port}/${path.basename(pageFile)}`;
      const tab = await openTab(browser, page);
      try {
        await tab.goto(page);
        const shown = await tab.evaluate(() => ({
          text: document.querySelector('main').innerText,
          controls: ['entry', 'new-game'].filter((id) => document.getElementById(id).getClientRects().length > 0),
        }));
        assert.match(shown.text, /無法啟動[^]*could not start/, `${policy}: the message, in both languages`);
        assert.deepEqual(shown.controls, [], `${policy}: the controls shown`);
        await typeLine(tab, 'y');
        assert.equal(await tab.evaluate(() => location.href), page, `${policy}: Enter on the refused page`);
        // Some browsers report what the policy refused as page errors.
        assert.deepEqual(tab.problems.filter((problem) => !/Content-Security-Policy/.test(problem)), []);
      } finally {
        await tab.close();
        strict.close();
      }
    }
    // The policy the build writes beside the page lets it play.
    const fair = await serve(path.dirname(pageFile), { headers: { 'Content-Security-Policy': builtPolicy } });
    try {
      const page = `http://127.0.0.1:${fair.address().port}/${path.basename(pageFile)}`;
      await visitIn(browser, page, '1', async (tab) => {
        assert.equal(gameText(await step(tab, 'n')).slice(firstQuestion.length), phrases.prompt);
      });
    } finally {
      fair.close();
    }
  },


  // A double click, then a held Enter, on New game mid-game: each starts one
  // game, sends nothing to it, and the status tells the number of the game
  // left.
  async 'one New game per double click or held Enter'(browser) {
    const number = (seed) => computersNumber(native(String(seed), 'n\n0\n'));
    await visitIn(browser, served, '42', async (tab) => {
      await step(tab, 'n');
      await tab.click('#new-game', { count: 2 });
      let screen = await awaitPromptOrEnd(tab, 0);
      assert.equal(gameText(screen), firstQuestion, 'after a double click');
      assert.match(screen.status, new RegExp(`電腦的數是 ${number(42)}[^]*was ${number(42)}`), 'the number of the game left');
      await step(tab, 'y');
      await tab.keyboard.press('Tab');
      assert.equal((await readScreen(tab)).focused, 'new-game');
      for (let press = 0; press < 5; press++) await tab.keyboard.down('Enter');
      await tab.keyboard.up('Enter');
      screen = await readScreen(tab);
      assert.equal(gameText(screen), firstQuestion, 'after a held Enter');
      assert.ok(!screen.parts.some((part) => part.typed), 'a held Enter answered the new game');
      assert.match(screen.status, new RegExp(`電腦的數是 ${number(randomSeed)}`), 'the number of the game left');
      assert.equal(screen.focused, 'entry');
    }, { beforeLoad: knownRandom });
  },

  // A paste of several lines: the live region says everything the game wrote
  // for them, not only what came after the last; its English is marked.
  async 'a paste is announced whole'(browser) {
    await visitIn(browser, served, '42', async (tab) => {
      await awaitPromptOrEnd(tab, 0);
      // The first question's English is voiced as English.
      const english = await tab.evaluate(() =>
        [...document.querySelectorAll('#said [lang="en"]')].map((span) => span.textContent));
      assert.deepEqual(english, firstQuestion.match(/\(y.*\)/g), 'the English in the live region');
      const before = gameText(await step(tab, 'n')).length;
      await paste(tab, '123\n0a0b\n456\n');
      const shown = gameText(await awaitPromptOrEnd(tab, before));
      const said = await tab.evaluate(() => document.getElementById('said').textContent);
      assert.equal(said, shown.slice(before));
    });
  },

  // Chinese typed goes to the game as a Big5 terminal sends it, and what Big5
  // lacks as ?.
  async 'a line with Chinese plays as its Big5 bytes'(browser) {
    await visitIn(browser, served, '1', async (tab) => {
      await step(tab, 'y');
      await step(tab, '#一😀é');
      const screen = await step(tab, '0');
      const input = Buffer.from([...Buffer.from('y\n#'), 0xa4, 0x40, ...Buffer.from('??\n0\n')]);
      const console = native('1', input);
      const shown = gameText(screen);
      assert.ok(endsInPrompt(shown) && console.startsWith(shown),
        `the page's game against seeded_game's: ${JSON.stringify(shown.slice(-80))}`);
      assert.deepEqual(screen.parts.filter((part) => part.typed).map((part) => part.text), ['y\n', '#一😀é\n', '0\n']);
    });
  },
};

let server;
let served;
const fileUrl = pathToFileURL(pageFile).href;

before(async () => {
  server = await serve(path.dirname(pageFile));
  served = `http://127.0.0.1:${server.address().port}/${path.basename(pageFile)}`;
});
after(() => server.close());

for (const [name, launch] of [['Chromium', launchChromium], ['Firefox', launchFirefox]]) {
  describe(`${name}, as browsers do`, () => {
    let browser;
    before(async () => {
      browser = await launch();
    });
    after(() => browser.close());
    for (const [label, run] of Object.entries(browserCases)) test(label, () => run(browser));
  });
}

describe('Chromium', () => {
  let browser;
  before(async () => {
    browser = await launchChromium();
  });
  after(() => browser.close());

  const visit = (...args) => visitIn(browser, ...args);

  test('the page is one file, light, quick to its first prompt', async () => {
    await visit(served, null, async (tab) => {
      const loaded = [];
      tab.on('response', (response) => {
        if (!response.url().startsWith('data:')) loaded.push(response.url());
      });
      const start = Date.now();
      await tab.reload();
      const screen = await awaitPromptOrEnd(tab, 0);
      const firstPrompt = Date.now() - start;
      assert.equal(gameText(screen), firstQuestion);
      assert.deepEqual(loaded, [served], 'what the page loads');
      const weight = weigh();
      console.log(`page weight: ${(weight / 1024).toFixed(1)} KiB gzipped (budget ${weightBudget / 1024} KiB)`);
      console.log(`first prompt: ${firstPrompt} ms (budget ${firstPromptBudgetMs} ms)`);
      assert.ok(weight <= weightBudget, `the page weighs more than ${weightBudget / 1024} KiB gzipped`);
      assert.ok(firstPrompt <= firstPromptBudgetMs, 'the first prompt took more than a second');
    });
  });

  for (const [index, game] of games.entries()) {
    test(`${game.name} as seeded_game plays it, then a game through New game`, async () => {
      await visit(served, game.seed, async (tab) => {
        await playScripted(tab, game, index === 0 ? screenshot : null);
        await playNewGame(tab, game.lines[0] === 'y' ? 'n' : 'y', `${game.name}, then New game`);
      });
    });
  }

  test('opened from the file system', async () => {
    await visit(fileUrl, games[1].seed, (tab) => playScripted(tab, games[1]));
  });

  test('lines typed before the game is ready wait for it, in order', async () => {
    const game = games[0];
    // The WebAssembly arrives only once the test lets it, as on a slow link.
    const beforeLoad = (tab) => tab.evaluateOnNewDocument(() => {
      const instantiate = WebAssembly.instantiate;
      const arrived = new Promise((resolve) => { window.releaseGame = resolve; });
      WebAssembly.instantiate = (...args) => arrived.then(() => instantiate(...args));
    });
    await visit(served, game.seed, async (tab) => {
      await tab.waitForSelector('#entry');
      for (const line of game.lines) await typeLine(tab, line);
      const waiting = await tab.evaluate(() => ({
        screen: document.getElementById('screen').textContent,
        ahead: document.getElementById('ahead').textContent,
      }));
      // The first question shows before the game has run: it is the same for
      // every game.
      assert.deepEqual(waiting, { screen: firstQuestion, ahead: game.input }, 'before the game is ready');
      // The waiting lines read as well as any text, in either theme.
      await tab.evaluate(axe.source);
      for (const value of ['light', 'dark']) {
        await tab.emulateMediaFeatures([{ name: 'prefers-color-scheme', value }]);
        const { violations } = await tab.evaluate(() => window.axe.run('#ahead', { runOnly: ['color-contrast'] }));
        assert.deepEqual(violations.map((v) => v.id), [], `the waiting lines against the ${value} background`);
      }
      await tab.emulateMediaFeatures([]);
      // A quiet line says the game is on its way, and goes once it is there.
      await tab.waitForFunction(() => getComputedStyle(document.getElementById('loading')).visibility === 'visible');
      await tab.evaluate(() => window.releaseGame());
      await tab.waitForFunction(() => document.getElementById('entry').disabled, { timeout: 5000 });
      const screen = await readScreen(tab);
      assert.equal(gameText(screen), native(game.seed, game.input));
      checkStructure(screen, game.lines, 'typed ahead');
      assert.equal(await tab.$('#loading'), null, 'the loading line stays');
    }, { beforeLoad });
  });

  // Without JavaScript, and with WebAssembly missing or refusing the game, a
  // message in both languages stands where the game would.
  const broken = [
    ['no JavaScript', (tab) => tab.setJavaScriptEnabled(false), 'JavaScript'],
    ['no WebAssembly', (tab) => tab.evaluateOnNewDocument(() => delete window.WebAssembly), 'WebAssembly'],
    ['WebAssembly refused', (tab) => tab.evaluateOnNewDocument(() => {
      WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('refused'));
    }), 'WebAssembly'],
  ];
  for (const [label, breakIt, named] of broken) {
    test(`${label}: the page says the game cannot start`, async () => {
      const tab = await openTab(browser, served);
      try {
        await breakIt(tab);
        await tab.goto(served);
        await tab.waitForFunction(() => getComputedStyle(document.getElementById('play')).display === 'none');
        const shown = await tab.evaluate(() => document.querySelector('main').innerText);
        assert.match(shown, new RegExp(`${named}[^]*\\n?[^]*${named}`), 'the message, in both languages');
        assert.match(shown, /[\u4e00-\u9fff]/);
      } finally {
        await tab.close();
      }
    });
  }

  test('New game gives a game up at any point, by keyboard, mouse and touch', async () => {
    const viewport = { width: 720, height: 640, hasTouch: true };
    await visit(served, '3', async (tab) => {
      const givenUp = async (press) => {
        await press();
        const screen = await awaitPromptOrEnd(tab, 0);
        assert.equal(gameText(screen), firstQuestion, 'New game starts afresh');
        assert.equal(screen.focused, 'entry');
        assert.ok(!screen.ended);
        return screen.status;
      };
      const step = async (line) => {
        const shown = gameText(await readScreen(tab)).length;
        await typeLine(tab, line);
        await awaitPromptOrEnd(tab, shown);
      };
      await awaitPromptOrEnd(tab, 0);
      await step('n');
      // Tab from the entry reaches New game; the page tells the number.
      let said = await givenUp(async () => {
        await tab.keyboard.press('Tab');
        assert.equal(await tab.evaluate(() => document.activeElement.id), 'new-game');
        await tab.keyboard.press('Enter');
      });
      assert.ok(said.includes(computersNumber(native('3', 'n\n0\n'))), `given up with the number: ${said}`);
      await step('y');
      said = await givenUp(() => tab.click('#new-game'));
      assert.match(said, /電腦的數是 [1-9]{3}/);
      await step('n');
      await step('0');
      said = await givenUp(() => tab.tap('#new-game'));
      assert.match(said, /已放棄上一局/);
    }, { viewport });
  });

  test("a phone's first view holds the title, the question and the entry", async () => {
    const viewport = { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    await visit(served, '1', async (tab) => {
      await awaitPromptOrEnd(tab, 0);
      const view = () => tab.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        return {
          scrollX: scrollX,
          wide: document.documentElement.scrollWidth > innerWidth,
          title: document.querySelector('h1').getBoundingClientRect().top,
          screen: box('screen').top,
          entry: box('entry').bottom,
          height: innerHeight,
        };
      });
      const first = await view();
      assert.ok(first.title >= 0 && first.screen >= 0, `the title and the screen in view: ${JSON.stringify(first)}`);
      assert.ok(first.entry <= first.height + 1, `the entry in view: ${JSON.stringify(first)}`);
      assert.ok(!first.wide && first.scrollX === 0, 'no sideways scrolling');
      // As play goes on, the newest line and the entry stay in view.
      let shown = 0;
      for (const line of games[0].lines.slice(0, 8)) {
        await typeLine(tab, line);
        shown = gameText(await awaitPromptOrEnd(tab, shown)).length;
      }
      const later = await view();
      assert.ok(later.entry <= later.height + 1 && later.entry > 0, `the entry in view later: ${JSON.stringify(later)}`);
      assert.ok(!later.wide && later.scrollX === 0, 'no sideways scrolling later');
    }, { viewport });
  });

  test('axe-core finds nothing at the start, mid-game and at the end; the log reads the whole dialogue', async () => {
    const game = games[2];
    await visit(served, game.seed, async (tab) => {
      await tab.evaluate(axe.source);
      let screen = await awaitPromptOrEnd(tab, 0);
      await checkAxe(tab, 'start');
      for (const [index, line] of game.lines.entries()) {
        if (screen.ended) break;
        await typeLine(tab, line);
        screen = await awaitPromptOrEnd(tab, gameText(screen).length);
        if (index === 2) {
          await checkAxe(tab, 'mid-game');
          // After n, 0 and a score, the computer's next guess waits for its
          // score.
          await checkLog(tab, 'mid-game', /電腦猜 [1-9]{3}[^]*The computer guesses [1-9]{3}/);
        }
      }
      assert.ok(screen.ended);
      await tab.waitForFunction(() => document.getElementById('status').textContent !== '');
      await checkAxe(tab, 'end');
    });
  });

  // The status at the end tells who found whose number, in how many guesses,
  // as the game counts them.
  const number = (seed) => computersNumber(native(seed, 'n\n0\n'));
  const ends = [
    ['the player finds it at once', (seed) => ['n', number(seed), ...Array(10).fill('0a0b')],
      (seed) => new RegExp(`你猜了 1 次，猜中電腦的數 ${number(seed)}。電腦沒有猜中你的數。 ` +
        `You found the computer's number, ${number(seed)}, in 1 guess\\. The computer did not find yours\\.$`)],
    ['the computer finds it first', () => ['y', '0a0b', '111', '3a0b', ...Array(9).fill('111')],
      (seed) => new RegExp(`你沒有猜中電腦的數 ${number(seed)}。電腦猜了 2 次，猜中你的數。 ` +
        `You did not find the computer's number, ${number(seed)}\\. The computer found yours in 2 guesses\\.$`)],
    ['the player gives up', () => ['n', '0', ...Array(10).fill('0a0b')],
      (seed) => new RegExp(`你放棄了，電腦的數是 ${number(seed)}。電腦沒有猜中你的數。誰也沒有猜中。 ` +
        `You gave up; the computer's number was ${number(seed)}\\. The computer did not find yours\\. Nobody found a number\\.$`)],
  ];
  for (const [label, lines, said] of ends) {
    test(`the end's status when ${label}`, async () => {
      const seed = '42';
      await visit(served, seed, async (tab) => {
        for (const line of lines(seed)) await step(tab, line);
        assert.ok((await readScreen(tab)).ended, 'the game goes on');
        await tab.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.match((await readScreen(tab)).status, said(seed));
      });
    });
  }

  // Lines sent past the end of a game were never read, and go with it.
  test('lines the game never read are gone at its end', async () => {
    await visit(served, '42', async (tab) => {
      await awaitPromptOrEnd(tab, 0);
      await paste(tab, 'n\n867\n3a0b\nleft over\n');
      await tab.waitForFunction(() => document.getElementById('entry').disabled, { timeout: 5000 });
      const shown = await tab.evaluate(() => document.body.innerText);
      assert.ok(!shown.includes('left over'), `a line never read shows: ${shown.slice(-200)}`);
    });
  });

  // Printed, the page is the dialogue and who won, without the rules, a
  // control or the dialogue's focus ring.
  test('the print holds the dialogue and who won, nothing else', async () => {
    await visit(served, '42', async (tab) => {
      for (const line of ['n', '0', ...Array(10).fill('0a0b')]) await step(tab, line);
      await tab.waitForFunction(() => document.getElementById('status').textContent !== '');
      await tab.emulateMediaType('print');
      const printed = await tab.evaluate(() => {
        const shown = (id) => document.getElementById(id).getClientRects().length > 0;
        return {
          shown: ['rules', 'entry', 'new-game', 'screen', 'status'].filter(shown),
          ring: getComputedStyle(document.activeElement).outlineStyle,
          focused: document.activeElement.id,
        };
      });
      assert.deepEqual(printed, { shown: ['screen', 'status'], ring: 'none', focused: 'screen' });
    });
  });

  // At high zoom or on a small phone, the sticky entry row stays one row high
  // at the end of a game given up, with who won told above it; the notice of
  // a game left goes with the next game's first line.
  test('the sticky row stays small; the notice of a game left goes with the next line', async () => {
    for (const [width, height, share] of [[320, 256, 0.4], [360, 640, 0.25]]) {
      await visit(served, '42', async (tab) => {
        for (const line of ['n', '0', ...Array(10).fill('0a0b')]) await step(tab, line);
        await tab.waitForFunction(() => document.getElementById('status').textContent !== '');
        const bar = await tab.evaluate(() => document.getElementById('bar').getBoundingClientRect().height);
        assert.ok(bar <= share * height, `${width}×${height}: the sticky row is ${bar} px high`);
        await tab.click('#new-game');
        await step(tab, 'n');
        await tab.click('#new-game');
        assert.match((await readScreen(tab)).status, /已放棄上一局/);
        await step(tab, 'y');
        assert.equal((await readScreen(tab)).status, '', 'the notice after the next line');
      }, { viewport: { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 } });
    }
  });

  // The game is a function of its seed and its lines: a reload comes back to
  // it where it was; New game starts afresh, and a reload keeps that.
  test('a reload keeps the game', async () => {
    await visit(served, '42', async (tab) => {
      await step(tab, 'n');
      const before = await step(tab, '123');
      await tab.reload();
      await awaitPromptOrEnd(tab, 0);
      assert.deepEqual((await readScreen(tab)).parts, before.parts, 'the screen after a reload');
      const on = await step(tab, '0a0b');
      assert.equal(gameText(on), native('42', 'n\n123\n0a0b\n').slice(0, gameText(on).length));
      await tab.click('#new-game');
      await tab.reload();
      const fresh = await awaitPromptOrEnd(tab, 0);
      assert.equal(fresh.parts.map((part) => part.text).join(''), firstQuestion, 'New game, then a reload');
    });
  });

  // On a phone, upright or sideways, New game and the status stay in view as
  // play goes on, and at the end.
  const phones = [[360, 640], [320, 568], [640, 360]];
  for (const [width, height] of phones) {
    test(`New game in view at ${width}×${height}, mid-game and at the end`, async () => {
      const viewport = { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
      const game = games[2];
      await visit(served, game.seed, async (tab) => {
        const inView = async (when) => {
          const boxes = await tab.evaluate(() => ['new-game', 'entry', 'status'].map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return { id, top: box.top, bottom: box.bottom };
          }));
          for (const box of boxes) {
            assert.ok(box.top >= 0 && box.bottom <= height + 1, `${when}: #${box.id} out of view: ${JSON.stringify(box)}`);
          }
        };
        for (const [index, line] of game.lines.entries()) {
          await step(tab, line);
          if (index === 4) await inView('mid-game');
        }
        assert.ok((await readScreen(tab)).ended);
        await tab.waitForFunction(() => document.getElementById('status').textContent !== '');
        await inView('at the end');
      }, { viewport });
    });
  }

  // ?seed= takes what seeded_game takes, read the same way; anything else is
  // a random seed, here made known to the test.
  test('a seed is a seed on the page and in seeded_game', async () => {
    const cases = [
      ['0', true], ['42', true], ['007', true], ['4294967295', true],
      ['4294967296', false], ['9007199254740993', false], ['-1', false], ['+5', false],
      ['1e3', false], ['0x10', false], [' 5', false], ['5 ', false], ['', false],
    ];
    for (const [seed, valid] of cases) {
      const run = spawnSync(seededGame, [seed], { input: 'n\n0\n' });
      assert.equal(run.status === 0, valid, `seeded_game ${JSON.stringify(seed)}: exit status ${run.status}`);
      const expected = computersNumber(native(valid ? seed : String(randomSeed), 'n\n0\n'));
      await visit(served, seed, async (tab) => {
        let screen = await awaitPromptOrEnd(tab, 0);
        await typeLine(tab, 'n');
        screen = await awaitPromptOrEnd(tab, gameText(screen).length);
        await typeLine(tab, '0');
        screen = await awaitPromptOrEnd(tab, gameText(screen).length);
        assert.equal(computersNumber(gameText(screen)), expected, `?seed=${JSON.stringify(seed)}`);
      }, { beforeLoad: knownRandom });
    }
  });

  // Games that end and games given up half-way, in one visit: the page's
  // memory and its document stay as they were after the first few.
  test('500 games in one visit keep memory flat', async () => {
    await visit(served, null, async (tab) => {
      const session = await tab.createCDPSession();
      const play = (count) => tab.evaluate(async (count, promptEnds, firstQuestion) => {
        const entry = document.getElementById('entry');
        const newGame = document.getElementById('new-game');
        const screen = document.getElementById('screen');
        // Waits for the game to end or ask, after more than shown characters;
        // with no count, for a new game's first question.
        const settled = (shown) => new Promise((resolve) => {
          const check = () => {
            const text = screen.textContent;
            const asked = shown === undefined ? text === firstQuestion
              : entry.disabled || (text.length > shown && promptEnds.some((end) => text.endsWith(end)));
            if (asked) {
              observer.disconnect();
              resolve(screen.textContent.length);
            }
          };
          const observer = new MutationObserver(check);
          observer.observe(screen, { childList: true, subtree: true, characterData: true });
          observer.observe(entry, { attributes: true });
          check();
        });
        const send = async (line) => {
          const shown = screen.textContent.length;
          entry.value = line + '\n';
          entry.dispatchEvent(new Event('input'));
          await settled(shown);
        };
        for (let game = 0; game < count; game++) {
          await settled();
          if (game % 2) {
            for (const line of ['y', '3a0b', '0']) await send(line);
            if (!entry.disabled) throw new Error('a game found at once did not end');
          } else {
            await send('n');
          }
          newGame.click();
        }
        await settled();
      }, count, promptEnds, firstQuestion);
      const measure = async () => {
        await session.send('HeapProfiler.collectGarbage');
        const { JSHeapUsedSize, Nodes, JSEventListeners } = await tab.metrics();
        return { heap: JSHeapUsedSize, nodes: Nodes, listeners: JSEventListeners };
      };
      await awaitPromptOrEnd(tab, 0);
      await play(20);
      const early = await measure();
      await play(480);
      const late = await measure();
      console.log(`after 20 games: ${JSON.stringify(early)}; after 500: ${JSON.stringify(late)}`);
      assert.ok(late.heap - early.heap < 256 * 1024, 'the heap grows');
      assert.ok(late.nodes - early.nodes < 50, 'the document grows');
      assert.ok(late.listeners <= early.listeners, 'listeners pile up');
    });
  });
});

describe('Firefox', () => {
  let browser;
  before(async () => {
    browser = await launchFirefox();
  });
  after(() => browser.close());

  for (const [label, page, game] of [['served', () => served, games[0]], ['from the file system', () => fileUrl, games[2]]]) {
    test(`${game.name}, ${label}`, async () => {
      const tab = await openTab(browser, page());
      try {
        await tab.goto(`${page()}?seed=${game.seed}`);
        await playScripted(tab, game);
        assert.deepEqual(tab.problems, []);
      } finally {
        await tab.close();
      }
    });
  }
});
