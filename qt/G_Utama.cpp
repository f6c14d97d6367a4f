#include "qt/G_Utama.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QValidator>
#include <cassert>
#include <exception>

#include "core/Game.h"
#include "core/Messages.h"
#include "qt/Dialogs.h"
#include "qt/Latin1.h"
#include "qt/Look.h"
#include "ui_RUtama.h"
#include "window/Handlers.h"
#include "window/Shell.h"

namespace bempo {

namespace {

constexpr int kTickMs = 500;
constexpr int kHintShownMs = 2500;

static_assert(kKeyF1 == Qt::Key_F1 && 'A' == Qt::Key_A && '0' == Qt::Key_0);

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

KeyPress KeyPressOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  return {event.key(), modifiers.testFlag(Qt::ShiftModifier),
          modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier),
          modifiers.testFlag(Qt::MetaModifier)};
}

}  // namespace

// What the window offers the handlers: every box shows the record as it stands.
class TRUtama::Services : public WindowServices {
 public:
  explicit Services(TRUtama& window) : window_(window) {}
  RandomSource& Random() override { return window_.random_; }
  void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) override {
    window_.Render();
    window_.dialogs_.ShowMessageBox(Text(text), kind, button);
  }
  std::string AskText(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override {
    window_.Render();
    return Bytes(window_.dialogs_.AskText(Text(caption), Text(prompt), Text(defaultText)));
  }
  void Beep() override { window_.dialogs_.Beep(); }
  void CloseMainWindow() override { window_.close(); }

 private:
  TRUtama& window_;
};

TRUtama::TRUtama(Dialogs& dialogs, RandomSource::Clock clock)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::RUtamaClient>()),
      services_(std::make_unique<Services>(*this)),
      dialogs_(dialogs),
      random_(std::move(clock)) {
  setObjectName(QStringLiteral("RUtama"));
  InstallFontSubstitutes();
  // Text grows with the logical resolution of the screen, and the layout grows with it.
  scale_ = LayoutScale(logicalDpiY());
  setFont(WindowFont(scale_));
  auto* client = new QWidget(this);
  ui_->setupUi(client);
  setCentralWidget(client);
  digits_ = {ui_->D1, ui_->D2, ui_->D3, ui_->D4};
  BuildMenu();
  ApplyLook(*client, scale_);
  SetUpControls();
  ScaleLayout(*client, scale_);
  client->setFixedSize(client->size());
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  ConnectEvents();
  qApp->installEventFilter(this);

  // The title animation runs from the creation of the window to its end. Like the controls,
  // the timer belongs to the window and goes by its own name.
  anim_.setObjectName(QStringLiteral("Anim"));
  anim_.setParent(this);
  anim_.setInterval(kTickMs);
  anim_.start();
  Run(SiapSiap);
}

TRUtama::~TRUtama() = default;

void TRUtama::SetUpControls() {
  ui_->Tebakan->setStyleSheet(
      QStringLiteral("QLineEdit { border: 1px solid palette(dark); padding: 0px; }"));
  ui_->Tebakan->setValidator(new UpperCaseValidator(ui_->Tebakan));
  ui_->Tebakan->setAccessibleName(ui_->AsBak->text());
  ui_->SkorList->setUniformItemSizes(true);
  ui_->SkorList->setToolTipDuration(kHintShownMs);
  ui_->SkorList->setAccessibleName(Text(text::kScoreListName));
  ui_->SkorList->setAccessibleDescription(ui_->SkorList->toolTip());
  // Clicks on these belong to them, not to the panel beneath.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           ui_->AsBak, ui_->D1, ui_->D2, ui_->D3, ui_->D4, ui_->Hasil, ui_->Gaya, ui_->SkorList}) {
    widget->setAttribute(Qt::WA_NoMousePropagation);
  }
  for (QPushButton* button : {ui_->T1, ui_->T2, ui_->Aksi}) button->setAutoDefault(true);
  // The captions of the results are sized to their text.
  for (QLabel* caption : {ui_->Label1, ui_->Label2, ui_->Label3}) caption->adjustSize();
}

