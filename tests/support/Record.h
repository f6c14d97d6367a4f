#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "core/TRUtamaState.h"

// Reading a record in tests, fuzz targets and benchmarks.
namespace bempo::test {

// The text with bytes outside printable ASCII, and the backslash, as \xHH.
std::string Printable(std::string_view text);

// Every field of the record on one line, bytes outside printable ASCII as \xHH.
std::string Dump(const TRUtamaState& state);
// The fields in which two records differ, one line each: "name: expected '…', actual '…'".
std::string Differences(const TRUtamaState& expected, const TRUtamaState& actual);

// The six phases of a game, read off the record; Invalid when it fits none.
enum class Phase { NoGame, SecretDrawn, Running, Won, Revealed, BetweenGames, Invalid };
Phase PhaseOf(const TRUtamaState& state);
const char* PhaseName(Phase phase);

}  // namespace bempo::test

namespace bempo {
// Lets GoogleTest print whole records in failure messages.
inline void PrintTo(const TRUtamaState& state, std::ostream* os) { *os << test::Dump(state); }
}  // namespace bempo
