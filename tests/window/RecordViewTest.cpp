/*
 * Checks how a TRUtamaState record is flattened into the rows of control, property and value that
 * ShownFields returns, and how ColourWord turns a shown colour back into its number. One test
 * fixes the full set of rows for a fresh record. The table after it changes a record and compares
 * only the rows that a fresh one lacks, so a case lists just what it alters. These comparisons use
 * sorted multisets, which keep duplicates but lose order, so the order of the score lines has its
 * own test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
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
  // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
  // The code runs on after a failure, so the return below must cope with an empty list.
  EXPECT_EQ(found.size(), 1u) << control << "." << property;
  return found.empty() ? "" : found.front();
}

using Rows = std::multiset<std::string>;

// The rows as "Control.Property=value".
Rows RowsOf(const TRUtamaState& state) {
  Rows rows;
  for (const ShownField& field : ShownFields(state)) {
    // Control, property and value form one string, so a row whose value has changed counts as a
    // different row.
    rows.insert(std::string(field.Control) + "." + std::string(field.Property) + "=" + field.Value);
  }
  return rows;
}

// The rows of `changed` that the fresh record does not have.
Rows NewRows(const TRUtamaState& changed) {
  const Rows fresh = RowsOf(TRUtamaState{});
  const Rows rows = RowsOf(changed);
  Rows added;
  // set_difference needs both ranges sorted, which a multiset gives. With D2's caption set to 7,
  // the changed rows hold D2.Caption=7 where the fresh ones hold D2.Caption=D2, and only the
  // former is kept. Rows that merely disappear are not reported here; the size check in the table
  // test catches those.
  std::set_difference(rows.begin(), rows.end(), fresh.begin(), fresh.end(),
                      std::inserter(added, added.end()));
  return added;
}

// Every field under the record's own name, and beside the captions what a screen reader hears.
TEST(RecordView, AFreshRecordAsTheWindowShowsIt) {
  // A hidden digit keeps its AccessibleName row but with an empty value, so the secret is not read
  // out. An empty score list gives no SkorList.Items row at all. The colour #0000ff comes from the
  // word 0x00FF0000, since a colour word keeps red in its lowest byte.
  const Rows expected{
      "RUtama.Caption=Artificial Intelligent",
      "RUtama.Color=ButtonFace",
      "Atas.Caption=BEMPO V1.1",
      "D1.Caption=D1",
      "D2.Caption=D2",
      "D3.Caption=D3",
      "D4.Caption=D4",
      "D1.Visible=0",
      "D2.Visible=0",
      "D3.Visible=0",
      "D4.Visible=0",
      "T1.Enabled=1",
      "aa.Enabled=1",
      "Aksi.Caption=Mulai",
      "Aksi.Enabled=1",
      "mp.Caption=&Mulai",
      "mp.Enabled=1",
      "T2.Enabled=0",
      "Tebakan.Text=TIRO",
      "Tebakan.Enabled=0",
      "Gaya.ItemIndex=0",
      "Gaya.Enabled=1",
      "TebakanKe.Caption=0",
      "AngkaBenar.Caption=0",
      "PosisiBenar.Caption=0",
      "Bawah.Font.Color=#0000ff",
      "Atas.AccessibleName=BEMPO V1.1",
      "D1.AccessibleName=",
      "D2.AccessibleName=",
      "D3.AccessibleName=",
      "D4.AccessibleName=",
      "AngkaBenar.AccessibleName=Angka Benar: 0",
      "PosisiBenar.AccessibleName=Posisi Benar: 0",
      "TebakanKe.AccessibleName=Tebakan ke: 0",
      "SkorList.AccessibleName=Skor",
      "Hasil.Announcement=",
      "Tengah.Announcement=",
  };
  EXPECT_EQ(RowsOf(TRUtamaState{}), expected);
}

// A change of one field changes its own rows and no other.
TEST(RecordView, EachFieldShowsInItsOwnRows) {
  struct Row {
    const char* name;
    std::function<void(TRUtamaState&)> change;
    Rows rows;  // the rows that differ from a fresh record's
  };
  // A top byte of 0x80 marks a system colour, with its index in the rest: 0x8000001E is index 30,
  // the last one named, and index 31 falls back to WindowText. In a plain colour the lowest byte
  // is red, so 0x00C08001 gives red 01, green 80, blue c0, shown as #0180c0. Any other top byte
  // tried here, 0x7F, is dropped. The caption of Atas gets the spoken prefix "Jumlah tebakan" when
  // it is a number, while the title text in a fresh record is spoken as it stands.
  const std::vector<Row> rows{
      {"the title", [](TRUtamaState& s) { s.RUtama.Caption = "nt "; }, {"RUtama.Caption=nt "}},
      {"the last system colour",
       [](TRUtamaState& s) { s.RUtama.Color = 0x8000001E; },
       {"RUtama.Color=MenuBar"}},
      {"the first system colour",
       [](TRUtamaState& s) { s.RUtama.Color = 0x80000000; },
       {"RUtama.Color=ScrollBar"}},
      {"the first system colour past the table shows as window text",
       [](TRUtamaState& s) { s.RUtama.Color = 0x8000001F; },
       {"RUtama.Color=WindowText"}},
      {"a system colour far past the table",
       [](TRUtamaState& s) { s.Bawah.Font.Color = 0x80123456; },
       {"Bawah.Font.Color=WindowText"}},
      {"a colour word's red, green and blue",
       [](TRUtamaState& s) { s.Bawah.Font.Color = 0x00C08001; },
       {"Bawah.Font.Color=#0180c0"}},
      {"a colour word with a top byte",
       [](TRUtamaState& s) { s.Bawah.Font.Color = 0x7F000000; },
       {"Bawah.Font.Color=#000000"}},
      {"the count 0",
       [](TRUtamaState& s) { s.Atas.Caption = "0"; },
       {"Atas.Caption=0", "Atas.AccessibleName=Jumlah tebakan: 0"}},
      {"the count 9",
       [](TRUtamaState& s) { s.Atas.Caption = "9"; },
       {"Atas.Caption=9", "Atas.AccessibleName=Jumlah tebakan: 9"}},
      {"the count 10",
       [](TRUtamaState& s) { s.Atas.Caption = "10"; },
       {"Atas.Caption=10", "Atas.AccessibleName=Jumlah tebakan: 10"}},
      {"a hidden digit tells nothing",
       [](TRUtamaState& s) { s.D2.Caption = "7"; },
       {"D2.Caption=7"}},
      {"D1 shown",
       [](TRUtamaState& s) {
         // Both fields are set because the spoken name depends on both: Visible decides whether
         // there is one, and Caption supplies the digit.
         s.D1.Caption = "8";
         s.D1.Visible = true;
       },
       {"D1.Caption=8", "D1.Visible=1", "D1.AccessibleName=Angka rahasia 1: 8"}},
      {"D2 shown",
       [](TRUtamaState& s) {
         s.D2.Caption = "7";
         s.D2.Visible = true;
       },
       {"D2.Caption=7", "D2.Visible=1", "D2.AccessibleName=Angka rahasia 2: 7"}},
      {"D3 shown before any draw",
       [](TRUtamaState& s) { s.D3.Visible = true; },
       {"D3.Visible=1", "D3.AccessibleName=Angka rahasia 3: D3"}},
      {"D4 shown",
       [](TRUtamaState& s) {
         // A zero is a digit like the others and must be spoken, not taken for an empty value.
         s.D4.Caption = "0";
         s.D4.Visible = true;
       },
       {"D4.Caption=0", "D4.Visible=1", "D4.AccessibleName=Angka rahasia 4: 0"}},
      {"T1", [](TRUtamaState& s) { s.T1.Enabled = false; }, {"T1.Enabled=0"}},
      {"aa", [](TRUtamaState& s) { s.aa.Enabled = false; }, {"aa.Enabled=0"}},
      {"Aksi's caption", [](TRUtamaState& s) { s.Aksi.Caption = "Reset"; }, {"Aksi.Caption=Reset"}},
      {"Aksi", [](TRUtamaState& s) { s.Aksi.Enabled = false; }, {"Aksi.Enabled=0"}},
      {"mp's caption", [](TRUtamaState& s) { s.mp.Caption = "Re&set"; }, {"mp.Caption=Re&set"}},
      {"mp", [](TRUtamaState& s) { s.mp.Enabled = false; }, {"mp.Enabled=0"}},
      {"T2", [](TRUtamaState& s) { s.T2.Enabled = true; }, {"T2.Enabled=1"}},
      {"a text's bytes as they are",
       [](TRUtamaState& s) { s.Tebakan.Text = std::string("1\0\xE9", 3); },
       {"Tebakan.Text=" + std::string("1\0\xE9", 3)}},
      {"the guess box", [](TRUtamaState& s) { s.Tebakan.Enabled = true; }, {"Tebakan.Enabled=1"}},
      {"no level", [](TRUtamaState& s) { s.Gaya.ItemIndex = -1; }, {"Gaya.ItemIndex=-1"}},
      {"the hard level", [](TRUtamaState& s) { s.Gaya.ItemIndex = 2; }, {"Gaya.ItemIndex=2"}},
      {"the levels", [](TRUtamaState& s) { s.Gaya.Enabled = false; }, {"Gaya.Enabled=0"}},
      {"the guess number",
       [](TRUtamaState& s) { s.TebakanKe.Caption = "12"; },
       {"TebakanKe.Caption=12", "TebakanKe.AccessibleName=Tebakan ke: 12"}},
      {"the digits found",
       [](TRUtamaState& s) { s.AngkaBenar.Caption = "4"; },
       {"AngkaBenar.Caption=4", "AngkaBenar.AccessibleName=Angka Benar: 4"}},
      {"the digits in place",
       [](TRUtamaState& s) { s.PosisiBenar.Caption = "3"; },
       {"PosisiBenar.Caption=3", "PosisiBenar.AccessibleName=Posisi Benar: 3"}},
      {"a score line, announced with the results as they stand",
       [](TRUtamaState& s) { s.SkorList.Items = {"01 - 1234 - 2 - 1"}; },
       {"SkorList.Items=01 - 1234 - 2 - 1",
        "Hasil.Announcement=Tebakan ke 0: 1234, Angka Benar: 0, Posisi Benar: 0"}},
      {"the last guess announced with its results, from the newest line",
       [](TRUtamaState& s) {
         // The announcement takes only the guess, 1239, from the last line. Its three numbers come
         // from the captions set below, as the case before shows: there the line says 2 and 1, but
         // the captions are still 0 and 0 is announced.
         s.SkorList.Items = {"01 - 5678 - 0 - 0", "12 - 1239 - 3 - 1"};
         s.TebakanKe.Caption = "12";
         s.AngkaBenar.Caption = "3";
         s.PosisiBenar.Caption = "1";
       },
       {"SkorList.Items=01 - 5678 - 0 - 0", "SkorList.Items=12 - 1239 - 3 - 1",
        "TebakanKe.Caption=12", "TebakanKe.AccessibleName=Tebakan ke: 12", "AngkaBenar.Caption=3",
        "AngkaBenar.AccessibleName=Angka Benar: 3", "PosisiBenar.Caption=1",
        "PosisiBenar.AccessibleName=Posisi Benar: 1",
        "Hasil.Announcement=Tebakan ke 12: 1239, Angka Benar: 3, Posisi Benar: 1"}},
      {"a secret shown in part is not announced",
       [](TRUtamaState& s) { s.D1.Visible = s.D2.Visible = s.D3.Visible = true; },
       {"D1.Visible=1", "D2.Visible=1", "D3.Visible=1", "D1.AccessibleName=Angka rahasia 1: D1",
        "D2.AccessibleName=Angka rahasia 2: D2", "D3.AccessibleName=Angka rahasia 3: D3"}},
      {"the secret announced once all of it is shown",
       [](TRUtamaState& s) {
         // The digits are announced together, in the order D1 to D4, only when all four are
         // visible. The case before shows three of them and expects no Tengah row, so a partly
         // shown secret stays unannounced.
         s.D1 = {"4", true};
         s.D2 = {"0", true};
         s.D3 = {"2", true};
         s.D4 = {"8", true};
       },
       {"D1.Caption=4", "D2.Caption=0", "D3.Caption=2", "D4.Caption=8", "D1.Visible=1",
        "D2.Visible=1", "D3.Visible=1", "D4.Visible=1", "D1.AccessibleName=Angka rahasia 1: 4",
        "D2.AccessibleName=Angka rahasia 2: 0", "D3.AccessibleName=Angka rahasia 3: 2",
        "D4.AccessibleName=Angka rahasia 4: 8",
        "Tengah.Announcement=Angka rahasia 1: 4, Angka rahasia 2: 0, Angka rahasia 3: 2, Angka "
        "rahasia 4: 8"}},
      {"the fields the window does not show",
       [](TRUtamaState& s) {
         // These fields belong to the record but have no row, so changing them must leave the rows
         // exactly as a fresh record's. Giving one of them a row would make this case fail.
         s.Tingkat = 2;
         s.BatasTebakan = 5;
         s.JumlahTebakan = 3;
         s.IndeksJudul = 7;
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each case starts from a new record, so no change carries over into the next one.
    TRUtamaState state;
    row.change(state);
    EXPECT_EQ(NewRows(state), row.rows);
    // Rows keep their number whatever their values; only score lines add any, one each. A fresh
    // record gives 37 rows, so the case with two score lines must give 39. This catches a row that
    // vanished, which NewRows cannot see.
    EXPECT_EQ(ShownFields(state).size(),
              ShownFields(TRUtamaState{}).size() + state.SkorList.Items.size());
  }
}

TEST(RecordView, TheScoreListGivesOneRowALineInOrder) {
  TRUtamaState state;
  // The last two lines are equal on purpose: a repeated score must be shown twice, not merged.
  state.SkorList.Items = {"1 - 1234 - 2 - 1", "2 - 5678 - 0 - 0", "2 - 5678 - 0 - 0"};
  std::vector<std::string> lines;
  for (const ShownField& field : ShownFields(state)) {
    if (field.Control == "SkorList" && field.Property == "Items") lines.push_back(field.Value);
  }
  // Compares vectors, so the order counts here as well as the contents.
  EXPECT_EQ(lines, state.SkorList.Items);
  // Every other row names a control and property once.
  const auto fields = ShownFields(state);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      // Score lines share one control and property, so they are passed over. Testing i alone is
      // enough: if only j is such a row, the properties already differ.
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
  // Only words that survive being shown are listed. 0x7F000000 would read back as 0, since its top
  // byte is not shown, and 0x8000001F would read back as the word for WindowText.
  for (const std::uint32_t word : {0x000000FFu, 0x00FF00FFu, 0x00123456u, 0x00000000u, 0x00FFFFFFu,
                                   0x8000000Fu, 0x80000000u, 0x8000001Eu}) {
    TRUtamaState state;
    state.Bawah.Font.Color = word;
    // The word goes through both directions: 0x000000FF is shown as #ff0000, and reading it must
    // put red back in the lowest byte.
    EXPECT_EQ(ColourWord(ValueOf(ShownFields(state), "Bawah", "Font.Color")), word) << word;
  }
  // The fallback is itself a system colour word: the 0x80 top byte with the look's index below it.
  const std::uint32_t fallback = 0x80000000u | look::kFallbackSystemColour;
  // A colour needs exactly six hex digits after the #, so five and seven are both refused, as are
  // a bad last digit, an unknown name and an empty text.
  for (std::string_view odd : {"", "#12345", "#12345g", "Purple", "#1234567"}) {
    EXPECT_EQ(ColourWord(odd), fallback) << odd;
  }
  // Upper and lower case may be mixed. The pairs are red A0, green b1 and blue C2, and the word
  // holds them in reverse: 0x00C2B1A0.
  EXPECT_EQ(ColourWord("#A0b1C2"), 0x00C2B1A0u);
  // The hex digits' edges, and the bytes beside them.
  EXPECT_EQ(ColourWord("#09afAF"), 0x00AFAF09u);
  // Covers the other ends of the ranges, 9, F and f, as the high or low half of a pair.
  EXPECT_EQ(ColourWord("#90FAfa"), 0x00FAFA90u);
  // These characters sit directly beside the valid ranges in ASCII: / and : around 0 to 9, the
  // backquote and g around a to f, @ and G around A to F. A range test that is off by one would
  // accept one of them. The last two texts put the bad character at the very end and replace the
  // leading #, with the length still right.
  for (std::string_view odd :
       {"#0/0000", "#0:0000", "#0`0000", "#0g0000", "#0@0000", "#0G0000", "#00000/", "-0180c0"}) {
    EXPECT_EQ(ColourWord(odd), fallback) << odd;
  }
}

}  // namespace
}  // namespace bempo
