// Minifies the page's script, read from stdin, with terser: Debian's
// node-terser, found through NODE_PATH. Strings keep single quotes, which the
// WebAssembly's string, put in afterwards, is escaped for.
//
//   node minify.js < page.js > page.min.js

'use strict';

const fs = require('fs');
const { minify } = require('terser');

minify(fs.readFileSync(0, 'utf8'), {
  ecma: 2020,
  toplevel: true,
  compress: { passes: 2 },
  format: { quote_style: 1 },
}).then(({ code }) => process.stdout.write(code));
