#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>
#include <cassert>
#include <utility>

#include "qt/Announcer.h"
#include "qt/Colours.h"
#include "qt/Controls.h"
#include "qt/Latin1.h"
#include "qt/MainWindow.h"

// The window's painting: every field of the record, as the table of shown fields gives it, to
// the control of that name, a control set only where its value differs, so the caret, the
// selection and the list's scroll position stay put.
namespace bempo {

namespace {

// A disabled control passes its clicks to the panel beneath it.
void SetControlEnabled(QWidget* widget, bool enabled) {
  if (widget->isEnabled() != enabled) widget->setEnabled(enabled);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

bool Flag(std::string_view value) { return value == "1"; }

// A control with a "Visible" row of "0" is hidden.
bool Hidden(const std::vector<ShownField>& fields, std::string_view control) {
  return std::any_of(fields.begin(), fields.end(), [control](const ShownField& field) {
    return field.Control == control && field.Property == "Visible" && !Flag(field.Value);
  });
}

void SetCaption(QObject* control, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->text() != text) label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    if (button->text() != text) button->setText(text);
  } else if (auto* action = qobject_cast<QAction*>(control)) {
    if (action->text() != text) action->setText(text);
  } else {
    assert(!"a caption without a place");
  }
}

void SetEnabled(QObject* control, bool enabled) {
  if (auto* action = qobject_cast<QAction*>(control)) {
    if (action->isEnabled() != enabled) action->setEnabled(enabled);
  } else if (auto* widget = qobject_cast<QWidget*>(control)) {
    SetControlEnabled(widget, enabled);
  }
}

}  // namespace

void TRUtama::Paint(const TRUtamaState& state) {
  const std::vector<ShownField> fields = ShownFields(state);
  for (const ShownField& field : fields) PaintField(field, fields);
  PaintScoreList(fields);
}

void TRUtama::PaintField(const ShownField& field, const std::vector<ShownField>& fields) {
  QObject* control = Control(field.Control);
  auto* widget = qobject_cast<QWidget*>(control);
  const QString value = Text(field.Value);
  const std::string_view property = field.Property;
  if (property == "Caption") {
    if (control == this) {
      if (windowTitle() != value) setWindowTitle(value);
    } else {
      // A hidden control holds no text: a screen reader would read it out.
      SetCaption(control, Hidden(fields, field.Control) ? QString() : value);
    }
  } else if (property == "Enabled") {
    SetEnabled(control, Flag(field.Value));
  } else if (property == "Visible") {
    if (widget && widget->isHidden() == Flag(field.Value)) widget->setVisible(Flag(field.Value));
  } else if (property == "Text") {
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit && edit->text() != value) edit->setText(value);
  } else if (property == "ItemIndex") {
    PaintLevel(value.toInt());
  } else if (property == "Color") {
    // The window's colour is its client area's.
    QWidget* surface = control == this ? centralWidget() : widget;
    const QColor colour = ColourOf(field.Value);
    if (surface->palette().color(QPalette::Window) != colour) {
      SetBackground(surface, QPalette::Window, colour);
    }
  } else if (property == "Font.Color") {
    SetTextColour(widget, ColourOf(field.Value));
  } else if (property == "AccessibleName") {
    if (widget->accessibleName() != value) widget->setAccessibleName(value);
  } else if (property == "Announcement") {
    Announce(field);
  } else {
    assert(property == "Items");  // the score list, painted as a whole
  }
}

void TRUtama::Announce(const ShownField& field) {
  const QString value = Text(field.Value);
  QString& last = announced_[Text(field.Control)];
  if (last == value) return;
  last = value;
  if (value.isEmpty()) return;
  toAnnounce_ << value;
  // Queued: a box that comes with it opens first, and the announcement waits for its end.
  QMetaObject::invokeMethod(
      this, [this] { SayAnnouncements(); }, Qt::QueuedConnection);
}

void TRUtama::SayAnnouncements() {
  if (QApplication::activeModalWidget()) return;
  for (const QString& text : std::exchange(toAnnounce_, {})) announcer_->Say(text);
}

void TRUtama::PaintLevel(int index) {
  if (gaya_->checkedId() == index) return;
  const QSignalBlocker blocker(gaya_);
  if (QAbstractButton* item = gaya_->button(index)) {
    item->setChecked(true);
    return;
  }
  gaya_->setExclusive(false);
  for (QAbstractButton* item : gaya_->buttons()) item->setChecked(false);
  gaya_->setExclusive(true);
}

void TRUtama::PaintScoreList(const std::vector<ShownField>& fields) {
  QListWidget* list = nullptr;
  QStringList lines;
  for (const ShownField& field : fields) {
    if (field.Property != "Items") continue;
    list = qobject_cast<QListWidget*>(Control(field.Control));
    lines << Text(field.Value);
  }
  // With no lines, the list that had them is emptied.
  if (list) scoreList_ = list;
  list = scoreList_;
  if (!list) return;
  // New lines are appended, so the list keeps its scroll position and selection.
  bool prefix = list->count() <= lines.size();
  for (int row = 0; prefix && row < list->count(); ++row) {
    prefix = list->item(row)->text() == lines[row];
  }
  if (!prefix) list->clear();
  for (qsizetype row = list->count(); row < lines.size(); ++row) {
    auto* item = new QListWidgetItem(lines[row]);
    item->setSizeHint(QSize(0, qRound(look::kScoreLineHeight * scale_)));
    list->addItem(item);
  }
  assert(list->count() == lines.size());
}

QObject* TRUtama::Control(std::string_view name) const {
  QObject* control = controls_.value(Text(name));
  assert(control);
  return control;
}

void TRUtama::FindControls() {
  controls_.insert(objectName(), this);
  for (QObject* child : findChildren<QObject*>()) {
    if (!child->objectName().isEmpty()) controls_.insert(child->objectName(), child);
  }
}

}  // namespace bempo
