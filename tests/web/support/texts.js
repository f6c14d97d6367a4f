// The game's own texts, read from its sources: the short texts of core/Messages.h and the
// long texts of resources/texts. A '\r' starts a new line in a box, as in the C++.
import {readFileSync} from 'node:fs';
import {fileURLToPath} from 'node:url';
import path from 'node:path';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

function cppLiterals(source) {
  const texts = {};
  const definition = /constexpr std::string_view (\w+) =((?:\s*"(?:[^"\\]|\\.)*")+);/g;
  for (const [, name, literals] of source.matchAll(definition)) {
    texts[name] = [...literals.matchAll(/"((?:[^"\\]|\\.)*)"/g)]
                      .map(([, body]) => body.replace(/\\(.)/g, (_, c) => ({r: '\r', n: '\n'})[c] ?? c))
                      .join('');
  }
  return texts;
}

function longText(file) {
  return readFileSync(path.join(root, 'resources/texts', file), 'latin1')
      .replace(/\r?\n$/, '')
      .split(/\r?\n/)
      .join('\r');
}

const messages = cppLiterals(readFileSync(path.join(root, 'core/Messages.h'), 'latin1'));
const state = cppLiterals(readFileSync(path.join(root, 'core/TRUtamaState.h'), 'latin1'));

export const text = {
  ...messages,
  // The browser edition's own start-up notice: its last line names WebAssembly.
  kStartupNotice: messages.kStartupNoticeWeb,
  ...state,
  kAturan: longText('aturan.txt'),
  kInfoProgram: longText('info_program.txt'),
  kInfoPemrogram: longText('info_pemrogram.txt'),
  kTerimaKasih: longText('terima_kasih.txt'),
  kPesanPribadi: longText('pesan_pribadi.txt'),
};

for (const name of ['kNonDigit', 'kNotUnique', 'kWin', 'kAllDigitsFound', 'kStartNoticeHead', 'kNahLo',
                    'TeksJudul', 'kCodeCaption', 'kSecondMessage', 'kStartupNotice', 'kFarewell',
                    'kWindowCaption', 'kHeaderTitle', 'kAksiStart', 'kAksiReset', 'kMpStart', 'kMpReset',
                    'kScoreListName', 'kGuessCountName', 'kSecretDigitName']) {
  if (typeof text[name] !== 'string') throw new Error(`${name} not found in the game's sources`);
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

// The game's generator from seed 0: Draw(bound) with the multiplier 134775813.
export function drawsFromSeedZero(bound, count) {
  let seed = 0n;
  const values = [];
  for (let i = 0; i < count; ++i) {
    seed = (seed * 134775813n + 1n) % (1n << 32n);
    values.push(Number((seed * BigInt(bound)) >> 32n));
  }
  return values;
}

// A colour word as CSS: red in the low byte, then green, then blue.
export function cssColour(word) {
  return `rgb(${word & 0xff}, ${(word >>> 8) & 0xff}, ${(word >>> 16) & 0xff})`;
}
