'use strict';

// The page is the game's terminal: it shows the game's Big5 output decoded,
// and hands the lines the player sends to the game as the Big5 bytes a Big5
// terminal sends. Each line shows on the screen where the game reads it,
// right after the prompt it answers; lines sent before the game is ready wait
// below, as typed ahead at a terminal.
//
// The game cannot wait for a line here, so each time one comes the page plays
// the game again from its seed with every line sent so far, and shows what is
// new: the game is a function of its seed and its input. Where the lines run
// out, the game reads the end of its input and plays out as if the player had
// left; what it writes from there is not shown.
const byId = (id) => document.getElementById(id);
const play = byId('play');
const screen = byId('screen');
const ahead = byId('ahead');
const entry = byId('entry');
const newGame = byId('new-game');
const notice = byId('status');
const asked = byId('asked');
const said = byId('said');
const failed = byId('failed');
const bar = byId('bar');

// loading until the WebAssembly runs; then playing, then ended, for each
// game; failed if it never starts.
let state = 'loading';
let game;
let endNotice;
// The first output stays where the page opens; the newest line is followed
// once the player has sent one.
let following = false;
// The WebAssembly's exports, and what the run in progress has read and
// written.
let exports;
let run;

function newSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

// A seed in the address, as in ?seed=42, makes the first game repeatable. It
// is read as seeded_game reads its argument: a decimal, digits alone, from 0
// to 4294967295. Anything else gives a random seed.
function firstSeed() {
  const text = new URLSearchParams(location.search).get('seed');
  const valid = text !== null && /^[0-9]+$/.test(text) && Number(text) <= 0xffffffff;
  return valid ? Number(text) : newSeed();
}

// fresh: started by New game, nothing sent yet, so that a second click of
// the same intent finds the new game already there.
function newGameState(seed, fresh) {
  return { seed, fresh, lines: [], shownBytes: 0, shownLines: 0, decoder: new TextDecoder('big5') };
}

// Sets a text in Chinese and its English beside it.
function say(element, chinese, english) {
  const span = document.createElement('span');
  span.lang = 'en';
  span.textContent = english;
  element.replaceChildren(chinese + ' ', span);
}

// The foot of the page holds the entry, New game and the status.
function follow() {
  if (following) scrollTo(0, document.documentElement.scrollHeight);
}

// English in the game's texts, as in "(y (yes) or n (no))": a run of letters,
// spaces and brackets holding a word; a score such as 1a2b has none.
const englishRun = /[A-Za-z(][A-Za-z() ]*[A-Za-z)]/g;

function showOutput(text, element = screen) {
  let shown = 0;
  for (const run of text.matchAll(englishRun)) {
    if (!/[A-Za-z]{2}/.test(run[0])) continue;
    if (run.index > shown) element.append(text.slice(shown, run.index));
    const span = document.createElement('span');
    span.lang = 'en';
    span.textContent = run[0];
    element.append(span);
    shown = run.index + run[0].length;
  }
  if (shown < text.length) element.append(text.slice(shown));
}

// The live region says all the game has written since it last spoke, however
// many lines came at once, as a paste sends them, its English marked as the
// log's is.
function announce(pieces) {
  // A new paragraph each time: a screen reader hears it even where its text
  // is the last one's, or the log's just before.
  const news = document.createElement('p');
  showOutput(pieces.join(''), news);
  said.replaceChildren(news);
}

function showTyped(text) {
  const typed = document.createElement('span');
  typed.className = 'typed';
  typed.textContent = text;
  screen.append(typed);
}

const lineOf = (text) => ({ text, bytes: big5Bytes(text) });

function showAhead() {
  ahead.textContent = game.lines.slice(game.shownLines).map((line) => line.text).join('');
}

// Each character as a Big5 terminal sends it: the table comes from the
// browser's own Big5 decoder, once, for the first line that needs it; what
// Big5 lacks goes as ?.
let big5;

function big5Table() {
  const pairs = [];
  const trails = [];
  for (let trail = 0x40; trail <= 0xfe; trail++) if (trail < 0x7f || trail > 0xa0) trails.push(trail);
  for (let lead = 0xa1; lead <= 0xf9; lead++) for (const trail of trails) pairs.push(lead, trail, 10);
  // A pair the decoder does not know gives more or less than one character.
  const chars = new TextDecoder('big5').decode(new Uint8Array(pairs)).split('\n');
  big5 = new Map();
  chars.forEach((char, index) => {
    // Of a character with two codes, a Big5 encoder sends the first, but
    // the last for these six.
    if (char.length === 1 && char !== '\ufffd' && (!big5.has(char) || '\u2550\u255e\u2561\u256a\u5341\u5345'.includes(char))) {
      big5.set(char, [pairs[3 * index], pairs[3 * index + 1]]);
    }
  });
}

