'use strict';

// The page is the game's terminal: it shows the game's Big5 output decoded,
// and hands the lines the player sends to the game as bytes. Each line shows
// on the screen when the game reads it, right after the prompt it answers;
// lines sent before the game is ready wait below, as typed ahead at a
// terminal.
const play = document.getElementById('play');
const screen = document.getElementById('screen');
const ahead = document.getElementById('ahead');
const entry = document.getElementById('entry');
const newGame = document.getElementById('new-game');
const notice = document.getElementById('status');
const encoder = new TextEncoder();

// loading: the WebAssembly is on its way; playing, then ended, for each game;
// leaving: a game given up by New game runs out; failed: it never started.
let state = 'loading';
let seed = firstSeed();
// The lines sent and not yet read in full, oldest first.
let lines = [];
let waitingRead = null;
let decoder;
// What an abandoned game writes as it runs out, unshown.
let leftOver;
let endNotice;
// The first output stays where the page opens; the newest line is followed
// once the player has sent one.
let following = false;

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

// Sets a text in Chinese and its English beside it.
function say(element, chinese, english) {
  const span = document.createElement('span');
  span.lang = 'en';
  span.textContent = english;
  element.replaceChildren(chinese + ' ', span);
}

function follow() {
  if (following) entry.scrollIntoView({ block: 'nearest' });
}

// English in the game's texts, as in "(y (yes) or n (no))": a run of letters,
// spaces and brackets holding a word; a score such as 1a2b has none.
const englishRun = /[A-Za-z(][A-Za-z() ]*[A-Za-z)]/g;

function showOutput(text) {
  let shown = 0;
  for (const run of text.matchAll(englishRun)) {
    if (!/[A-Za-z]{2}/.test(run[0])) continue;
    if (run.index > shown) screen.append(text.slice(shown, run.index));
    const span = document.createElement('span');
    span.lang = 'en';
    span.textContent = run[0];
    screen.append(span);
    shown = run.index + run[0].length;
  }
  if (shown < text.length) screen.append(text.slice(shown));
  follow();
}

// The player's own line, not read out again: the entry has just said it.
function showTyped(text) {
  const typed = document.createElement('span');
  typed.className = 'typed';
  typed.setAttribute('aria-hidden', 'true');
  typed.textContent = text;
  screen.append(typed);
  follow();
}

function showAhead() {
  ahead.textContent = lines.filter((line) => !line.shown).map((line) => line.text).join('');
}

// Hands the waiting read what it asked for, at most, of the oldest line; an
// abandoned game reads the end of its input, and so runs out.
function serveRead() {
  if (!waitingRead) return;
  const { size, resolve } = waitingRead;
  if (state === 'leaving') {
    waitingRead = null;
    resolve(new Uint8Array(0));
    return;
  }
  if (state !== 'playing' || lines.length === 0) return;
  const line = lines[0];
  if (!line.shown) {
    line.shown = true;
    showTyped(line.text);
    showAhead();
  }
  const bytes = line.bytes;
  if (bytes.length <= size) {
    lines.shift();
  } else {
    line.bytes = bytes.subarray(size);
  }
  waitingRead = null;
  resolve(bytes.subarray(0, size));
}

function start(gameSeed) {
  clearTimeout(endNotice);
  state = 'playing';
  decoder = new TextDecoder('big5');
  screen.textContent = '';
  entry.disabled = false;
  Module.ccall('page_play', null, ['number'], [gameSeed], { async: true }).then(end, fail);
}

function end() {
  const rest = decoder.decode();
  if (state === 'leaving') {
    // The computer's number shows where the game gives up at its end.
    const number = (leftOver + rest).match(/答案= *([1-9]{3})/);
    if (number) {
      say(notice, `已放棄上一局，電腦的數是 ${number[1]}。`,
        `The last game was abandoned; the computer's number was ${number[1]}.`);
    } else {
      say(notice, '已放棄上一局。', 'The last game was abandoned.');
    }
    start(newSeed());
    return;
  }
  showOutput(rest);
  state = 'ended';
  lines = [];
  showAhead();
  entry.disabled = true;
  // Announced after the last line, which the log reads out first.
  endNotice = setTimeout(() => say(notice, '本局結束。', 'Game over.'), 300);
}

function fail() {
  if (state === 'failed') return;
  state = 'failed';
  play.hidden = true;
  document.getElementById('failed').hidden = false;
}

var Module = {
  pageWrite(bytes) {
    const text = decoder.decode(bytes, { stream: true });
    if (state === 'leaving') leftOver += text;
    else showOutput(text);
  },
  pageNextLine(size) {
    return new Promise((resolve) => {
      waitingRead = { size, resolve };
      serveRead();
    });
  },
  onRuntimeInitialized() {
    if (state === 'loading') start(seed);
  },
  onAbort: fail,
};

// Anything that goes wrong before the first game starts means it will not.
addEventListener('error', () => state === 'loading' && fail());
addEventListener('unhandledrejection', () => state === 'loading' && fail());
if (typeof WebAssembly !== 'object') fail();

document.getElementById('line').addEventListener('submit', (event) => {
  event.preventDefault();
  if (state === 'ended' || state === 'failed') return;
  const text = entry.value + '\n';
  entry.value = '';
  following = true;
  lines.push({ text, bytes: encoder.encode(text), shown: false });
  showAhead();
  serveRead();
});

// New game, at any time: during a game it gives that game up.
newGame.addEventListener('click', () => {
  lines = [];
  showAhead();
  notice.textContent = '';
  if (state === 'loading') {
    seed = newSeed();
  } else if (state === 'playing') {
    state = 'leaving';
    leftOver = '';
    serveRead();
  } else if (state === 'ended') {
    start(newSeed());
  }
  entry.focus();
});

// A click on the screen puts the focus back in the entry, unless it selects
// text to copy.
screen.addEventListener('click', () => {
  if (!entry.disabled && window.getSelection().isCollapsed) entry.focus();
});

// On a small screen the rules fold, so that the first view holds the title,
// the game's first question and the entry.
if (matchMedia('(max-width: 40em), (max-height: 32em)').matches) {
  document.getElementById('rules').open = false;
}
entry.focus({ preventScroll: true });
