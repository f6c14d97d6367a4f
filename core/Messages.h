#pragma once

#include <string_view>

// Every short text the player sees, word for word. A '\r' starts a new line in a box.
// The long texts (rules, about, thanks, the personal message) live in resources/texts.
namespace bempo::text {

// The guess.
inline constexpr std::string_view kNonDigit = "Tebakan mengandung non angka !";
inline constexpr std::string_view kNotFourDigits = "Tebakan harus 4 digit angka";
inline constexpr std::string_view kNotUnique = "Tebakan harus berupa angka dan harus unik";
inline constexpr std::string_view kWin = "SELAMAT ! ANDA MENANG";
inline constexpr std::string_view kAllDigitsFound = "SELURUH DIGIT BERHASIL DIKETAHUI";
inline constexpr std::string_view kOutOfGuessesMudah =
    "Ooops, kesempatan menebak anda sudah habis !";
inline constexpr std::string_view kOutOfGuessesBiasa =
    "Sayang sekali, anda kehabisan kesempatan menebak !\r"
    "Cobalah tingkat kesulitan *Mudah* untuk latihan ....";
inline constexpr std::string_view kOutOfGuessesSusah =
    "Anda kehabisan kesempatan menebak !\r"
    "Cobalah tingkat kesulitan *Biasa* untuk pemanasan ....";

// The start notice: head, the number of guesses allowed, tail.
inline constexpr std::string_view kStartNoticeHead = "Anda diberi kesempatan menebak\rsebanyak ";
inline constexpr std::string_view kStartNoticeTail = " kali, sesuai tingkat kesulitan terpilih.";

// The window.
inline constexpr std::string_view kNahLo = "Ngapain lo nge-klik sembarangan !";
// The title spelt into the window caption, one character a tick; 23 characters.
inline constexpr std::string_view TeksJudul = "Artificial Intelligent ";
// The guess box of a started game.
inline constexpr std::string_view kFreshGuess = "0000";

// What a screen reader hears beside the captions. In kSecretDigitName %1 is the digit's
// number, %2 the digit.
inline constexpr std::string_view kScoreListName = "Skor";
inline constexpr std::string_view kGuessCountName = "Jumlah tebakan: ";
inline constexpr std::string_view kSecretDigitName = "Angka rahasia %1: %2";
// The system error box of an error that carries no message of its own.
inline constexpr std::string_view kUnknownError = "Unknown error";

// The secret-code prompt.
inline constexpr std::string_view kCodeCaption = "Kode Rahasia Bempo";
inline constexpr std::string_view kCodePrompt = "Ketikkan NIS anda ketika di STM";
inline constexpr std::string_view kCodeDefault = "xxxxxx";
inline constexpr std::string_view kSecondMessage =
    "Apabila terdapat pernikahan tanpa adanya cinta,\r"
    "maka ada pula cinta tanpa adanya pernikahan";

// The shell. The start-up notice's last line names what its edition was built with, as the
// build sets BEMPO_EDITION (cmake/BempoOptions.cmake).
#ifndef BEMPO_EDITION
#error "BEMPO_EDITION names the edition: the build sets it"
#endif
inline constexpr std::string_view kStartupNotice =
    "Bempo versi 1.1 (revisi #1)\r"
    "Oleh Pemrogram BEMPO, dirilis tahun 2001\r"
    "Dibangun ulang dengan C++20 dan " BEMPO_EDITION;
inline constexpr std::string_view kFarewell =
    "Suatu saat mahluk luar angkasa akan berpikir\r"
    "bahwa ada kehidupan cerdas di atas muka bumi.";

}  // namespace bempo::text
