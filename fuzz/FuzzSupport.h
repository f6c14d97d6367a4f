#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/TRUtamaState.h"
#include "support/FakeWindow.h"
#include "support/Record.h"

// What the fuzz targets share besides the tests' window and clock: the way they fail.
namespace bempo::fuzz {

using test::BoxLine;
using test::FakeWindow;
using test::Printable;

// Ends the run when a rule does not hold; libFuzzer keeps the input as a crash file.
inline void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "Rule broken: %s\n", rule);
  std::abort();
}

// Every draw with a step of 1 to 40 ms ends within a hundred readings, so a million means the
// draw is stuck.
inline RandomSource::Clock FuzzClock(unsigned startMs, unsigned stepMs) {
  return test::ScriptedClock(startMs, stepMs, 1000000).AsClock();
}

inline void RequireRecord(const TRUtamaState& expected, const TRUtamaState& actual,
                          const char* rule) {
  if (expected == actual) return;
  std::fprintf(stderr, "%s", test::Differences(expected, actual).c_str());
  Require(false, rule);
}

inline void RequireCalls(const std::vector<std::string>& expected,
                         const std::vector<std::string>& actual, const char* rule) {
  if (expected == actual) return;
  for (const std::string& call : expected) std::fprintf(stderr, "  expected %s\n", call.c_str());
  for (const std::string& call : actual) std::fprintf(stderr, "  actual   %s\n", call.c_str());
  Require(false, rule);
}

}  // namespace bempo::fuzz
