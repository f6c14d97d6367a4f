#include "qt/MainWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QValidator>

#include "qt/Announcer.h"
#include "qt/Boxes.h"
#include "qt/Controls.h"
#include "qt/FieldAccessible.h"
#include "qt/Keys.h"
#include "qt/Latin1.h"
#include "ui_RUtama.h"
#include "window/Look.h"

namespace bempo {

namespace {

// Letters become capitals as they are typed or pasted, where Latin-1 has the capital.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar& c : input) {
      const QChar upper = c.toUpper();
      if (upper.unicode() <= 0xFF) c = upper;
    }
    return Acceptable;
  }
};

}  // namespace

TRUtama::TRUtama(Boxes& dialogs, std::string applicationTitle, RandomSource::Clock clock,
                 const QFont& desktopFont)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::RUtamaClient>()),
      dialogs_(dialogs),
      session_(*this, std::move(applicationTitle), std::move(clock)) {
  setObjectName(QStringLiteral("RUtama"));
  InstallFontSubstitutes();
  // Text grows with the logical resolution of the screen and the desktop's font, and the
  // layout grows with it.
  scale_ = LayoutScale(logicalDpiY(), desktopFont);
  setFont(LookFont(look::kWindowFont, scale_));
  auto* client = new QWidget(this);
  ui_->setupUi(client);
  setCentralWidget(client);
  BuildMenu();
  ApplyLook(*client, scale_);
  SetUpControls();
  ScaleLayout(*client, scale_);
  client->setFixedSize(client->size());
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConnectEvents();
  announcer_ = new Announcer(ui_->Tengah);
  FindControls();
  qApp->installEventFilter(this);

  // The title animation runs from the creation of the window to its end. Like the controls,
  // the timer belongs to the window and goes by its own name.
  anim_.setObjectName(QStringLiteral("Anim"));
  anim_.setParent(this);
  anim_.setInterval(look::kTickMs);
  anim_.start();
  session_.Created();
}

TRUtama::~TRUtama() = default;

void TRUtama::SetUpControls() {
  ui_->Tebakan->setStyleSheet(
      QStringLiteral("QLineEdit { border: 1px solid palette(dark); padding: 0px; }"));
  ui_->Tebakan->setValidator(new UpperCaseValidator(ui_->Tebakan));
  ui_->Tebakan->setAccessibleName(ui_->AsBak->text());
  ui_->SkorList->setUniformItemSizes(true);
  ui_->SkorList->setToolTipDuration(look::kHintShownMs);
  ui_->SkorList->setAccessibleDescription(ui_->SkorList->toolTip());
  // Clicks on these belong to them, not to the panel beneath.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           ui_->AsBak, ui_->D1, ui_->D2, ui_->D3, ui_->D4, ui_->Hasil, ui_->Gaya, ui_->SkorList}) {
    widget->setAttribute(Qt::WA_NoMousePropagation);
  }
  for (QPushButton* button : {ui_->T1, ui_->T2, ui_->Aksi}) button->setAutoDefault(true);
  // The captions of the results are sized to their text.
  for (QLabel* caption : {ui_->Label1, ui_->Label2, ui_->Label3}) {
    caption->adjustSize();
    SilenceCaption(*caption);
  }
  TellTextWhole(*ui_->Tebakan);
}

void TRUtama::ConnectEvents() {
  connect(ui_->T1, &QPushButton::clicked, this, [this] { session_.Clicked(Control::T1); });
  connect(ui_->Aksi, &QPushButton::clicked, this, [this] { session_.Clicked(Control::Aksi); });
  connect(ui_->T2, &QPushButton::clicked, this, [this] { session_.Clicked(Control::T2); });
  connect(ui_->Tengah, &MiddlePanel::clicked, this, [this] { session_.Clicked(Control::Tengah); });
  gaya_ = new QButtonGroup(this);
  gaya_->addButton(ui_->GayaItem0, 0);
  gaya_->addButton(ui_->GayaItem1, 1);
  gaya_->addButton(ui_->GayaItem2, 2);
  // Toggled, not clicked: the arrow keys and a screen reader's toggle select too.
  connect(gaya_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) session_.Clicked(Control::Gaya);
  });
  connect(&anim_, &QTimer::timeout, this, [this] { session_.Tick(); });
}

bool TRUtama::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !focusedOnce_) {
    focusedOnce_ = true;
    ui_->T1->setFocus(Qt::ActiveWindowFocusReason);
  }
  if (event->type() == QEvent::WindowActivate) {
    // Queued, so that a box opens once the activation is complete.
    QMetaObject::invokeMethod(
        this, [this] { session_.Activated(); }, Qt::QueuedConnection);
  }
  return QMainWindow::event(event);
}

void TRUtama::closeEvent(QCloseEvent* event) {
  const bool nested = inCloseEvent_;
  inCloseEvent_ = true;
  const bool close = session_.CloseAsked();
  inCloseEvent_ = nested;
  close ? event->accept() : event->ignore();
}

void TRUtama::End() {
  anim_.stop();
  // From inside closeEvent the close is under way; anywhere else it starts here. With the
  // last window closed, the event loop ends with 0.
  if (!inCloseEvent_) close();
}

bool TRUtama::eventFilter(QObject* watched, QEvent* event) {
  // The session manager's request to end the program arrives as a Quit to the application.
  if (watched == qApp && event->type() == QEvent::Quit) session_.SessionEnding();
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) return OfferKey(event);
  }
  return QMainWindow::eventFilter(watched, event);
}

// Every key is offered to the menu before the focused control sees it; an open menu keeps
// its keys.
bool TRUtama::OfferKey(QEvent* event) {
  if (QApplication::activePopupWidget()) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  const std::uint16_t shortcut = ShortcutValue(key);
  const bool usedUp = event->type() == QEvent::KeyPress ? session_.KeyOffered(shortcut)
                                                        : session_.KeyBelongsToMenu(shortcut);
  if (usedUp) {
    event->accept();
    return true;
  }
  // F10, the desktop's key for the menu bar, where the menu has no use for it.
  if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier) {
    if (event->type() == QEvent::KeyPress) OpenMenu();
    event->accept();
    return true;
  }
  // The bar's access keys too, so that they keep their turn among the keys: Qt's bridge to a
  // screen reader holds each key press until the reader has seen it, but Qt matches an access
  // key before that, and on a busy machine the menu opened by Alt+B was then closed by the
  // held Alt.
  if (QAction* bar = BarItemOfAccessKey(key)) {
    if (event->type() == QEvent::KeyPress) OpenMenu(bar);
    event->accept();
    return true;
  }
  return false;
}

void TRUtama::ShowBox(const Box& box) {
  dialogs_.ShowBox(box);
  QMetaObject::invokeMethod(
      this, [this] { SayAnnouncements(); }, Qt::QueuedConnection);
}

std::optional<std::string> TRUtama::AskText(const std::string& caption, const std::string& prompt,
                                            const std::string& defaultText) {
  const std::optional<QString> answer =
      dialogs_.AskText(Text(caption), Text(prompt), Text(defaultText));
  QMetaObject::invokeMethod(
      this, [this] { SayAnnouncements(); }, Qt::QueuedConnection);
  if (!answer) return std::nullopt;
  return Bytes(*answer);
}

void TRUtama::Beep() { dialogs_.Beep(); }

std::string TRUtama::GuessText() { return Bytes(ui_->Tebakan->text()); }

int TRUtama::Level() { return gaya_->checkedId(); }

}  // namespace bempo
