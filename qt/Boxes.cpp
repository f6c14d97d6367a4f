/*
 * Shows the game's modal boxes and asks for a line of text. Each call builds its dialog on the
 * stack with the active window as parent, runs it through ExecCentred, which blocks until it
 * closes, and then reads the answer from the dialog. A message box keeps its answer apart from the
 * dialog code, which is Accepted however it ends; the text prompt relies on that code to tell OK
 * from Cancel.
 */
#include "qt/Boxes.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

#include "qt/Latin1.h"

namespace bempo {

namespace {

constexpr int kIconSize = 32;

// CustomizeWindowHint drops the default decorations, so the title and the close button are the
// ones asked for, with no minimise or maximise.
Qt::WindowFlags DialogFlags() {
  return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
         Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

QScreen* ScreenOf(QWidget* widget) {
  if (widget && widget->screen()) return widget->screen();
  return QGuiApplication::primaryScreen();
}

// Runs a dialog centred on the screen and hands the activation back to the window that
// had it: a window manager may not do that by itself.
int ExecCentred(QDialog& dialog) {
  // A QPointer turns null if the window is destroyed while the dialog's event loop runs, so the
  // activation below is skipped instead of reaching a dead widget.
  QPointer<QWidget> previous = QApplication::activeWindow();
  // The size must be settled before centring. On a 1920x1080 screen at 0,0 a 300x120 dialog goes
  // to 959-149, 539-59, that is 810,480.
  dialog.adjustSize();
  if (QScreen* screen = ScreenOf(previous)) {
    dialog.move(screen->geometry().center() - dialog.rect().center());
  }
  const int result = dialog.exec();
  if (previous) previous->activateWindow();
  return result;
}

// A free function because inside TextPrompt the name Text means that class's own member, which
// hides the conversion used here.
QString ButtonText(MessageButton button) { return Text(ButtonCaption(button)); }

std::optional<QStyle::StandardPixmap> IconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information: return QStyle::SP_MessageBoxInformation;
    case BoxIcon::Error: return QStyle::SP_MessageBoxCritical;
    case BoxIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case BoxIcon::None: break;
  }
  return std::nullopt;
}

class MessageBox : public QDialog {
 public:
  MessageBox(QWidget* parent, const Box& box)
      : QDialog(parent, DialogFlags()), button_(box.Button) {
    setWindowTitle(Text(box.Caption));
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // Without an icon the text takes column 0 and the button row spans one column; with one, the
    // text moves to column 1 and the row spans both.
    int textColumn = 0;
    if (const auto icon = IconOf(box.Icon)) {
      auto* iconLabel = new QLabel(this);
      // The style's built-in picture: no icon file to load, no image plugin to probe.
      iconLabel->setPixmap(
          style()->standardPixmap(*icon, nullptr, this).scaled(kIconSize, kIconSize));
      iconLabel->setFixedSize(kIconSize, kIconSize);
      grid->addWidget(iconLabel, 0, 0, Qt::AlignTop);
      textColumn = 1;
    }
    grid->addWidget(MakeTextLabel(Text(box.Text)), 0, textColumn, Qt::AlignTop | Qt::AlignLeft);

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* push = new QPushButton(ButtonText(button_), this);
    push->setDefault(true);
    push->setAutoDefault(true);
    push->setFocus();
    connect(push, &QPushButton::clicked, this, [this] { Finish(button_); });
    row->addWidget(push);
    row->addStretch();
    grid->addLayout(row, 1, 0, 1, textColumn + 1);
  }

  MessageButton Result() const { return result_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // The keypad flag is masked out so that it doesn't count as a modifier.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
      // OK and Cancel answer Escape; a lone Yes does not.
      if (button_ != MessageButton::Yes) Finish(button_);
      // Returns for a lone Yes too: passed on, Escape would make QDialog call reject and answer
      // Cancel.
      return;
    }
    // Shift+Y counts as well; with Ctrl or Alt the key goes on to QDialog.
    if (event->key() == Qt::Key_Y && button_ == MessageButton::Yes &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
      Finish(MessageButton::Yes);
      return;
    }
    QDialog::keyPressEvent(event);
  }
  // The title bar's close counts as Cancel.
  void reject() override { Finish(MessageButton::Cancel); }

 private:
  QLabel* MakeTextLabel(QString text) {
    // Replaced before measuring, so that the bounds below count the same line breaks the label
    // shows.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    // As wide as the widest line, wrapped at half the screen.
    const QScreen* screen = ScreenOf(parentWidget());
    const int maxWidth = screen ? screen->geometry().width() / 2 : 400;
    // The height of 1000000 leaves the text room to wrap downwards; only the width limits it, 960
    // on a screen 1920 wide.
    const QRect bounds =
        label->fontMetrics().boundingRect(QRect(0, 0, maxWidth, 1000000), Qt::TextWordWrap, text);
    label->setFixedSize(bounds.size());
    return label;
  }

  // Every way of answering ends here. The result is set before done closes the dialog and lets
  // exec return.
  void Finish(MessageButton result) {
    result_ = result;
    done(QDialog::Accepted);
  }

  MessageButton button_;
  MessageButton result_ = MessageButton::Cancel;
};

class TextPrompt : public QDialog {
 public:
  TextPrompt(QWidget* parent, const QString& caption, const QString& prompt,
             const QString& defaultText)
      : QDialog(parent, DialogFlags()) {
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(prompt, this);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    edit_ = new QLineEdit(defaultText, this);
    // Also cuts a default text that is longer than the limit.
    edit_->setMaxLength(kPromptMaxLength);
    edit_->setMinimumWidth(label->sizeHint().width());
    // The prompt names the edit box (as its label, not a second name), so that a screen
    // reader says it once as the box opens.
    label->setBuddy(edit_);
    column->addWidget(edit_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(ButtonText(MessageButton::OK), this);
    auto* cancel = new QPushButton(ButtonText(MessageButton::Cancel), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    column->addLayout(row);
    // With the default selected, the first character typed replaces it.
    edit_->selectAll();
    edit_->setFocus();
  }

  QString Text() const { return edit_->text(); }

 private:
  QLineEdit* edit_;
};

}  // namespace

MessageButton QtBoxes::ShowBox(const Box& box) {
  MessageBox dialog(QApplication::activeWindow(), box);
  ExecCentred(dialog);
  return dialog.Result();
}

std::optional<QString> QtBoxes::AskText(const QString& caption, const QString& prompt,
                                        const QString& defaultText) {
  TextPrompt dialog(QApplication::activeWindow(), caption, prompt, defaultText);
  // Cancel, Escape and the close button give no value, while OK on an emptied line gives an empty
  // string, so callers can tell the two apart.
  if (ExecCentred(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

void QtBoxes::Beep() { QApplication::beep(); }

}  // namespace bempo