function big5Bytes(text) {
  const bytes = [];
  for (const char of text) {
    if (char < '\x80') {
      bytes.push(char.charCodeAt(0));
    } else {
      if (!big5) big5Table();
      bytes.push(...(big5.get(char) || [63]));
    }
  }
  return new Uint8Array(bytes);
}

// The entry's description, set only where it says something new: a screen
// reader says a description set anew again, even with the same text.
function describe(chinese, english) {
  if (asked.textContent !== `${chinese} ${english}`) say(asked, chinese, english);
}

function askWhoFirst() {
  describe('誰先猜？輸入 y 由電腦先猜，其他由你先猜。', 'Who guesses first? y lets the computer, anything else lets you.');
}

// How the game's question and its prompt for a score end, as the tests'
// dialogue.h has them, put in when the page is made.
const questionEnd = '@QUESTION@';
const scorePromptEnd = '@SCORE_PROMPT@';

// What the game is asking for, said with the entry to a screen reader.
function describeQuestion(text) {
  const guess = text.endsWith(scorePromptEnd) && text.slice(0, -scorePromptEnd.length).match(/([0-9]+)$/);
  if (guess) {
    describe(`電腦猜 ${guess[1]}：輸入它的結果，如 1a2b。`, `The computer guesses ${guess[1]}: type its score, as in 1a2b.`);
  } else if (text.endsWith(questionEnd)) {
    askWhoFirst();
  } else {
    describe('你猜：一個不重覆、不含 0 的三位數，或 0 放棄。', 'Your guess: three different digits 1 to 9, or 0 to give up.');
  }
}

// The two functions the game calls: the next line, or the end of input once
// every line sent has been read; and what it writes, kept up to where the
// lines ran out.
const page = {
  page_line(at, size) {
    const line = game.lines[run.line];
    if (!line) {
      if (run.end < 0) run.end = run.written.length;
      return 0;
    }
    if (run.offset === 0) run.readAt.push(run.written.length);
    const bytes = line.bytes.subarray(run.offset, run.offset + size);
    new Uint8Array(exports.memory.buffer, at, bytes.length).set(bytes);
    run.offset += bytes.length;
    if (run.offset === line.bytes.length) {
      run.line++;
      run.offset = 0;
    }
    return bytes.length;
  },
  page_write(at, size) {
    if (run.end < 0) run.written.push(...new Uint8Array(exports.memory.buffer, at, size));
  },
};

// Plays the game with the lines sent so far, and shows what is new: the
// output up to each line the game has read, then the line.
function replay() {
  run = { line: 0, offset: 0, written: [], readAt: [], end: -1 };
  // player_found, player_gave_up, player_guesses, computer_found,
  // computer_guesses, answer: game_outcome, field by field.
  game.outcome = new Int32Array(exports.memory.buffer, exports.page_play(game.seed), 6).slice();
  const over = run.end < 0;
  const end = over ? run.written.length : run.end;
  let text = '';
  const pieces = [];
  for (;;) {
    const next = game.shownLines < run.readAt.length ? run.readAt[game.shownLines] : end;
    text = game.decoder.decode(new Uint8Array(run.written.slice(game.shownBytes, next)), { stream: true });
    game.shownBytes = next;
    if (game.shownLines === run.readAt.length) break;
    showOutput(text);
    pieces.push(text);
    showTyped(game.lines[game.shownLines++].text);
  }
  showAhead();
  if (over) {
    finish(text, pieces);
  } else if (text) {
    showOutput(text);
    describeQuestion(text);
    announce([...pieces, text]);
  }
  keep();
  follow();
}

// The game in play, kept in this page's entry of the tab's history, so that a
// reload or Back comes back to it where it was. One too large for the history
// is not kept.
function keep() {
  try {
    history.replaceState({ seed: game.seed, fresh: game.fresh, lines: game.lines.map((line) => line.text) }, '');
  } catch {}
}

function keptGame() {
  const kept = history.state;
  if (!kept) return newGameState(firstSeed(), false);
  const next = newGameState(kept.seed, kept.fresh);
  next.lines = kept.lines.map(lineOf);
  return next;
}

function start(next) {
  clearTimeout(endNotice);
  state = 'playing';
  game = next;
  screen.textContent = '';
  entry.disabled = false;
  replay();
}

// New game's question is told as a new game's: Orca drops what a live region
// tells twice in a row, and the last game may have ended on the same
// question.
function startNew() {
  start(newGameState(newSeed(), true));
  const english = document.createElement('span');
  english.lang = 'en';
  english.textContent = 'New game.';
  said.firstChild.prepend('新的一局。', english, ' ');
}

const guesses = (count) => (count === 1 ? '1 guess' : `${count} guesses`);

