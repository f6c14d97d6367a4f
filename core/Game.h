#pragma once

#include "core/TRUtamaState.h"
#include "core/WindowServices.h"

namespace bempo {

// The secret draw: four different digits 0..8 into D1..D4, reseeding from the clock before each.
void T1Click(TRUtamaState& state, WindowServices& window);
// The evaluation of the guess in Tebakan.Text.
void T2Click(TRUtamaState& state, WindowServices& window);
// Start a game while Aksi reads "Mulai", otherwise reset it.
void AksiClick(TRUtamaState& state, WindowServices& window);
void mpClick(TRUtamaState& state, WindowServices& window);
void aaClick(TRUtamaState& state, WindowServices& window);
void GayaClick(TRUtamaState& state, WindowServices& window);
void SiapSiap(TRUtamaState& state, WindowServices& window);

}  // namespace bempo
