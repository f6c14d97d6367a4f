#pragma once

#include <string_view>

// The long texts of the game, compiled in from resources/texts: lines joined by '\r'.
namespace bempo::text {

extern const std::string_view kAturan;         // the rules
extern const std::string_view kInfoProgram;    // about the program
extern const std::string_view kInfoPemrogram;  // about its author
extern const std::string_view kTerimaKasih;    // the thanks
extern const std::string_view kPesanPribadi;   // the personal message behind the first code

}  // namespace bempo::text