void TRUtama::ConnectEvents() {
  connect(ui_->T1, &QPushButton::clicked, this, [this] { Run(T1Click); });
  connect(ui_->T2, &QPushButton::clicked, this, [this] { Run(T2Click); });
  connect(ui_->Aksi, &QPushButton::clicked, this, [this] { Run(AksiClick); });
  connect(ui_->Tengah, &MiddlePanel::clicked, this, [this] { Run(NahLo); });
  gaya_ = new QButtonGroup(this);
  gaya_->addButton(ui_->GayaItem0, 0);
  gaya_->addButton(ui_->GayaItem1, 1);
  gaya_->addButton(ui_->GayaItem2, 2);
  // Toggled, not clicked: the arrow keys and a screen reader's toggle select too.
  connect(gaya_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) Run(GayaClick);
  });
  connect(&anim_, &QTimer::timeout, this, [this] {
    CopyPlayerFields();
    AnimTimer(state_, *services_);
    Render();
  });
}

bool TRUtama::BoxIsOpen() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != this;
}

void TRUtama::CopyPlayerFields() {
  state_.Tebakan.Text = Bytes(ui_->Tebakan->text());
  state_.Gaya.ItemIndex = gaya_->checkedId();
}

void TRUtama::Run(Handler handler) {
  assert(handler);
  // While a box is open nothing of the window runs, not even through accessibility. A screen
  // reader's toggle has moved the level already: it goes back to the record's.
  if (BoxIsOpen()) {
    RenderLevel();
    return;
  }
  CopyPlayerFields();
  try {
    handler(state_, *services_);
  } catch (const std::exception& error) {
    dialogs_.ShowSystemError(QString::fromLocal8Bit(error.what()));
  } catch (...) {
    dialogs_.ShowSystemError(Text(text::kUnknownError));
  }
  Render();
}

// The close of the window: false refuses it.
bool TRUtama::RunKeluar() {
  CopyPlayerFields();
  CloseAction action = CloseAction::Hide;
  Keluar(state_, *services_, action);
  return action != CloseAction::None;
}

bool TRUtama::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !activated_) {
    // Only the first activation greets the player; boxes hand the activation back.
    activated_ = true;
    ui_->T1->setFocus(Qt::ActiveWindowFocusReason);
    QMetaObject::invokeMethod(
        this, [this] { Run(Bempo); }, Qt::QueuedConnection);
  }
  return QMainWindow::event(event);
}

void TRUtama::closeEvent(QCloseEvent* event) {
  // A log-off ends the game without a word; a second close during the farewell is refused.
  if (sessionEnding_) {
    event->accept();
    return;
  }
  if (closing_ || BoxIsOpen()) {
    event->ignore();
    return;
  }
  closing_ = true;
  const bool close = RunKeluar();
  closing_ = false;
  close ? event->accept() : event->ignore();
}

bool TRUtama::eventFilter(QObject* watched, QEvent* event) {
  // The session manager's request to end the program arrives as a Quit to the application.
  if (watched == qApp && event->type() == QEvent::Quit) sessionEnding_ = true;
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) return OfferKey(event);
  }
  return QMainWindow::eventFilter(watched, event);
}

// Every key is offered to the menu before the focused control sees it.
bool TRUtama::OfferKey(QEvent* event) {
  if (QApplication::activePopupWidget() || BoxIsOpen()) return false;
  const bool press = event->type() == QEvent::KeyPress;
  const std::uint16_t shortcut = ShortcutValue(KeyPressOf(*static_cast<QKeyEvent*>(event)));
  if (shortcut == kCloseShortcut) {
    event->accept();
    if (press) close();
    return true;
  }
  const ShortcutOutcome outcome = OfferShortcut(state_, shortcut);
  if (!outcome.UsedUp) return false;
  event->accept();
  if (press && outcome.Command) Run(outcome.Command);
  return true;
}

}  // namespace bempo
