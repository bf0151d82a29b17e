// Prints what the game writes before it first reads a line, decoded from
// Big5 as the page decodes it: the first question, which the game asks
// before anything else whatever its seed, so that the page can show it before
// the WebAssembly has run.
//
//   node first_question.js < GAME.wasm

'use strict';

const fs = require('fs');

const written = [];
const firstRead = new Error('the first read');
const page = {
  page_line() {
    throw firstRead;
  },
  page_write(at, size) {
    written.push(...new Uint8Array(game.exports.memory.buffer, at, size));
  },
};
const game = new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(0)), { page });
try {
  game.exports.page_play(0);
  throw new Error('the game never read a line');
} catch (error) {
  if (error !== firstRead) throw error;
}
process.stdout.write(new TextDecoder('big5').decode(new Uint8Array(written)));
