// Plays build-web/abgame.html in Chromium and Firefox ESR as a blind player
// does: by keys, with Orca, reading only what Orca speaks. The test keeps a
// number of its own and scores the computer's spoken guesses against it, and
// takes its own guesses from the spoken results. A paste of two lines must be
// heard whole, every piece of the game once and in order; at the end Orca
// must be on the dialogue, not on the disabled entry; New game must speak the
// opening question, and nothing twice. The accessibility tree must mark the
// English in the live region and in the entry's name and description.
//
//   node --test hear_page.js   (PAGE, CHROMIUM, FIREFOX override)

'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { after, before, describe, test } = require('node:test');
const { firefoxQuietPrefs, serve } = require('./browser');
const { startScreenReader } = require('./screen_reader');

const root = path.resolve(__dirname, '../..');
const pageFile = path.resolve(process.env.PAGE || path.join(root, 'build-web/abgame.html'));
if (!fs.existsSync(pageFile)) {
  console.error(`hear_page.js: no ${pageFile}; README.md's line under "The page": ` +
    'scripts/install-deps web && cmake --workflow --preset web');
  process.exit(1);
}

// What Orca says of the game, its full-width punctuation as speech-dispatcher
// passes it or as ASCII.
const heardAs = {
  question: /先答\? \(y \(yes\) or n \(no\)\)/g,
  prompt: /猜不到的,請猜一不重覆且不含0之三位數/g,
  result: /答案次數= (\d+)[，,](?:結果=(\d)a(\d)b|您猜對了)/g,
  computer: /次序= (\d+)\s+猜答案為 (\d{3})/g,
  outcome: /(?:你猜了 \d+ 次|你放棄了|你沒有猜中)[^。]*。/g,
};

const numbers = [];
for (let a = 1; a <= 9; a++) {
  for (let b = 1; b <= 9; b++) {
    for (let c = 1; c <= 9; c++) if (a !== b && b !== c && a !== c) numbers.push(`${a}${b}${c}`);
  }
}

function score(guess, number) {
  let a = 0;
  let b = 0;
  for (let i = 0; i < 3; i++) {
    if (guess[i] === number[i]) a++;
    else if (number.includes(guess[i])) b++;
  }
  return [a, b];
}

// The test's own number, which the computer must find.
const mine = '685';

