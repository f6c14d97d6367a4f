// The game's own texts, as the build writes them from the C++ (web/make_page_data.cpp) beside
// the site: the short texts of core/Messages.h, the long texts of window/LongTexts.h, the
// menu's captions and shortcuts, and the built-in secrets. A '\r' starts a new line in a box,
// as in the C++.
import {existsSync, readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

const textsFile = path.resolve(process.env.BEMPO_WEB_TEXTS ?? path.join(root, 'build/web/texts.json'));
if (!existsSync(textsFile)) throw new Error(`no ${textsFile}: build the site first with scripts/web build`);
const texts = JSON.parse(readFileSync(textsFile, 'utf8'));

export const text = texts.text;
// The browser edition's own start-up notice: its last line names WebAssembly.
if (!/\rDibangun ulang dengan C\+\+20 dan WebAssembly$/.test(text.kStartupNotice)) {
  throw new Error(`the start-up notice in ${textsFile} does not name WebAssembly`);
}
export const secret = texts.secret;
export const menu = texts.menu;

for (const name of ['kNonDigit', 'kNotUnique', 'kWin', 'kAllDigitsFound', 'kStartNoticeHead', 'kNahLo',
                    'TeksJudul', 'kCodeCaption', 'kSecondMessage', 'kStartupNotice', 'kFarewell',
                    'kWindowCaption', 'kHeaderTitle', 'kAksiStart', 'kAksiReset', 'kMpStart', 'kMpReset',
                    'kScoreListName', 'kGuessCountName', 'kSecretDigitName', 'kAturan', 'kTerimaKasih']) {
  if (typeof text[name] !== 'string') throw new Error(`${name} not found in ${textsFile}`);
}

export const startNotice = (allowed) => `${text.kStartNoticeHead}${allowed}${text.kStartNoticeTail}`;

export const outOfGuesses = [text.kOutOfGuessesMudah, text.kOutOfGuessesBiasa, text.kOutOfGuessesSusah];

// The box lines as the game's boxes show them.
export const boxLines = (message) => message.split('\r');

// One box as a transcript line, as the C++ tests write it.
export const boxLine = (kind, button, message) => `box ${kind} ${button}: ${message.replaceAll('\r', '\\r')}`;

// The title after each tick of one cycle: the title text built up backwards.
export const titleCycle = Array.from({length: text.TeksJudul.length},
                                     (_, i) => text.TeksJudul.slice(text.TeksJudul.length - 1 - i));

// What the tests expect of the game, as the game itself gives it (tests/web/support/
// make_expectations.cpp, built and run by the ctest fixture browsers_expectations): its generator's first draws, the fields
// that tell each phase, and the command that scores a guess.
const expectationsFile = path.join(path.dirname(textsFile), 'expectations.json');
if (!existsSync(expectationsFile)) throw new Error(`no ${expectationsFile}: build it with cmake --build build/web --target browser_expectations`);
export const expectations = JSON.parse(readFileSync(expectationsFile, 'utf8'));

// The game's first draws of Draw(bound) from its first seed.
export function drawsFromSeedZero(bound, count) {
  const draws = expectations.draws[bound];
  if (!draws || draws.length < count) throw new Error(`${expectationsFile} has no ${count} draws below ${bound}`);
  return draws.slice(0, count);
}

// A colour word as CSS: red in the low byte, then green, then blue.
export function cssColour(word) {
  return `rgb(${word & 0xff}, ${(word >>> 8) & 0xff}, ${(word >>> 16) & 0xff})`;
}
