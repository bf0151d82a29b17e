'use strict';

// The page is the game's terminal: it shows the game's Big5 output decoded,
// with each line the player sends placed after it, and hands those lines to
// the game as bytes.
const screen = document.getElementById('screen');
const entry = document.getElementById('entry');
const newGame = document.getElementById('new-game');
const encoder = new TextEncoder();

// Per game: the decoder keeps a character split across two writes; lines
// sent wait here until the game reads them.
let decoder;
let lines;
let waitingRead;

function show(node) {
  screen.append(node);
  entry.scrollIntoView({ block: 'nearest' });
}

// Hands the waiting read what it asked for, at most, of the oldest line.
function serveRead() {
  if (!waitingRead || lines.length === 0) return;
  const { size, resolve } = waitingRead;
  const line = lines[0];
  if (line.length <= size) {
    lines.shift();
  } else {
    lines[0] = line.subarray(size);
  }
  waitingRead = null;
  resolve(line.subarray(0, size));
}

function newSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

// A seed in the address, as in ?seed=42, makes the first game repeatable.
function firstSeed() {
  const seed = new URLSearchParams(location.search).get('seed');
  return seed !== null && /^\d+$/.test(seed) ? Number(seed) >>> 0 : newSeed();
}

function play(seed) {
  decoder = new TextDecoder('big5');
  lines = [];
  waitingRead = null;
  screen.textContent = '';
  newGame.hidden = true;
  entry.disabled = false;
  entry.focus();
  Module.ccall('page_play', null, ['number'], [seed], { async: true })
    .then(() => {
      show(decoder.decode());
      entry.disabled = true;
      newGame.hidden = false;
      newGame.focus();
    });
}

var Module = {
  pageWrite(bytes) {
    show(decoder.decode(bytes, { stream: true }));
  },
  pageNextLine(size) {
    return new Promise((resolve) => {
      waitingRead = { size, resolve };
      serveRead();
    });
  },
  onRuntimeInitialized() {
    play(firstSeed());
  },
};

document.getElementById('line').addEventListener('submit', (event) => {
  event.preventDefault();
  if (entry.disabled) return;
  const line = entry.value + '\n';
  entry.value = '';
  const typed = document.createElement('span');
  typed.className = 'typed';
  typed.textContent = line;
  show(typed);
  lines.push(encoder.encode(line));
  serveRead();
});

newGame.addEventListener('click', () => play(newSeed()));

// A click on the screen puts the focus back in the entry, unless it selects
// text to copy.
screen.addEventListener('click', () => {
  if (!entry.disabled && window.getSelection().isCollapsed) entry.focus();
});
