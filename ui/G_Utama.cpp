#include "ui/G_Utama.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>
#include <exception>

#include "core/Game.h"
#include "ui/Colours.h"
#include "ui/Dialogs.h"
#include "ui/Handlers.h"
#include "ui_RUtama.h"

namespace bempo {

namespace {

constexpr int kTickMs = 500;
constexpr double kDesignDpi = 96.0;  // the layout and its fonts were drawn for this
constexpr int kScoreLineHeight = 13;
constexpr int kHintShownMs = 2500;

QString Text(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString& text) { return text.toLatin1().toStdString(); }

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

QFont PixelFont(const QString& family, int pixelSize, bool bold, double scale = 1.0) {
  QFont font(family);
  font.setPixelSize(qRound(pixelSize * scale));
  font.setBold(bold);
  return font;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  if (palette.color(QPalette::WindowText) == colour) return;
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The shortcut value of a key: its virtual-key code and the modifiers held; 0 for keys the
// menu cannot have.
std::uint16_t ShortcutValue(const QKeyEvent& event) {
  const int key = event.key();
  std::uint16_t code = 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    code = static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    code = static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    code = static_cast<std::uint16_t>(kVkF1 + (key - Qt::Key_F1));
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (code == 0 || (modifiers & Qt::MetaModifier)) return 0;
  if (modifiers & Qt::ShiftModifier) code |= kShift;
  if (modifiers & Qt::ControlModifier) code |= kCtrl;
  if (modifiers & Qt::AltModifier) code |= kAlt;
  return code;
}

QString MenuText(std::string_view caption) {
  return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
}

// The key an item shows beside its caption and tells a screen reader as its key binding.
// Qt's own shortcut handling never sees it: the window offers every key to the menu itself.
void ShowShortcut(QAction* action, std::uint16_t shortcut) {
  if (shortcut == 0) return;
  action->setShortcut(QKeySequence::fromString(QString::fromStdString(ShortcutText(shortcut)),
                                               QKeySequence::PortableText));
  action->setShortcutContext(Qt::WidgetShortcut);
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

TRUtama::TRUtama(Dialogs& dialogs, ShellHandlers shell, RandomSource::Clock clock)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::RUtamaClient>()),
      services_(std::make_unique<Services>(*this)),
      dialogs_(dialogs),
      shell_(shell),
      random_(std::move(clock)) {
  setObjectName(QStringLiteral("RUtama"));
  InstallFontSubstitutes();
  // Text grows with the logical resolution of the screen, and the layout grows with it.
  // (A high-density screen with a device pixel ratio keeps 96 here: Qt scales it all.)
  scale_ = std::max(1.0, qRound(logicalDpiY() / kDesignDpi * 100) / 100.0);
  setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11, false, scale_));
  auto* client = new QWidget(this);
  ui_->setupUi(client);
  setCentralWidget(client);
  digits_ = {ui_->D1, ui_->D2, ui_->D3, ui_->D4};
  BuildMenu();
  ApplyFontsAndColours();
  ScaleLayout();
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

void TRUtama::BuildMenu() {
  std::array<QMenu*, kMenu.size()> menus{};
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i];
    if (!item.Visible) continue;  // rhs lives only in the model: its shortcut still works
    const bool hasChildren = std::any_of(kMenu.begin(), kMenu.end(), [&](const MenuItem& child) {
      return child.Parent == static_cast<int>(i);
    });
    QAction* action = nullptr;
    if (item.Parent < 0) {
      menus[i] = menuBar()->addMenu(MenuText(item.Caption));
      action = menus[i]->menuAction();
    } else if (hasChildren) {
      menus[i] = menus[static_cast<std::size_t>(item.Parent)]->addMenu(MenuText(item.Caption));
      action = menus[i]->menuAction();
    } else if (item.Caption == "-") {
      action = menus[static_cast<std::size_t>(item.Parent)]->addSeparator();
    } else {
      action = menus[static_cast<std::size_t>(item.Parent)]->addAction(MenuText(item.Caption));
      ShowShortcut(action, item.Shortcut);
      connect(action, &QAction::triggered, this,
              [this, i] { RunCommand(ClickMenuItem(state_, i)); });
    }
    action->setObjectName(QString::fromLatin1(item.Name.data(), item.Name.size()));
    actions_[i] = action;
  }
}

