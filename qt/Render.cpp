#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <cassert>

#include "core/Messages.h"
#include "qt/Colours.h"
#include "qt/G_Utama.h"
#include "qt/Latin1.h"
#include "qt/Look.h"
#include "ui_RUtama.h"

// The window's rendering: every field of the record to its widget, a widget set only where its
// value differs, so the caret, the selection and the list's scroll position stay put.
namespace bempo {

namespace {

constexpr int kScoreLineHeight = 13;

// A disabled control passes its clicks to the panel beneath it.
void SetControlEnabled(QWidget* widget, bool enabled) {
  if (widget->isEnabled() != enabled) widget->setEnabled(enabled);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void SetText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void SetAccessibleName(QWidget* widget, const QString& name) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

std::array<const DigitLabelFields*, 4> Digits(const TRUtamaState& s) {
  return {&s.D1, &s.D2, &s.D3, &s.D4};
}

bool IsCount(const std::string& caption) {
  bool count = !caption.empty();
  for (char c : caption) count = count && c >= '0' && c <= '9';
  return count;
}

}  // namespace

void TRUtama::Render() {
  const TRUtamaState& s = state_;
  if (windowTitle() != Text(s.RUtama.Caption)) setWindowTitle(Text(s.RUtama.Caption));
  QWidget* client = centralWidget();
  if (client->palette().color(QPalette::Window) != ColourOf(s.RUtama.Color)) {
    SetBackground(client, QPalette::Window, ColourOf(s.RUtama.Color));
  }
  SetText(ui_->Atas, Text(s.Atas.Caption));
  const auto digits = Digits(s);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A hidden digit holds no text: a screen reader would read it out.
    SetText(digits_[i], digits[i]->Visible ? Text(digits[i]->Caption) : QString());
    if (digits_[i]->isVisibleTo(client) != digits[i]->Visible) {
      digits_[i]->setVisible(digits[i]->Visible);
    }
  }
  SetControlEnabled(ui_->T1, s.T1.Enabled);
  SetControlEnabled(ui_->T2, s.T2.Enabled);
  SetControlEnabled(ui_->Aksi, s.Aksi.Enabled);
  if (ui_->Aksi->text() != Text(s.Aksi.Caption)) ui_->Aksi->setText(Text(s.Aksi.Caption));
  RenderMenu();
  SetControlEnabled(ui_->Tebakan, s.Tebakan.Enabled);
  if (ui_->Tebakan->text() != Text(s.Tebakan.Text)) ui_->Tebakan->setText(Text(s.Tebakan.Text));
  RenderLevel();
  SetText(ui_->TebakanKe, Text(s.TebakanKe.Caption));
  SetText(ui_->AngkaBenar, Text(s.AngkaBenar.Caption));
  SetText(ui_->PosisiBenar, Text(s.PosisiBenar.Caption));
  RenderScoreList();
  SetTextColour(ui_->Bawah, ColourOf(s.Bawah.Font.Color));
  RenderAccessibleNames();
}

void TRUtama::RenderLevel() {
  SetControlEnabled(ui_->Gaya, state_.Gaya.Enabled);
  if (gaya_->checkedId() == state_.Gaya.ItemIndex) return;
  const QSignalBlocker blocker(gaya_);
  if (QAbstractButton* item = gaya_->button(state_.Gaya.ItemIndex)) {
    item->setChecked(true);
    return;
  }
  gaya_->setExclusive(false);
  for (QAbstractButton* item : gaya_->buttons()) item->setChecked(false);
  gaya_->setExclusive(true);
}

void TRUtama::RenderScoreList() {
  // New lines are appended, so the list keeps its scroll position and selection.
  QListWidget* list = ui_->SkorList;
  const auto& items = state_.SkorList.Items;
  bool prefix = static_cast<std::size_t>(list->count()) <= items.size();
  for (int row = 0; prefix && row < list->count(); ++row) {
    prefix = list->item(row)->text() == Text(items[static_cast<std::size_t>(row)]);
  }
  if (!prefix) list->clear();
  for (std::size_t row = static_cast<std::size_t>(list->count()); row < items.size(); ++row) {
    auto* item = new QListWidgetItem(Text(items[row]));
    item->setSizeHint(QSize(0, qRound(kScoreLineHeight * scale_)));
    list->addItem(item);
  }
  assert(static_cast<std::size_t>(list->count()) == items.size());
}

void TRUtama::RenderAccessibleNames() {
  // A screen reader hears each value with its caption; a hidden digit tells nothing.
  const TRUtamaState& s = state_;
  SetAccessibleName(ui_->AngkaBenar,
                    ui_->Label1->text() + QStringLiteral(": ") + Text(s.AngkaBenar.Caption));
  SetAccessibleName(ui_->PosisiBenar,
                    ui_->Label2->text() + QStringLiteral(": ") + Text(s.PosisiBenar.Caption));
  SetAccessibleName(ui_->TebakanKe,
                    ui_->Label3->text() + QStringLiteral(": ") + Text(s.TebakanKe.Caption));
  SetAccessibleName(ui_->Atas, IsCount(s.Atas.Caption)
                                   ? Text(text::kGuessCountName) + Text(s.Atas.Caption)
                                   : Text(s.Atas.Caption));
  const auto digits = Digits(s);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    SetAccessibleName(digits_[i],
                      digits[i]->Visible
                          ? Text(text::kSecretDigitName).arg(i + 1).arg(Text(digits[i]->Caption))
                          : QString());
  }
}

}  // namespace bempo
