#include "window/Handlers.h"

#include <cassert>
#include <string>

#include "core/Messages.h"
#include "core/Reveal.h"
#include "core/Secrets.h"
#include "window/LongTexts.h"

namespace bempo {

namespace {

constexpr std::uint8_t kTitleLength = text::TeksJudul.size();
static_assert(kTitleLength == 23);

void ShowInformation(WindowServices& window, std::string_view text) {
  window.ShowMessageBox(std::string(text), MessageKind::Information, MessageButton::OK);
}

}  // namespace

void AnimTimer(TRUtamaState& state, WindowServices& window) {
  assert(state.IndeksJudul <= kTitleLength);
  if (state.IndeksJudul == 0) {
    state.IndeksJudul = kTitleLength;
    state.RUtama.Caption.clear();
  }
  // The title is spelt backwards into place, one character in front per tick.
  state.RUtama.Caption.insert(state.RUtama.Caption.begin(), text::TeksJudul[state.IndeksJudul - 1]);
  --state.IndeksJudul;
  if (IsColourTick(state.IndeksJudul)) {
    // The window colour word, a system colour, is the bound: its 32 bits read as unsigned.
    state.Bawah.Font.Color = window.Random().Draw(state.RUtama.Color);
  }
}

void AturanClick(TRUtamaState&, WindowServices& window) { ShowInformation(window, text::kAturan); }

void InfoProgramClick(TRUtamaState&, WindowServices& window) {
  ShowInformation(window, text::kInfoProgram);
}

void InfoPemrogramClick(TRUtamaState&, WindowServices& window) {
  ShowInformation(window, text::kInfoPemrogram);
}

void utClick(TRUtamaState&, WindowServices& window) { ShowInformation(window, text::kTerimaKasih); }

void NahLo(TRUtamaState&, WindowServices& window) {
  window.ShowMessageBox(std::string(text::kNahLo), MessageKind::Error, MessageButton::Cancel);
}

void rhsClick(TRUtamaState& state, WindowServices& window) {
  const std::string answer =
      window.AskText(std::string(text::kCodeCaption), std::string(text::kCodePrompt),
                     std::string(text::kCodeDefault));
  // Only the first six characters count; whatever follows them is ignored.
  const std::string key = answer.substr(0, 6);
  if (key == secret::kMessageCode) {
    ShowInformation(window, text::kPesanPribadi);
    ShowInformation(window, text::kSecondMessage);
  }
  if (key == secret::kRevealCode) {
    RevealDigits(state);
  }
}

}  // namespace bempo
