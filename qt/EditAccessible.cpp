/*
 * Gives screen readers an accessible object for a QLineEdit that answers a request for its line
 * with the whole text. TellEditBoxLines installs a factory with Qt, and the factory wraps a line
 * edit in EditBoxAccessible when Qt asks for its interface. The wrapper keeps no copy of the text:
 * it reads the widget at the time of the call.
 */
#include "qt/EditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace bempo {

namespace {

class EditBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit EditBoxAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The result travels as void*, so the cast must pick the text interface's own part of the
    // object; plain this would be the wrong address.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !Edit()->isReadOnly();
    s.readOnly = Edit()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A line edit has at most one selection, so for an index other than 0 both ends stay 0.
    if (index != 0 || !Edit()->hasSelectedText()) return;
    *start = static_cast<int>(Edit()->selectionStart());
    *end = *start + static_cast<int>(Edit()->selectionLength());
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override { Edit()->deselect(); }
  // end is exclusive and the widget wants a length: 1 to 3 selects two characters.
  void setSelection(int, int start, int end) override { Edit()->setSelection(start, end - start); }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int start, int end) const override { return Edit()->text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    // These kinds ignore offset: for "1123", offsets 3 and 4 both give 0 to 4.
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary ||
        type == QAccessible::NoBoundary) {
      *start = 0;
      *end = characterCount();
      return Edit()->text();
    }
    return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* EditBoxFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("QLineEdit") && object && object->isWidgetType()) {
    auto* edit = static_cast<QLineEdit*>(object);
    // Edits that mask their input are passed over, because the wrapper would hand out their plain
    // characters.
    if (edit->echoMode() == QLineEdit::Normal) return new EditBoxAccessible(edit);
  }
  return nullptr;
}

}  // namespace

void TellEditBoxLines() {
  // The initialiser runs at the first call only, so later calls do not install the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(EditBoxFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace bempo
