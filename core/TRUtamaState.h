#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bempo {

// The game keeps no model apart from its window: every field here mirrors one
// property of a control of the main window, named as that control and property.
// Texts are 8-bit strings (Latin-1 in the window), colours 32-bit colour words.

// A colour word with the top bit set names a system colour by its low byte.
inline constexpr std::uint32_t kClBtnFace = 0x8000000F;
inline constexpr std::uint32_t kClBlue = 0x00FF0000;

struct FormFields {
  std::string Caption;
  std::uint32_t Color = kClBtnFace;
  bool operator==(const FormFields&) const = default;
};

struct CaptionFields {
  std::string Caption;
  bool operator==(const CaptionFields&) const = default;
};

struct DigitLabelFields {
  std::string Caption;
  bool Visible = false;
  bool operator==(const DigitLabelFields&) const = default;
};

struct EnabledFields {
  bool Enabled = true;
  bool operator==(const EnabledFields&) const = default;
};

struct ButtonFields {
  std::string Caption;
  bool Enabled = true;
  bool operator==(const ButtonFields&) const = default;
};

struct EditFields {
  std::string Text;
  bool Enabled = false;
  bool operator==(const EditFields&) const = default;
};

struct RadioGroupFields {
  std::int32_t ItemIndex = 0;
  bool Enabled = true;
  bool operator==(const RadioGroupFields&) const = default;
};

struct ListBoxFields {
  std::vector<std::string> Items;
  bool operator==(const ListBoxFields&) const = default;
};

struct FontFields {
  std::uint32_t Color = kClBlue;
  bool operator==(const FontFields&) const = default;
};

struct PanelWithFontFields {
  FontFields Font;
  bool operator==(const PanelWithFontFields&) const = default;
};

inline constexpr std::string_view kWindowCaption = "Artificial Intelligent";
inline constexpr std::string_view kHeaderTitle = "BEMPO V1.1";
inline constexpr std::string_view kAksiStart = "Mulai";
inline constexpr std::string_view kAksiReset = "Reset";
inline constexpr std::string_view kMpStart = "&Mulai";
inline constexpr std::string_view kMpReset = "Re&set";

struct TRUtamaState {
  FormFields RUtama{std::string(kWindowCaption), kClBtnFace};
  CaptionFields Atas{std::string(kHeaderTitle)};
  DigitLabelFields D1{"D1", false};
  DigitLabelFields D2{"D2", false};
  DigitLabelFields D3{"D3", false};
  DigitLabelFields D4{"D4", false};
  EnabledFields T1{true};
  EnabledFields aa{true};
  ButtonFields Aksi{std::string(kAksiStart), true};
  ButtonFields mp{std::string(kMpStart), true};
  EnabledFields T2{false};
  EditFields Tebakan{"TIRO", false};
  RadioGroupFields Gaya{0, true};
  CaptionFields TebakanKe{"0"};
  CaptionFields AngkaBenar{"0"};
  CaptionFields PosisiBenar{"0"};
  ListBoxFields SkorList{};
  PanelWithFontFields Bawah{};

  // The four one-byte globals of the game.
  std::uint8_t Tingkat = 0;
  std::uint8_t BatasTebakan = 99;
  std::uint8_t JumlahTebakan = 0;
  std::uint8_t IndeksJudul = 0;

  bool operator==(const TRUtamaState&) const = default;
};

// The difficulty levels, one per item of the radio group Gaya.
struct Level {
  std::string_view ItemText;
  std::uint8_t Tingkat;
  std::uint8_t BatasTebakan;
};

inline constexpr std::array<Level, 3> kLevels{{
    {"Mode Mudah", 0, 99},
    {"Mode Biasa", 1, 20},
    {"Mode Susah", 2, 5},
}};

}  // namespace bempo
