// What the page's tests share: a static server on 127.0.0.1, the browsers
// started as this machine needs them, and the page read as a player sees it.

'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// The game's phrases as the player reads them, from the tests' dialogue.h,
// where each is one string literal. One that cannot be read so stops the
// tests here, by name, rather than as a wait that times out far away.
const dialogueFile = path.join(__dirname, '../../tests/dialogue.h');
const dialogue = fs.readFileSync(dialogueFile, 'utf8');

function phrase(name) {
  const found = dialogue.match(new RegExp(`inline const std::string ${name} =\\s*"([^"\\\\]*)";`));
  if (!found) {
    throw new Error(`${dialogueFile}: cannot read the phrase ${name}, ` +
      `which the page's tests need as one string literal: inline const std::string ${name} = "...";`);
  }
  return found[1];
}

const phrases = {};
for (const name of ['question', 'prompt', 'score_prompt', 'answer_heading']) phrases[name] = phrase(name);
// How the game's three prompts end: the game waits after each.
const firstQuestion = phrases.question;
const promptEnds = [firstQuestion, phrases.prompt, phrases.score_prompt];

// A static server on 127.0.0.1. headers go with every page; with stallBefore,
// a page is sent up to that text, and the rest once release() is called, as
// a server that stalls part-way.
function serve(dir, { headers = {}, stallBefore } = {}) {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  const server = http.createServer((request, response) => {
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    const file = path.join(dir, pathname);
    if (!file.startsWith(dir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', ...headers });
      const at = stallBefore ? body.indexOf(stallBefore) : -1;
      if (at < 0) {
        response.end(body);
        return;
      }
      response.write(body.subarray(0, at));
      released.then(() => response.end(body.subarray(at)));
    });
  });
  server.release = release;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Every call into a browser, and every wait on a page, has a bound, each
// some times what it takes on a busy machine; npm test bounds each test.
const protocolTimeout = 30000;
const waitTimeout = 10000;

function onPath(names, setting) {
  if (process.env[setting]) return process.env[setting];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH; set ${setting}`);
}

// Chromium headless through the flag, with nothing reaching out, in a
// profile of its own.
async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'abgame-chromium-'));
  const args = [
    '--headless=new',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--hide-scrollbars',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: onPath(['chromium', 'chromium-browser', 'google-chrome'], 'CHROMIUM'),
    headless: false,
    protocolTimeout,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  return browser;
}

// Firefox's own calls home, turned off: this machine may have no network.
const firefoxQuietPrefs = {
  'app.update.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'extensions.getAddons.cache.enabled': false,
};

// Firefox over WebDriver BiDi, in a profile puppeteer makes.
function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: onPath(['firefox-esr', 'firefox'], 'FIREFOX'),
    headless: true,
    protocolTimeout,
    extraPrefsFirefox: firefoxQuietPrefs,
  });
}

// A new tab that notes what goes wrong: a page error, or a request for
// anything but the page itself.
async function openTab(browser, page, viewport) {
  const tab = await browser.newPage();
  tab.setDefaultTimeout(waitTimeout);
  await tab.setViewport(viewport || { width: 720, height: 640 });
  tab.problems = [];
  tab.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(page) && !url.startsWith('data:')) tab.problems.push(`asked for ${url}`);
  });
  tab.on('pageerror', (error) => tab.problems.push(`page error: ${error.message}`));
  return tab;
}

// What the page shows, in order: the game's text and each typed line.
function readScreen(tab) {
  return tab.evaluate(() => {
    const screen = document.getElementById('screen');
    return {
      parts: [...screen.childNodes].map((node) => ({
        typed: node.nodeType === Node.ELEMENT_NODE && node.classList.contains('typed'),
        text: node.textContent,
      })),
      ended: document.getElementById('entry').disabled,
      status: document.getElementById('status').textContent,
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
// waits for a line, or has ended. The page shows the first question before
// the game runs, and takes its loading line away once it does.
async function awaitPromptOrEnd(tab, shownBefore) {
  try {
    await tab.waitForFunction(
      (shownBefore, promptEnds) => {
        if (document.getElementById('loading')) return false;
        if (document.getElementById('entry').disabled) return true;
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
    const screen = await readScreen(tab);
    throw new Error(`no new prompt and no end within 5 s; the screen ends in ` +
      JSON.stringify(screen.parts.map((part) => part.text).join('').slice(-200)));
  }
  return readScreen(tab);
}

async function typeLine(tab, line) {
  await tab.keyboard.type(line);
  await tab.keyboard.press('Enter');
}

module.exports = {
  phrases,
  firstQuestion,
  promptEnds,
  serve,
  launchChromium,
  firefoxQuietPrefs,
  launchFirefox,
  openTab,
  readScreen,
  gameText,
  endsInPrompt,
  awaitPromptOrEnd,
  typeLine,
};