function launch(stack, browser, url) {
  if (browser === 'Chromium') {
    const args = ['--force-renderer-accessibility', `--user-data-dir=${stack.dir}/chromium`, '--no-first-run',
      '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--window-position=0,0', '--window-size=1024,900', url];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    return stack.run(process.env.CHROMIUM || 'chromium', args);
  }
  const profile = `${stack.dir}/firefox`;
  fs.mkdirSync(profile);
  const prefs = {
    'browser.shell.checkDefaultBrowser': false,
    'browser.aboutwelcome.enabled': false,
    'browser.startup.homepage_override.mstone': 'ignore',
    'datareporting.policy.dataSubmissionEnabled': false,
    'toolkit.telemetry.reportingpolicy.firstRun': false,
    ...firefoxQuietPrefs,
  };
  fs.writeFileSync(`${profile}/user.js`,
    Object.entries(prefs).map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
  return stack.run(process.env.FIREFOX || 'firefox-esr', ['--no-remote', '--new-instance', '--profile', profile, url]);
}

// A listener to what Orca says from some point on, with the key echo of
// what the test typed left out.
function listener(stack) {
  const typed = new Set();
  let from = stack.speech.heard.length;
  let sent = from;
  const heard = (since) => stack.speech.heard.slice(since).filter((utterance) => !typed.has(utterance.trim()));
  const said = () => heard(from);
  return {
    said,
    // What was said since the last line was sent.
    saidSinceSent: () => heard(sent),
    // Everything said from here on is heard anew.
    mark() {
      from = stack.speech.heard.length;
    },
    type(line) {
      sent = stack.speech.heard.length;
      typed.add(line);
      for (const char of line) typed.add(char);
      stack.keys('type', '--delay', '30', line);
      stack.keys('key', 'Return');
    },
    paste(lines) {
      sent = stack.speech.heard.length;
      for (const line of lines) typed.add(line);
      typed.add(lines.join(' '));
      return stack.paste(lines.map((line) => line + '\n').join(''));
    },
    // The matches of pattern in what was said since the mark, once there are
    // count of them.
    hear(pattern, what, count = 1, timeoutMs = 10000) {
      return stack.speech.until(() => {
        const found = [...said().join('\n').matchAll(pattern)];
        return found.length >= count ? found : null;
      }, what, timeoutMs);
    },
  };
}

// Plays a whole game from its opening question, the first two lines pasted
// at once; resolves with everything said in it.
async function playGame(ear) {
  let candidates = numbers;
  let guess = candidates[0];
  let guesses = 1;
  let playerDone = false;
  let computerDone = false;
  let turns = 0;
  await ear.paste(['n', guess]);
  // The paste's every piece: the prompt that the n answers, the result of the
  // guess, the computer's first guess.
  const game = [];
  const hearNext = async (kind, what) => {
    const found = await ear.hear(heardAs[kind], what, game.filter((piece) => piece.kind === kind).length + 1);
    const match = found[found.length - 1];
    game.push({ kind, match });
    return match;
  };
  await hearNext('prompt', 'the prompt for the first guess');
  for (let round = 1; round <= 10; round++) {
    if (!playerDone) {
      const result = await hearNext('result', `the result of ${guess}`);
      assert.equal(Number(result[1]), guesses, `the result of guess ${guesses}`);
      if (result[2] === undefined) {
        playerDone = true;
      } else {
        const heard = [Number(result[2]), Number(result[3])];
        candidates = candidates.filter((number) => score(guess, number).join() === heard.join());
        assert.ok(candidates.length > 0, 'the spoken results fit no number');
      }
    }
    if (!computerDone) {
      const computer = await hearNext('computer', 'the computer\'s guess');
      turns++;
      assert.equal(Number(computer[1]), 2 * turns, 'the computer\'s turns in order');
      const [a, b] = score(computer[2], mine);
      computerDone = a === 3;
      ear.type(`${a}a${b}b`);
    }
    if (round === 10 || (playerDone && computerDone)) break;
    if (!playerDone) {
      await hearNext('prompt', `the prompt for guess ${guesses + 1}`);
      guess = candidates[0];
      guesses++;
      ear.type(guess);
    }
  }
  return game;
}

function saidOnce(utterances, when) {
  assert.equal(new Set(utterances).size, utterances.length, `said twice ${when}:\n  ${utterances.join('\n  ')}`);
}

describe('heard with Orca', () => {
  let server;
  let url;
  let stack;
  before(async () => {
    server = await serve(path.dirname(pageFile));
    url = `http://127.0.0.1:${server.address().port}/${path.basename(pageFile)}?seed=42`;
    stack = await startScreenReader();
  }, { timeout: 40000 });
  after(() => {
    if (stack) stack.stop();
    server.close();
  });

  for (const browser of ['Chromium', 'Firefox']) {
    test(`${browser}: a whole game by keys, a paste, the end and New game`, { timeout: 90000 }, async () => {
      const ear = listener(stack);
      const program = launch(stack, browser, url);
      try {
        await ear.hear(heardAs.question, 'the opening question at load', 1, 30000);
        // New game before a line is sent gives the first game up.
        stack.keys('key', 'Tab');
        await ear.hear(/再玩一局 New game/g, 'New game, a Tab away from the entry');
        ear.mark();
        stack.keys('key', 'Return');
        await ear.hear(/已放棄上一局/g, 'the first game given up');
        await ear.hear(heardAs.question, 'the opening question after New game at once');
        saidOnce(ear.said(), 'after New game at once');
        ear.mark();
        const game = await playGame(ear);

        // The end: who won, told after the last line; Orca on the dialogue,
        // whence New game is a Tab away.
        const [outcome] = await ear.hear(heardAs.outcome, 'who won');
        stack.keys('key', 'Tab');
        await ear.hear(/再玩一局 New game/g, 'New game, a Tab away');
        const said = ear.said().join('\n');
        for (const kind of ['prompt', 'result', 'computer', 'outcome']) {
          const heard = [...said.matchAll(heardAs[kind])].map((match) => match[0]);
          const played = kind === 'outcome' ? [outcome] : game.filter((piece) => piece.kind === kind).map((piece) => piece.match);
          assert.deepEqual(heard, played.map((match) => match[0]), `each ${kind} heard once`);
        }
        const at = [...game.map((piece) => piece.match.index), outcome.index];
        assert.deepEqual(at, [...at].sort((x, y) => x - y), 'the game heard in order');
        const end = ear.saidSinceSent();
        assert.ok(end.some((utterance) => utterance.startsWith('對局 Game')) &&
          !end.some((utterance) => /你的回答|entry/.test(utterance)),
          `Orca not on the dialogue at the end:\n  ${end.join('\n  ')}`);

        ear.mark();
        stack.keys('key', 'Return');
        await ear.hear(heardAs.question, 'the opening question after New game');
        // Debian's own Python, which python3-pyatspi installs into, whatever
        // python3 comes first on PATH.
        const runs = JSON.parse(execFileSync('/usr/bin/python3', [path.join(__dirname, 'language_runs.py'), browser],
          { env: stack.env, timeout: 20000, encoding: 'utf8' }));
        ear.type('y');
        await ear.hear(heardAs.computer, 'the computer\'s first guess in the new game');
        saidOnce(ear.said(), 'after New game at the end');

        for (const [where, text] of [['said', '(y (yes) or n (no))'], ['name', 'Your answer'],
          ['description', 'Who guesses first? y lets the computer, anything else lets you.']]) {
          assert.ok(runs[where].some(([run, language]) => run.includes(text) && language === 'en'),
            `${text} marked English in the ${where}: ${JSON.stringify(runs[where])}`);
        }
      } finally {
        await stack.end(program);
      }
    });
  }
});