void TRUtama::ApplyFontsAndColours() {
  const QString sansSerif = QStringLiteral("MS Sans Serif");
  ui_->Atas->setFont(PixelFont(QStringLiteral("System"), 27, true, scale_));
  SetTextColour(ui_->Atas, ColourOf(0x000000FF));
  ui_->Bawah->setFont(PixelFont(sansSerif, 11, false, scale_));
  // The panels paint their own button-face colour, so a new colour of the credit line
  // repaints that line alone and not the window behind it.
  for (QWidget* panel : std::initializer_list<QWidget*>{ui_->Atas, ui_->Tengah, ui_->Bawah}) {
    SetBackground(panel, QPalette::Window, ColourOf(kClBtnFace));
  }
  for (QLabel* digit : digits_) {
    digit->setFont(PixelFont(QStringLiteral("ISOCPEUR"), 16, true, scale_));
    SetTextColour(digit, ColourOf(0x00FF00FF));
    SetBackground(digit, QPalette::Window, ColourOf(0x00FFFFFF));
  }
  ui_->Tebakan->setFont(PixelFont(QStringLiteral("Courier New"), 16, false, scale_));
  ui_->Tebakan->setStyleSheet(
      QStringLiteral("QLineEdit { border: 1px solid palette(dark); padding: 0px; }"));
  ui_->Tebakan->setValidator(new UpperCaseValidator(ui_->Tebakan));
  SetBackground(ui_->SkorList, QPalette::Base, ColourOf(kClBtnFace));
  ui_->SkorList->setUniformItemSizes(true);
  ui_->SkorList->setToolTipDuration(kHintShownMs);
  ui_->SkorList->setAccessibleName(QStringLiteral("Skor"));
  ui_->SkorList->setAccessibleDescription(ui_->SkorList->toolTip());
  ui_->Tebakan->setAccessibleName(ui_->AsBak->text());
  // Clicks on these belong to them, not to the panel beneath.
  for (QWidget* widget : std::initializer_list<QWidget*>{
           ui_->AsBak, ui_->D1, ui_->D2, ui_->D3, ui_->D4, ui_->Hasil, ui_->Gaya, ui_->SkorList}) {
    widget->setAttribute(Qt::WA_NoMousePropagation);
  }
  for (QPushButton* button : {ui_->T1, ui_->T2, ui_->Aksi}) button->setAutoDefault(true);
  // The captions of the results are sized to their text.
  for (QLabel* caption : {ui_->Label1, ui_->Label2, ui_->Label3}) caption->adjustSize();
}

void TRUtama::ScaleLayout() {
  if (scale_ == 1.0) return;
  const double factor = scale_;
  auto scale = [factor](QWidget* widget) {
    const QRect g = widget->geometry();
    widget->setGeometry(qRound(g.x() * factor), qRound(g.y() * factor), qRound(g.width() * factor),
                        qRound(g.height() * factor));
  };
  QWidget* client = centralWidget();
  const QList<QWidget*> children = client->findChildren<QWidget*>();
  for (QWidget* child : children) scale(child);
  client->resize(qRound(client->width() * factor), qRound(client->height() * factor));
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
  state_.Gaya.ItemIndex = gaya_ ? gaya_->checkedId() : state_.Gaya.ItemIndex;
}

void TRUtama::Run(Handler handler) {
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
    dialogs_.ShowSystemError(QStringLiteral("Unknown error"));
  }
  Render();
}

void TRUtama::RunCommand(Handler command) {
  if (command) Run(command);
}

bool TRUtama::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !activated_) {
    // Only the first activation greets the player; boxes hand the activation back.
    activated_ = true;
    ui_->T1->setFocus(Qt::ActiveWindowFocusReason);
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (shell_.Bempo) Run(shell_.Bempo);
        },
        Qt::QueuedConnection);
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
  bool close = true;
  if (shell_.Keluar) {
    CopyPlayerFields();
    close = shell_.Keluar(state_, *services_);
  }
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
  auto* key = static_cast<QKeyEvent*>(event);
  const bool press = event->type() == QEvent::KeyPress;
  if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier) {
    // Without a window manager Alt+F4 reaches the program itself.
    event->accept();
    if (press) close();
    return true;
  }
  const ShortcutOutcome outcome = OfferShortcut(state_, ShortcutValue(*key));
  if (!outcome.UsedUp) return false;
  event->accept();
  if (press) RunCommand(outcome.Command);
  return true;
}

void TRUtama::Render() {
  const TRUtamaState& s = state_;
  if (windowTitle() != Text(s.RUtama.Caption)) setWindowTitle(Text(s.RUtama.Caption));
  QWidget* client = centralWidget();
  if (client->palette().color(QPalette::Window) != ColourOf(s.RUtama.Color)) {
    SetBackground(client, QPalette::Window, ColourOf(s.RUtama.Color));
  }
  SetText(ui_->Atas, Text(s.Atas.Caption));
  const std::array<const DigitLabelFields*, 4> digits{&s.D1, &s.D2, &s.D3, &s.D4};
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
  for (std::size_t i : {*MenuIndex("aa"), *MenuIndex("mp")}) {
    if (actions_[i]->isEnabled() != MenuItemEnabled(s, i)) {
      actions_[i]->setEnabled(MenuItemEnabled(s, i));
    }
  }
  const QString mpText = MenuText(s.mp.Caption);
  if (actions_[*MenuIndex("mp")]->text() != mpText) actions_[*MenuIndex("mp")]->setText(mpText);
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
  bool count = !s.Atas.Caption.empty();
  for (char c : s.Atas.Caption) count = count && c >= '0' && c <= '9';
  SetAccessibleName(ui_->Atas, count ? QStringLiteral("Jumlah tebakan: ") + Text(s.Atas.Caption)
                                     : Text(s.Atas.Caption));
  const std::array<const DigitLabelFields*, 4> digits{&s.D1, &s.D2, &s.D3, &s.D4};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    SetAccessibleName(
        digits_[i],
        digits[i]->Visible
            ? QStringLiteral("Angka rahasia %1: %2").arg(i + 1).arg(Text(digits[i]->Caption))
            : QString());
  }
}

void InstallFontSubstitutes() {
  // Metric-compatible stand-ins for the fonts of the game's first home.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("System"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                             QStringLiteral("DejaVu Sans Mono")});
  QFont::insertSubstitutions(QStringLiteral("ISOCPEUR"),
                             {QStringLiteral("osifont"), QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("DejaVu Sans")});
}

}  // namespace bempo
