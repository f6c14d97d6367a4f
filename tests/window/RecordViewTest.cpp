#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "window/Look.h"
#include "window/RecordView.h"

namespace bempo {
namespace {

// The value of the one row of that control and property; fails on none or more than one.
std::string ValueOf(const std::vector<ShownField>& fields, std::string_view control,
                    std::string_view property) {
  std::vector<std::string> found;
  for (const ShownField& field : fields) {
    if (field.Control == control && field.Property == property) found.push_back(field.Value);
  }
  EXPECT_EQ(found.size(), 1u) << control << "." << property;
  return found.empty() ? "" : found.front();
}

TEST(RecordView, ShowsEachFieldAsTheWindowDoes) {
  struct Row {
    const char* name;
    std::function<void(TRUtamaState&)> change;
    std::string_view control;
    std::string_view property;
    std::string value;
  };
  const std::vector<Row> rows{
      {"a system colour by its name", nullptr, "RUtama", "Color", "ButtonFace"},
      {"a colour word's red, green and blue",
       [](TRUtamaState& s) { s.Bawah.Font.Color = 0x00C08001; }, "Bawah", "Font.Color", "#0180c0"},
      {"a system colour past the table shows as window text",
       [](TRUtamaState& s) { s.Bawah.Font.Color = 0x80123456; }, "Bawah", "Font.Color",
       "WindowText"},
      {"the last system colour", [](TRUtamaState& s) { s.RUtama.Color = 0x8000001E; }, "RUtama",
       "Color", "MenuBar"},
      {"flags", [](TRUtamaState& s) { s.T2.Enabled = false; }, "T2", "Enabled", "0"},
      {"the level", [](TRUtamaState& s) { s.Gaya.ItemIndex = -1; }, "Gaya", "ItemIndex", "-1"},
      {"a text's bytes as they are",
       [](TRUtamaState& s) { s.Tebakan.Text = std::string("1\0\xE9", 3); }, "Tebakan", "Text",
       std::string("1\0\xE9", 3)},
      {"the header's title as its name", nullptr, "Atas", "AccessibleName", "BEMPO V1.1"},
      {"the header's count with its meaning", [](TRUtamaState& s) { s.Atas.Caption = "12"; },
       "Atas", "AccessibleName", "Jumlah tebakan: 12"},
      {"a hidden digit tells nothing", [](TRUtamaState& s) { s.D2.Caption = "7"; }, "D2",
       "AccessibleName", ""},
      {"a shown digit tells its place and digit",
       [](TRUtamaState& s) {
         s.D2.Caption = "7";
         s.D2.Visible = true;
       },
       "D2", "AccessibleName", "Angka rahasia 2: 7"},
      {"a result with its caption", [](TRUtamaState& s) { s.PosisiBenar.Caption = "3"; },
       "PosisiBenar", "AccessibleName", "Posisi Benar: 3"},
      {"the guess number with its caption", nullptr, "TebakanKe", "AccessibleName",
       "Tebakan ke: 0"},
      {"no guess, nothing to announce", nullptr, "Hasil", "Announcement", ""},
      {"the last guess announced with its results, from the newest line",
       [](TRUtamaState& s) {
         s.SkorList.Items = {"01 - 5678 - 0 - 0", "12 - 1239 - 3 - 1"};
         s.TebakanKe.Caption = "12";
         s.AngkaBenar.Caption = "3";
         s.PosisiBenar.Caption = "1";
         s.Tebakan.Text = "KEWA";
       },
       "Hasil", "Announcement", "Tebakan ke 12: 1239, Angka Benar: 3, Posisi Benar: 1"},
      {"a secret shown in part is not announced",
       [](TRUtamaState& s) { s.D1.Visible = s.D2.Visible = s.D3.Visible = true; }, "Tengah",
       "Announcement", ""},
      {"the secret announced once all of it is shown",
       [](TRUtamaState& s) {
         s.D1 = {"4", true};
         s.D2 = {"0", true};
         s.D3 = {"2", true};
         s.D4 = {"8", true};
       },
       "Tengah", "Announcement",
       "Angka rahasia 1: 4, Angka rahasia 2: 0, Angka rahasia 3: 2, Angka rahasia 4: 8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TRUtamaState state;
    if (row.change) row.change(state);
    EXPECT_EQ(ValueOf(ShownFields(state), row.control, row.property), row.value);
  }
}

TEST(RecordView, TheScoreListGivesOneRowALineInOrder) {
  TRUtamaState state;
  state.SkorList.Items = {"1 - 1234 - 2 - 1", "2 - 5678 - 0 - 0", "2 - 5678 - 0 - 0"};
  std::vector<std::string> lines;
  for (const ShownField& field : ShownFields(state)) {
    if (field.Control == "SkorList" && field.Property == "Items") lines.push_back(field.Value);
  }
  EXPECT_EQ(lines, state.SkorList.Items);
  // Every other row names a control and property once.
  const auto fields = ShownFields(state);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      if (fields[i].Property == "Items") continue;
      EXPECT_FALSE(fields[i].Control == fields[j].Control &&
                   fields[i].Property == fields[j].Property)
          << fields[i].Control << "." << fields[i].Property;
    }
  }
}

// A colour reads back as the word it was shown from, for every front end alike; what the look
// does not name reads as the fallback.
TEST(RecordView, AColourReadsBackAsItsWord) {
  for (const std::uint32_t word : {0x000000FFu, 0x00FF00FFu, 0x00123456u, 0x00000000u, 0x00FFFFFFu,
                                   0x8000000Fu, 0x80000000u, 0x8000001Eu}) {
    TRUtamaState state;
    state.Bawah.Font.Color = word;
    EXPECT_EQ(ColourWord(ValueOf(ShownFields(state), "Bawah", "Font.Color")), word) << word;
  }
  const std::uint32_t fallback = 0x80000000u | look::kFallbackSystemColour;
  for (std::string_view odd : {"", "#12345", "#12345g", "Purple", "#1234567"}) {
    EXPECT_EQ(ColourWord(odd), fallback) << odd;
  }
  EXPECT_EQ(ColourWord("#A0b1C2"), 0x00C2B1A0u);
}

}  // namespace
}  // namespace bempo
