#pragma once

#include <cstdint>

#include "core/TRUtamaState.h"
#include "core/WindowServices.h"

namespace bempo {

// The credit line takes a new colour on the tick that has just brought IndeksJudul to one of
// these.
constexpr bool IsColourTick(std::uint8_t index) {
  return index == 20 || index == 15 || index == 10 || index == 5;
}

// One tick of the title animation (timer Anim, every 500 ms).
void AnimTimer(TRUtamaState& state, WindowServices& window);

// The text commands of the menu, and the reproach for a click on the middle panel.
void AturanClick(TRUtamaState& state, WindowServices& window);
void InfoProgramClick(TRUtamaState& state, WindowServices& window);
void InfoPemrogramClick(TRUtamaState& state, WindowServices& window);
void utClick(TRUtamaState& state, WindowServices& window);
void NahLo(TRUtamaState& state, WindowServices& window);

// The hidden code prompt behind Ctrl+F1.
void rhsClick(TRUtamaState& state, WindowServices& window);

}  // namespace bempo
