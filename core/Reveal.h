#pragma once

#include "core/TRUtamaState.h"

namespace bempo {

// Shows the four secret digits, D1 first; only the next draw hides them again.
inline void RevealDigits(TRUtamaState& state) {
  state.D1.Visible = true;
  state.D2.Visible = true;
  state.D3.Visible = true;
  state.D4.Visible = true;
}

}  // namespace bempo
