// Writes what the page takes from the C++ at build time: the look of window/Look.h as CSS, and
// the game's texts as JSON for the browser tests. Runs at build time (under node for a
// WebAssembly build).
//   make_page_data <look.css> <texts.json>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/TRUtamaState.h"
#include "web/Colours.h"
#include "window/LongTexts.h"
#include "window/Look.h"
#include "window/MenuModel.h"
#include "window/RecordView.h"

namespace bempo {

namespace {

// Goes by names alone, case-sensitively: "Mono" or "Courier" anywhere in the family or in one of
// its substitutes is enough. Font() picks the closing generic family from the answer, so a single
// matching substitute makes the whole list end in monospace.
bool Monospaced(const look::Font& font) {
  const auto fixed = [](std::string_view family) {
    return family.find("Mono") != family.npos || family.find("Courier") != family.npos;
  };
  if (fixed(font.Family)) return true;
  for (std::string_view family : font.Substitutes) {
    if (fixed(family)) return true;
  }
  return false;
}

// The CSS font shorthand: the family, then its stand-ins, then the generic family.
std::string Font(const look::Font& font) {
  // CSS fixes this order: weight before size, size before family; a browser drops a declaration
  // that breaks it. A bold 16-pixel Arial without substitutes gives: bold 16px "Arial",
  // sans-serif.
  std::string css = font.Bold ? "bold " : "";
  css += std::to_string(font.PixelSize) + "px \"" + std::string(font.Family) + "\"";
  for (std::string_view family : font.Substitutes) {
    // An empty substitute is an unused slot; without the test it would put an empty quoted name in
    // the list.
    if (!family.empty()) css += ", \"" + std::string(family) + "\"";
  }
  return css + (Monospaced(font) ? ", monospace" : ", sans-serif");
}

// Writes the custom properties first, then one rule for each control. The property names come from
// the same table that CssColour() takes its var(--Name) from, so a system colour used in a rule
// has its definition in :root.
std::string Css() {
  std::string css =
      "/* Made by the build from window/Look.h: the window's fonts and colours. The record names\n"
      "   a system colour, which the page shows as var(--Name). */\n:root {\n";
  for (const look::SystemColour& colour : look::kSystemColours) {
    css += "  --" + std::string(colour.Name) + ": " + std::string(colour.Css) + ";\n";
  }
  css += "  --window-font: " + Font(look::kWindowFont) + ";\n";
  css += "  --score-line: " + std::to_string(look::kScoreLineHeight) + "px;\n}\n";
  for (const look::ControlLook& control : look::kControls) {
    css += "#" + std::string(control.Control) + " {";
    // Each part of a look is optional. One that is not set writes no declaration, which leaves
    // that property to the page's other styles.
    if (control.TextFont) css += " font: " + Font(*control.TextFont) + ";";
    if (control.TextColour) css += " color: " + CssColour(*control.TextColour) + ";";
    if (control.Background) css += " background-color: " + CssColour(*control.Background) + ";";
    css += " }\n";
  }
  return css;
}

// A JSON string of Latin-1 bytes: everything outside printable ASCII escaped.
std::string Json(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      // Six characters and the closing null take seven of the eight bytes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

using Texts = std::vector<std::pair<std::string_view, std::string_view>>;

std::string Object(const Texts& texts) {
  std::string json = "{";
  for (const auto& [name, value] : texts) {
    // A size of 1 means only the opening brace is there, so the first pair gets no comma.
    json += (json.size() > 1 ? ",\n  " : "\n  ") + Json(name) + ": " + Json(value);
  }
  return json + "\n}";
}

// The constant's own identifier becomes the JSON key, so renaming a constant also renames the key
// its readers look up.
#define BEMPO_TEXT(name) \
  { #name, text::name }
#define BEMPO_NAMED(name) \
  { #name, name }

std::string TextsJson() {
  const Texts texts{
      BEMPO_TEXT(kNonDigit),
      BEMPO_TEXT(kNotFourDigits),
      BEMPO_TEXT(kNotUnique),
      BEMPO_TEXT(kWin),
      BEMPO_TEXT(kAllDigitsFound),
      BEMPO_TEXT(kOutOfGuessesMudah),
      BEMPO_TEXT(kOutOfGuessesBiasa),
      BEMPO_TEXT(kOutOfGuessesSusah),
      BEMPO_TEXT(kStartNoticeHead),
      BEMPO_TEXT(kStartNoticeTail),
      BEMPO_TEXT(kNahLo),
      BEMPO_TEXT(TeksJudul),
      BEMPO_TEXT(kFreshGuess),
      BEMPO_TEXT(kScoreListName),
      BEMPO_TEXT(kGuessCountName),
      BEMPO_TEXT(kSecretDigitName),
      BEMPO_TEXT(kUnknownError),
      BEMPO_TEXT(kCodeCaption),
      BEMPO_TEXT(kCodePrompt),
      BEMPO_TEXT(kCodeDefault),
      BEMPO_TEXT(kSecondMessage),
      BEMPO_TEXT(kStartupNotice),
      BEMPO_TEXT(kFarewell),
      BEMPO_TEXT(kAturan),
      BEMPO_TEXT(kInfoProgram),
      BEMPO_TEXT(kInfoPemrogram),
      BEMPO_TEXT(kTerimaKasih),
      BEMPO_TEXT(kPesanPribadi),
      BEMPO_NAMED(kWindowCaption),
      BEMPO_NAMED(kHeaderTitle),
      BEMPO_NAMED(kAksiStart),
      BEMPO_NAMED(kAksiReset),
      BEMPO_NAMED(kMpStart),
      BEMPO_NAMED(kMpReset),
      BEMPO_NAMED(kAngkaBenarCaption),
      BEMPO_NAMED(kPosisiBenarCaption),
      BEMPO_NAMED(kTebakanKeCaption),
  };
  // Keys are spelled out here because BEMPO_NAMED would put the "secret::" qualifier into them.
  const Texts secrets{
      {"kRevealWord", secret::kRevealWord},
      {"kMessageCode", secret::kMessageCode},
      {"kRevealCode", secret::kRevealCode},
  };
  // Every item goes in, hidden ones and separators too, so a position in this array equals the
  // index in kMenu.
  std::string menu = "[";
  for (const MenuItem& item : kMenu) {
    menu += (menu.size() > 1 ? ",\n  " : "\n  ") + std::string("{\"name\": ") + Json(item.Name) +
            ", \"caption\": " + Json(item.Caption) +
            ", \"shortcut\": " + Json(ShortcutText(item.Shortcut)) +
            ", \"visible\": " + (item.Visible ? "true" : "false") + "}";
  }
  menu += "\n]";
  return "{\n\"text\": " + Object(texts) + ",\n\"secret\": " + Object(secrets) +
         ",\n\"menu\": " + menu + "\n}\n";
}

// Binary mode keeps line ends the same on every platform. An existing file is emptied on opening,
// so a failed write can leave a partial one.
bool Write(const char* path, const std::string& content) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  // The close comes first in the test so that it happens even after a short write; it also reports
  // errors from flushing buffered data.
  return std::fclose(file) == 0 && written;
}

}  // namespace

}  // namespace bempo

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_page_data <look.css> <texts.json>\n");
    return 2;
  }
  // The texts are not tried once the style sheet has failed, and the message names both paths
  // because Write() does not tell which one it was.
  if (!bempo::Write(argv[1], bempo::Css()) || !bempo::Write(argv[2], bempo::TextsJson())) {
    std::fprintf(stderr, "make_page_data: cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  return 0;
}