// Who found whose number, in how many guesses, from the game's own results.
function tellOutcome() {
  const [playerFound, playerGaveUp, playerGuesses, computerFound, computerGuesses, answer] = game.outcome;
  let chinese;
  let english;
  if (playerFound) {
    chinese = `你猜了 ${playerGuesses} 次，猜中電腦的數 ${answer}。`;
    english = `You found the computer's number, ${answer}, in ${guesses(playerGuesses)}.`;
  } else if (playerGaveUp) {
    chinese = `你放棄了，電腦的數是 ${answer}。`;
    english = `You gave up; the computer's number was ${answer}.`;
  } else {
    chinese = `你沒有猜中電腦的數 ${answer}。`;
    english = `You did not find the computer's number, ${answer}.`;
  }
  if (computerFound) {
    chinese += `電腦猜了 ${computerGuesses} 次，猜中你的數。`;
    english += ` The computer found yours in ${guesses(computerGuesses)}.`;
  } else {
    chinese += '電腦沒有猜中你的數。';
    english += ' The computer did not find yours.';
  }
  if (!playerFound && !computerFound) {
    chinese += '誰也沒有猜中。';
    english += ' Nobody found a number.';
  }
  say(notice, chinese, english);
  follow();
}

function finish(last, pieces) {
  const text = last + game.decoder.decode();
  showOutput(text);
  state = 'ended';
  // Lines the game never read are gone with it.
  game.lines.length = game.shownLines;
  showAhead();
  // The focus goes back to the dialogue: not to New game, so that no key on
  // the last answer starts a game, nor to the page's body, whence a screen
  // reader would start over. New game is the next Tab away. It goes two
  // frames later, once the browser has told of the entry emptied: Firefox
  // would tell of its caret after the focus had gone, and Orca follow it
  // back to the entry.
  const ended = game;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (game !== ended) return;
    if (document.activeElement === entry) screen.focus({ preventScroll: true });
    entry.disabled = true;
  }));
  // The entry, disabled, is described by what a new game asks first: New
  // game then changes nothing that a screen reader, following the focus
  // there, would say a second time.
  askWhoFirst();
  announce([...pieces, text]);
  // Announced after the last lines, which are read out first.
  endNotice = setTimeout(tellOutcome, 300);
}

function fail() {
  if (state === 'failed') return;
  state = 'failed';
  play.hidden = true;
  failed.classList.remove('waiting');
  failed.hidden = false;
}

// Every whole line in the entry goes to the game; the rest stays. Lines
// typed before this script ran are in it too, with their line breaks.
function sendLines() {
  const lines = entry.value.split('\n');
  if (lines.length === 1) return;
  entry.value = lines.pop();
  if (state === 'ended' || state === 'failed') return;
  for (const line of lines) game.lines.push(lineOf(line + '\n'));
  game.fresh = false;
  following = true;
  if (state === 'playing') {
    // What the status said of the last game goes with this one's first line.
    notice.textContent = '';
    replay();
  } else {
    showAhead();
  }
}

entry.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || event.isComposing) return;
  // A held Enter, as on New game just before, sends nothing more.
  event.preventDefault();
  if (event.repeat) return;
  entry.value += '\n';
  sendLines();
});
entry.addEventListener('input', sendLines);

// New game, at any time: during a game it gives that game up, and tells its
// number. A second click, tap or key repeat finds a new game with nothing
// sent, and leaves it be.
newGame.addEventListener('click', () => {
  if (state === 'loading') {
    game = newGameState(newSeed(), true);
    showAhead();
  } else if (state === 'playing' && !game.fresh) {
    say(notice, `已放棄上一局，電腦的數是 ${game.outcome[5]}。`,
      `The last game was abandoned; the computer's number was ${game.outcome[5]}.`);
    startNew();
  } else if (state === 'ended') {
    notice.textContent = '';
    startNew();
  }
  entry.focus();
});

// A click on the screen puts the focus back in the entry, unless it selects
// text to copy.
screen.addEventListener('click', () => {
  if (!entry.disabled && getSelection().isCollapsed) entry.focus();
});

// On a small screen the rules fold, so that the first view holds the title,
// the game's first question and the entry.
if (matchMedia('(max-width: 40em), (max-height: 32em)').matches) byId('rules').open = false;

game = keptGame();
sendLines();
// The entry asks what the screen shows before the game runs, its first
// question: one description from the start, which no browser tells again
// late.
askWhoFirst();
// The game as WebAssembly, put in here by the build: each byte as the
// character one up from it.
const wasm = '@WASM@';
if (typeof WebAssembly !== 'object') {
  fail();
} else {
  WebAssembly.instantiate(Uint8Array.from(wasm, (char) => char.charCodeAt(0) - 1), { page })
    .then(({ instance }) => {
      exports = instance.exports;
      exports._initialize();
      byId('loading').remove();
      failed.hidden = true;
      bar.hidden = false;
      bar.classList.remove('waiting');
      start(game);
    })
    .catch(fail);
}
