/*
 * Replaces what Qt tells a screen reader about single widgets that the window picks out.
 * SilenceCaption and TellTextWhole both go through Mark, which sets a dynamic property on the
 * widget and drops the interface Qt may hold for it. When Qt next asks for one, FieldFactory reads
 * the property and makes a SilentAccessible or a WholeTextAccessible. Widgets without a mark are
 * left to Qt.
 */
#include "qt/FieldAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace bempo {

namespace {

// Mark sets these properties and FieldFactory reads them; a widget that never got one reads as
// false.
constexpr char kSilent[] = "bempoSilentCaption";
constexpr char kWhole[] = "bempoTextWhole";

// Nothing to tell: no name (Qt would name it by its group box) and no text.
class SilentAccessible : public QAccessibleWidget {
 public:
  explicit SilentAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name || kind == QAccessible::Value ? QString()
                                                                   : QAccessibleWidget::text(kind);
  }
};

// The line edit as Qt tells it (its role, states, text, selection and caret), but for the
// attributes' runs.
class WholeTextAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
 public:
  explicit WholeTextAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Each interface is a separate base with its own address, and the caller gets a bare void*, so
    // each needs its own cast.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value) {
      Edit()->setText(text);
    } else {
      QAccessibleWidget::setText(kind, text);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (Edit()->isReadOnly()) {
      state.readOnly = true;
    } else {
      state.editable = true;
    }
    state.selectableText = true;
    return state;
  }

  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // Index 0 is the one selection a line edit can have; for others the range stays empty at 0, 0.
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = Edit()->selectionStart();
    *end = Edit()->selectionEnd();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) Edit()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    // end is exclusive, so the length is the difference: 1 to 3 selects two characters.
    if (index == 0) Edit()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QRect characterRect(int offset) const override {
    // From the font, from the text's left edge: near enough for a reader's review cursor.
    const QString text = Edit()->text();
    const QFontMetrics metrics(Edit()->font());
    const QRect area = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
    // The left edge is the width of the text before offset: in "1123", offset 2 starts after "11"
    // and is as wide as "2". At offset 4 no character is left, so the width is 0.
    const QPoint at(area.left() + metrics.horizontalAdvance(text.left(offset)), area.top());
    return {Edit()->mapToGlobal(at),
            QSize(metrics.horizontalAdvance(text.mid(offset, 1)), area.height())};
  }
  int offsetAtPoint(const QPoint& point) const override {
    // The point comes in screen coordinates, but the widget looks up positions in its own.
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
  }
  // A line edit scrolls to keep its caret in view, so moving the caret brings the start of the
  // range into sight.
  void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Deleting and inserting come here too, with an empty text or an empty range. On "1123",
  // replacing 1 to 3 with "9" gives "193". setText then leaves the caret at the end of the new
  // text.
  void replaceText(int start, int end, const QString& text) override {
    Edit()->setText(Edit()->text().replace(start, end - start, text));
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* FieldFactory(const QString&, QObject* object) {
  // The widget check must come first, since the cast for a silent caption is static and relies on
  // it.
  if (!object || !object->isWidgetType()) return nullptr;
  if (object->property(kSilent).toBool()) {
    return new SilentAccessible(static_cast<QWidget*>(object));
  }
  if (auto* edit = qobject_cast<QLineEdit*>(object); edit && edit->property(kWhole).toBool()) {
    return new WholeTextAccessible(edit);
  }
  // With nullptr Qt goes on to its other ways of finding an interface for the object.
  return nullptr;
}

// Marks the widget for the factory; an interface Qt made before (as the layout set the
// widget's text) goes, so that the next one asked for is the factory's.
void Mark(QWidget& widget, const char* property) {
  static const bool installed = [] {
    QAccessible::installFactory(FieldFactory);
    return true;
  }();
  (void)installed;
  widget.setProperty(property, true);
  // The query makes an interface if there was none, and that one is dropped as well. The property
  // is set by now, so whichever is made next finds the mark.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

}  // namespace

void SilenceCaption(QLabel& caption) { Mark(caption, kSilent); }

void TellTextWhole(QLineEdit& edit) { Mark(edit, kWhole); }

}  // namespace bempo
