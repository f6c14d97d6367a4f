// Random play on the real window: clicks anywhere, any keys, typed and pasted text, timer ticks,
// every box answered at random. After each step the record must be in one of the game's phases
// and the window must show it. BEMPO_MONKEY_SEED repeats a run; BEMPO_MONKEY_STEPS sets its
// length.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <string_view>

#include "WindowSupport.h"
#include "core/Messages.h"
#include "qt/Colours.h"
#include "support/Record.h"
#include "window/Handlers.h"
#include "window/RecordView.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Both checks can hold for one compiler. That is legal only while the two definitions are
// identical, so change them together.
#define BEMPO_MONKEY_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BEMPO_MONKEY_UNDER_ASAN 1
#endif

using namespace bempo;
using namespace bempo::test;

namespace {

#ifdef BEMPO_MONKEY_UNDER_ASAN
// The sanitizer slows every step, so the instrumented build plays a shorter walk.
constexpr int kScriptedSteps = 10000;
constexpr int kRealBoxSteps = 200;
#else
constexpr int kScriptedSteps = 40000;
constexpr int kRealBoxSteps = 500;
#endif
// Fixed, so that a plain run plays the same draws each time; a failure prints the seed it used.
constexpr std::uint64_t kDefaultSeed = 20010921;
constexpr std::size_t kStepsKept = 30;
// A safety net only: a run that takes longer stops early and says so.
constexpr auto kLongestRun = std::chrono::seconds(120);

// The number of ticks after which the title repeats, and the longest title shown. CheckTitle takes
// up to this many characters from the end of text::TeksJudul, so that text must not be shorter.
constexpr int kTitleLength = 23;

// An unset or empty variable gives the default. Text that does not start with a number is read by
// strtoull as 0, which is then used as the seed.
std::uint64_t Seed() {
  const char* text = std::getenv("BEMPO_MONKEY_SEED");
  return text && *text ? std::strtoull(text, nullptr, 10) : kDefaultSeed;
}

// A count of zero or less plays no step at all, and one below 2000 also turns off the scripted
// run's check that every phase was seen.
int Steps(int normal) {
  const char* text = std::getenv("BEMPO_MONKEY_STEPS");
  return text && *text ? std::atoi(text) : normal;
}

// The size is passed along so that a zero byte does not end the text. Each byte becomes one
// character of the same value, so comparing the results compares the bytes.
QString Latin1(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString Visible(const QString& text) {
  QString out;
  for (QChar c : text) {
    out += c.unicode() >= 0x20 && c.unicode() < 0x7F
               ? QString(c)
               : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
  }
  return out;
}

QString KeyName(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QString name = QKeySequence(QKeyCombination(modifiers, key)).toString();
  return name.isEmpty() ? QStringLiteral("key 0x%1").arg(key, 0, 16) : name;
}

// The order is the level's number: CheckView takes the position of the checked button here as the
// value to compare with ItemIndex.
const char* const kLevelItems[] = {"GayaItem0", "GayaItem1", "GayaItem2"};

// Filled by initTestCase and put back by cleanupTestCase. QuietHandler calls it without a test, so
// it must be set before any message can arrive there.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform cannot raise or grab for the popup menus; thousands of times.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
    return;
  }
  previousHandler(type, context, message);
}

// The box of an error that escaped a handler: the stop icon under the application title.
bool IsSystemError(const Box& box) {
  // kTestTitle is the title OpenWindow gives to each window, which is why the caption can be
  // matched against it. Both conditions are needed, so an error box with another caption is taken
  // as part of normal play.
  return box.Icon == BoxIcon::Error && box.Caption == kTestTitle;
}

// Every box answers at once, with a random button; the code prompt gets one of a few codes,
// random characters or Cancel. What was shown goes to the journal.
class RandomBoxes : public Boxes {
 public:
  // Both references are kept, so the generator and the journal must outlive this object.
  RandomBoxes(std::mt19937_64& random, QStringList& journal) : random_(random), journal_(journal) {}

  MessageButton ShowBox(const Box& box) override {
    journal_ << QStringLiteral("box '%1'").arg(Visible(Latin1(box.Text).left(30)));
    if (IsSystemError(box)) systemErrors << Latin1(box.Text);
    // The draw ignores which buttons the box offers, so a handler can also get an answer that its
    // box has no button for.
    return static_cast<MessageButton>(random_() % 3);
  }
  std::optional<QString> AskText(const QString&, const QString&,
                                 const QString& defaultText) override {
    QString answer = defaultText;
    // Of the nine values, 0 to 4 take a prepared code, 5 and 6 build random text, 7 matches no
    // branch and returns the default text unchanged, and 8 cancels.
    const unsigned pick = random_() % 9;
    if (pick == 8) {
      journal_ << QStringLiteral("ask -> Cancel");
      return std::nullopt;
    }
    if (pick < 5) {
      answer = SomeCodeAnswers()[static_cast<qsizetype>(pick)];
    } else if (pick < 7) {
      answer.clear();
      // Zero to eight characters, so an empty answer occurs too. About half of them are drawn from
      // the Latin-1 range and the rest from all code units below 0x3000.
      for (unsigned n = random_() % 9; n > 0; --n) {
        answer +=
            QChar(static_cast<char16_t>(random_() % 2 ? random_() % 0x100 : random_() % 0x3000));
      }
    }
    journal_ << QStringLiteral("ask -> '%1'").arg(Visible(answer));
    return answer;
  }
  void Beep() override { journal_ << QStringLiteral("beep"); }

  QStringList systemErrors;

 private:
  std::mt19937_64& random_;
  QStringList& journal_;
};

// The real boxes, watched.
class WatchedBoxes : public QtBoxes {
 public:
  explicit WatchedBoxes(QStringList& journal) : journal_(journal) {}

  MessageButton ShowBox(const Box& box) override {
    // Written before the real box is shown, because the call below returns only with the box's
    // answer. AskText has to write afterwards, since the answer is what it records.
    journal_ << QStringLiteral("box '%1'").arg(Visible(Latin1(box.Text).left(30)));
    if (IsSystemError(box)) systemErrors << Latin1(box.Text);
    return QtBoxes::ShowBox(box);
  }
  std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                 const QString& defaultText) override {
    const std::optional<QString> answer = QtBoxes::AskText(caption, prompt, defaultText);
    journal_ << (answer ? QStringLiteral("ask -> '%1'").arg(Visible(*answer))
                        : QStringLiteral("ask -> Cancel"));
    return answer;
  }

  QStringList systemErrors;

 private:
  QStringList& journal_;
};

// The player together with the checks on what it did. Step performs one action, AfterStep compares
// record and window, and AfterTick does so on each timer tick in between. Findings collect in
// `problems`; the walk does not stop itself, the caller must look there after each step.
class Monkey {
 public:
  Monkey(std::uint64_t seed, Boxes& dialogs) : seed_(seed), dialogs_(dialogs) { random.seed(seed); }

  // The window holds on to the dialogs it was given, so it is closed here, while the members and
  // the caller's dialogs still exist.
  ~Monkey() { CloseWindow(); }

  // The source of all the player's draws. Adding, removing or reordering a draw anywhere in this
  // class changes what a given seed replays.
  std::mt19937_64 random;
  QStringList journal;  // what the current step showed
  QStringList problems;
  std::unique_ptr<TRUtama> window;
  int step = 0;
  int windowsOpened = 0;
  // Timeouts seen since this window opened, both real ones and those sent by Tick. CheckTitle
  // computes the expected title from this count alone, so it must start again at zero with each
  // window.
  int ticks = 0;

  // The bound must not be zero, as it is a divisor. Chance(20) is true for the draws 0 to 19 out
  // of 0 to 99.
  unsigned Below(unsigned bound) { return static_cast<unsigned>(random() % bound); }
  bool Chance(unsigned percent) { return Below(100) < percent; }

  void OpenWindow() {
    window = std::make_unique<TRUtama>(dialogs_, kTestTitle, SteppingClock());
    ++windowsOpened;
    ticks = 0;
    // Found by object name. Without it neither Tick nor the title check can work, so its absence
    // is recorded as a problem and the rest of the setup is left out.
    anim_ = window->findChild<QTimer*>(QStringLiteral("Anim"));
    if (!anim_) {
      problems << QStringLiteral("the window has no timer Anim");
      return;
    }
    // The starting colour, so that the first tick already has something to be compared with.
    colour_ = window->State().Bawah.Font.Color;
    // Taken while no box is open. A box that runs its own event loop raises the level above this
    // value, which is how AfterTick recognises it.
    outerLoops_ = QThread::currentThread()->loopLevel();
    // Connected after the window's own slot, so it sees each tick's work done.
    QObject::connect(anim_, &QTimer::timeout, window.get(), [this] { AfterTick(); });
    window->show();
    window->activateWindow();
    QCoreApplication::processEvents();
  }

  // Can be called without a window. Popups go first, as one left open would keep grabbing the
  // input meant for the next window.
  void CloseWindow() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (window) window->hide();
    window.reset();
    // Objects given to deleteLater() wait for an event loop to delete them, and a test function
    // runs in none, so the deletion is asked for here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // One random action of the player.
  void Step() {
    ++step;
    journal.clear();
    // Shares in percent, from the thresholds: window click 25, control click 12, key 20, shortcut
    // 10, typed text 6, paste 6, guess 8, tick 6, popup 3, screen reader 3, and closing the window
    // 1.
    const unsigned roll = Below(100);
    if (roll < 25) {
      ClickAnywhere();
    } else if (roll < 37) {
      ClickControl();
    } else if (roll < 57) {
      PressKey();
    } else if (roll < 67) {
      PressShortcut();
    } else if (roll < 73) {
      TypeText(RandomText(), QStringLiteral("type"));
    } else if (roll < 79) {
      Paste();
    } else if (roll < 87) {
      Guess();
    } else if (roll < 93) {
      Tick();
    } else if (roll < 96) {
      ClickInPopup();
    } else if (roll < 99) {
      ToggleLevelAsScreenReader();
    } else {
      Note(QStringLiteral("close by the title bar"));
      window->close();
    }
    // Lets queued work finish before the checks read the window. processEvents() leaves deferred
    // deletions alone, so they are sent separately.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // One random step and its checks; `shown` holds what the boxes said meanwhile, and
  // `systemErrors` any error box a handler raised.
  void PlayStep(QStringList& shown, QStringList& systemErrors) {
    Step();
    // Step has cleared `journal`, while the boxes wrote to the caller's list. The list is copied
    // before AfterStep, because Remember puts it into the step's line, and emptied so that the
    // next step starts fresh.
    journal = shown;
    shown.clear();
    AfterStep();
    for (const QString& error : systemErrors) {
      Problem(QStringLiteral("a handler"), QStringLiteral("error box: ") + error);
    }
    systemErrors.clear();
  }

  // Checks the window after a step; a closed window is followed by a new one.
  void AfterStep() {
    // Ctrl+E, Alt+F4 or a close can end the window during the step. It is replaced before the
    // checks, which then look at a fresh window instead of a hidden one.
    if (!window->isVisible()) {
      Note(QStringLiteral("-> window closed, a new one opens"));
      CloseWindow();
      OpenWindow();
    }
    CheckRecord(QStringLiteral("after the step"));
    CheckView(QStringLiteral("after the step"), false);
    Remember();
  }

  // The record with the fields of the title animation taken out.
  static TRUtamaState WithoutTitle(TRUtamaState state) {
    // Works on its own copy. The timer goes on ticking while a box is open and may change these
    // three fields, so they must not count when two records are compared to see whether a handler
    // ran.
    state.RUtama.Caption.clear();
    state.IndeksJudul = 0;
    state.Bawah.Font.Color = 0;
    return state;
  }

  void Note(const QString& what) { notes_ << what; }

  void Problem(const QString& when, const QString& what) {
    // The first ten are enough, since one wrong field can be reported again by each later check of
    // the same step.
    if (problems.size() < 10) {
      problems << QStringLiteral("step %1, %2: %3").arg(step).arg(when, what);
    }
  }

  QString Report() const {
    // The first arg() replaces both %1 marks, so the seed appears as a value and again as the
    // setting to copy.
    QString report =
        QStringLiteral("seed %1 (BEMPO_MONKEY_SEED=%1 repeats it), step %2\n").arg(seed_).arg(step);
    for (const QString& problem : problems) report += QStringLiteral("  ") + problem + '\n';
    report += QStringLiteral("last steps:\n");
    for (const QString& line : lastSteps_) report += QStringLiteral("  ") + line + '\n';
    report += QStringLiteral("this step: ") + notes_.join(QStringLiteral("; ")) + ' ' +
              journal.join(QStringLiteral(", ")) + '\n';
    if (window) report += QStringLiteral("record: ") + Latin1(Dump(window->State()));
    return report;
  }

  // Checks the rules the record keeps between handlers: a known phase, a level whose limits match
  // the selected item, a well-formed guess and secret, and agreeing counts. Do not call it in the
  // middle of a handler, where some of these may not hold yet.
  void CheckRecord(const QString& when) {
    const TRUtamaState& s = window->State();
    if (PhaseOf(s) == Phase::Invalid) Problem(when, QStringLiteral("the record is in no phase"));
    const std::int32_t item = s.Gaya.ItemIndex;
    // The range is tested first because the item is the index into kLevels in the next branch.
    if (item < 0 || item > 2) {
      Problem(when, QStringLiteral("no level selected: %1").arg(item));
    } else if (s.Tingkat != kLevels[static_cast<std::size_t>(item)].Tingkat ||
               s.BatasTebakan != kLevels[static_cast<std::size_t>(item)].BatasTebakan) {
      Problem(when, QStringLiteral("level %1 selected, Tingkat %2, BatasTebakan %3")
                        .arg(item)
                        .arg(s.Tingkat)
                        .arg(s.BatasTebakan));
    }
    if (s.Tebakan.Text.size() > 4) {
      Problem(when, QStringLiteral("more than four characters guessed"));
    }
    for (const char c : s.Tebakan.Text) {
      const auto byte = static_cast<unsigned char>(c);
      // The small letters of Latin-1. 0xF7 is the division sign and lies between them; 0xDF and
      // 0xFF are letters whose capitals are not in Latin-1, so they may stay in the guess.
      if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
        Problem(when, QStringLiteral("a small letter in the guess"));
      }
    }
    const std::string secret = s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
    // A drawn secret is four different digits from 0 to 8. The length is tested before any
    // indexing. find() returns the first place of a character, so a repeat fails: in "1231" the
    // last 1 is at position 3 but is found at 0.
    bool drawn = secret.size() == 4;
    for (std::size_t i = 0; drawn && i < 4; ++i) {
      drawn = secret[i] >= '0' && secret[i] <= '8' && secret.find(secret[i]) == i;
    }
    // Before any draw the four captions still hold their own names, which joined give this text;
    // that is the only other value accepted.
    if (!drawn && secret != "D1D2D3D4") Problem(when, QStringLiteral("the secret is no secret"));
    if (PhaseOf(s) == Phase::Running) {
      // While a game runs, the number of guesses is kept in four places: the counter, two captions
      // and the length of the score list. It must also stay below the limit, since reaching the
      // limit ends the running phase.
      const std::string count = std::to_string(s.JumlahTebakan);
      if (s.Atas.Caption != count || s.TebakanKe.Caption != count ||
          s.SkorList.Items.size() != s.JumlahTebakan || s.JumlahTebakan >= s.BatasTebakan) {
        Problem(when, QStringLiteral("the count of guesses disagrees with itself"));
      }
    }
    CheckTitle(when, s);
  }

  void CheckTitle(const QString& when, const TRUtamaState& s) {
    const QString title = Latin1(s.RUtama.Caption);
    if (ticks == 0) {
      if (title != QStringLiteral("Artificial Intelligent") || s.IndeksJudul != 0) {
        Problem(when, QStringLiteral("the title changed before the first tick"));
      }
      return;
    }
    // The index counts down as the title grows from its end. Tick 1 gives index 22 and one
    // character, tick 2 gives 21 and two, tick 23 gives 0 and all 23, and tick 24 starts again at
    // 22. The outer remainder turns 23 into 0 on the full turns.
    const int index = (kTitleLength - ticks % kTitleLength) % kTitleLength;
    const int length = kTitleLength - s.IndeksJudul;
    // The order of the tests matters: once the index is known to match, the length lies between 1
    // and 23, so the substr() below cannot be given a negative length.
    if (s.IndeksJudul != index || title.size() != length ||
        s.RUtama.Caption !=
            text::TeksJudul.substr(text::TeksJudul.size() - static_cast<std::size_t>(length))) {
      Problem(when, QStringLiteral("after %1 ticks the title is '%2' at IndeksJudul %3")
                        .arg(ticks)
                        .arg(title)
                        .arg(s.IndeksJudul));
    }
  }

  // The window shows the record. The guess text and the level are the player's until the next
  // handler or tick copies them in, so they are compared only when asked.
  void CheckView(const QString& when, bool playerFields) {
    TRUtama& w = *window;
    const TRUtamaState& s = w.State();
    auto differ = [&](const char* what, const QString& shown, const QString& held) {
      if (shown != held) {
        Problem(when, QStringLiteral("%1 shows '%2', the record holds '%3'")
                          .arg(QLatin1String(what), Visible(shown), Visible(held)));
      }
    };
    auto flag = [&](const char* what, bool shown, bool held) {
      if (shown != held) {
        Problem(when, QStringLiteral("%1 shown %2, the record holds %3")
                          .arg(QLatin1String(what))
                          .arg(shown)
                          .arg(held));
      }
    };
    // Every field as the window shows it (window/RecordView.h), control by control.
    const std::vector<ShownField> fields = ShownFields(s);
    // Asks the list of fields, not the widget, so the digit captions are judged by what the record
    // says. A control with no Visible field counts as shown.
    const auto hidden = [&](const std::string& control) {
      return std::any_of(fields.begin(), fields.end(), [&](const ShownField& f) {
        return f.Control == control && f.Property == "Visible" && f.Value == "0";
      });
    };
    // The rows of the score list come as separate fields. They are gathered in order and compared
    // once after the loop, so a missing, extra or misplaced row shows up.
    QStringList lines;
    for (const ShownField& field : fields) {
      const std::string name(field.Control);
      const QString held = Latin1(field.Value);
      const bool on = field.Value == "1";
      // Menu entries are actions and not widgets, so the name is looked up as an action first;
      // null means the control is a widget.
      QAction* action = w.findChild<QAction*>(QString::fromStdString(name));
      if (field.Property == "Caption") {
        if (name == "RUtama") {
          differ("the title", w.windowTitle(), held);
        } else if (action) {
          differ(name.c_str(), action->text(), held);
        } else if (auto* label = w.findChild<QLabel*>(QString::fromStdString(name))) {
          // A hidden digit holds no text, or a screen reader tells the secret.
          differ(name.c_str(), label->text(), hidden(name) ? QString() : held);
        } else {
          differ(name.c_str(), Find<QPushButton>(w, name.c_str())->text(), held);
        }
      } else if (field.Property == "Visible") {
        // Asks whether the control would show if the central widget did, so the answer does not
        // depend on whether the window itself is on screen.
        flag(name.c_str(), Find<QWidget>(w, name.c_str())->isVisibleTo(w.centralWidget()), on);
      } else if (field.Property == "Enabled") {
        flag(name.c_str(),
             action ? action->isEnabled() : Find<QWidget>(w, name.c_str())->isEnabled(), on);
      } else if (field.Property == "Text") {
        if (playerFields) differ(name.c_str(), Find<QLineEdit>(w, name.c_str())->text(), held);
      } else if (field.Property == "ItemIndex") {
        // Stays -1 when no button is checked, which then differs from any level the record can
        // hold.
        int checked = -1;
        for (int i = 0; i < 3; ++i) {
          if (Find<QRadioButton>(w, kLevelItems[i])->isChecked()) checked = i;
        }
        if (QString::number(checked) != held) {
          Problem(when,
                  QStringLiteral("level %1 shown, the record holds %2").arg(checked).arg(held));
        }
      } else if (field.Property == "Items") {
        lines << held;
      } else if (field.Property == "Font.Color") {
        if (Find<QLabel>(w, name.c_str())->palette().color(QPalette::WindowText) !=
            ColourOf(std::string_view(field.Value))) {
          Problem(when, QStringLiteral("the credit line is not in the record's colour"));
        }
      } else if (field.Property == "AccessibleName") {
        // What a screen reader hears follows the record too.
        differ(("the name of " + name).c_str(), Find<QWidget>(w, name.c_str())->accessibleName(),
               held);
      }
      // The window's own colour (RUtama.Color) is the style's button face.
    }
    differ("SkorList", Lines(Find<QListWidget>(w, "SkorList")).join('|'), lines.join('|'));
  }

  // Runs inside the timer's signal, after the window's own slot, so the record already has the new
  // index. The count goes up first, because the title check expects this tick to be included.
  void AfterTick() {
    ++ticks;
    const TRUtamaState& s = window->State();
    // Compares with the colour left by the tick before, so colour_ may be updated only after this
    // test.
    if (!IsColourTick(s.IndeksJudul) && s.Bawah.Font.Color != colour_) {
      Problem(QStringLiteral("tick %1").arg(ticks),
              QStringLiteral("the colour changed off its ticks"));
    }
    colour_ = s.Bawah.Font.Color;
    // A tick inside a box comes halfway through the handler that opened it (a start clears the
    // score list after its notice): there only the title's own fields hold. The box's own event
    // loop tells it, also once the box has closed and before its loop has ended, where a busy
    // machine can deliver a real tick.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > outerLoops_) {
      CheckTitle(QStringLiteral("tick %1").arg(ticks), s);
    } else {
      CheckRecord(QStringLiteral("tick %1").arg(ticks));
    }
    // The tick has just copied the guess text and the level into the record, so here these two
    // must match as well.
    CheckView(QStringLiteral("tick %1").arg(ticks), true);
  }

  // The title animation's timer, ticked at once instead of waiting half a second.
  void Tick() {
    Note(QStringLiteral("tick"));
    // Sending the event with the timer's own id makes QTimer emit timeout() before sendEvent()
    // returns, so the window's slot and AfterTick have both finished by then.
    QTimerEvent event(anim_->timerId());
    QCoreApplication::sendEvent(anim_, &event);
  }

  // The lower bound of 1 keeps Below from dividing by zero for an empty widget. The braces fix the
  // order of evaluation, x before y, so a seed gives the same point with every compiler.
  QPoint RandomPointIn(const QSize& size) {
    return {static_cast<int>(Below(static_cast<unsigned>(std::max(1, size.width())))),
            static_cast<int>(Below(static_cast<unsigned>(std::max(1, size.height()))))};
  }

  void Click(QWindow* target, QPoint at, const QString& what) {
    // One click in twenty is a right click and one a double click. The note is written before the
    // click is sent, because the click may open a box, and what happens there adds notes of its
    // own before the call returns.
    const unsigned kind = Below(20);
    if (kind == 0) {
      Note(QStringLiteral("right click %1 at %2,%3").arg(what).arg(at.x()).arg(at.y()));
      QTest::mouseClick(target, Qt::RightButton, {}, at);
    } else if (kind == 1) {
      Note(QStringLiteral("double click %1 at %2,%3").arg(what).arg(at.x()).arg(at.y()));
      QTest::mouseDClick(target, Qt::LeftButton, {}, at);
    } else {
      Note(QStringLiteral("click %1 at %2,%3").arg(what).arg(at.x()).arg(at.y()));
      QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
  }

  // The event goes to the native window and not to a widget, so Qt finds the target itself, as it
  // does for a real mouse.
  void ClickAnywhere() {
    Click(window->windowHandle(), RandomPointIn(window->size()), QStringLiteral("window"));
  }

  void ClickControl() {
    static const char* const kTargets[] = {
        "T1", "T2", "Aksi",     "Tebakan", "GayaItem0", "GayaItem1", "GayaItem2", "D1",    "D2",
        "D3", "D4", "SkorList", "Tengah",  "AsBak",     "Hasil",     "Atas",      "Bawah", "Gaya"};
    const char* name = kTargets[Below(std::size(kTargets))];
    QWidget* target = Find<QWidget>(*window, name);
    // The point is translated to window coordinates and sent through the window, so a disabled or
    // hidden control gets only what Qt would really pass to it.
    const QPoint at = target->mapTo(window.get(), RandomPointIn(target->size()));
    Click(window->windowHandle(), at, QString::fromLatin1(name));
  }

  void ClickInPopup() {
    QWidget* popup = QApplication::activePopupWidget();
    // Most steps find no popup open; the turn is then spent on an ordinary click.
    if (!popup || !popup->windowHandle()) {
      ClickAnywhere();
      return;
    }
    Click(popup->windowHandle(), RandomPointIn(popup->size()), QStringLiteral("popup"));
  }

  Qt::KeyboardModifiers RandomModifiers() {
    Qt::KeyboardModifiers modifiers;
    if (Chance(20)) modifiers |= Qt::ShiftModifier;
    if (Chance(20)) modifiers |= Qt::ControlModifier;
    if (Chance(12)) modifiers |= Qt::AltModifier;
    if (Chance(2)) modifiers |= Qt::MetaModifier;
    return modifiers;
  }

  // The key goes to the window, and Qt hands it to the widget with the focus or to a matching
  // shortcut. `text` is the character the key would type, and is empty for keys that type none.
  void SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    Note(KeyName(key, modifiers));
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, text, modifiers);
  }

  void PressKey() {
    static const Qt::Key kKeys[] = {
        Qt::Key_Space,  Qt::Key_Tab,      Qt::Key_Backtab,   Qt::Key_Return, Qt::Key_Enter,
        Qt::Key_Escape, Qt::Key_Left,     Qt::Key_Right,     Qt::Key_Up,     Qt::Key_Down,
        Qt::Key_Home,   Qt::Key_End,      Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert,
        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Menu};
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    // Four equally likely groups: function keys, letters, digits, and the keys for editing and
    // moving about listed above.
    const unsigned kind = Below(4);
    if (kind == 0) {
      const auto key = static_cast<Qt::Key>(Qt::Key_F1 + Below(12));
      SendKey(key, modifiers, {});
    } else if (kind == 1) {
      const auto letter = static_cast<char>('A' + Below(26));
      const QChar text =
          modifiers & Qt::ShiftModifier ? QLatin1Char(letter) : QLatin1Char(letter + 0x20);
      SendKey(static_cast<Qt::Key>(Qt::Key_A + (letter - 'A')), modifiers, text);
    } else if (kind == 2) {
      const unsigned digit = Below(10);
      SendKey(static_cast<Qt::Key>(Qt::Key_0 + digit), modifiers, QString::number(digit));
    } else {
      const Qt::Key key = kKeys[Below(std::size(kKeys))];
      QString text;
      if (key == Qt::Key_Space) text = QStringLiteral(" ");
      if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
      if (key == Qt::Key_Escape) text = QString(QChar(0x1B));
      SendKey(key, modifiers, text);
    }
  }

  // The seven shortcuts, and keys that only look like them.
  void PressShortcut() {
    struct Shortcut {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    };
    static const Shortcut kShortcuts[] = {
        {Qt::Key_F3, {}},
        {Qt::Key_F2, {}},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_P, Qt::ControlModifier},
        {Qt::Key_R, Qt::ControlModifier},
        {Qt::Key_E, Qt::ControlModifier},
        {Qt::Key_F1, Qt::ControlModifier},
        {Qt::Key_F2, Qt::ShiftModifier},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_F3, Qt::AltModifier},
        {Qt::Key_B, Qt::AltModifier},
        {Qt::Key_F4, Qt::AltModifier},
    };
    // Ctrl+E and Alt+F4 end the window; keep them rare.
    Shortcut pick = kShortcuts[Below(std::size(kShortcuts))];
    // Two of the twelve entries end the window, and 15 percent of those picks are kept, so about
    // 2.5 percent of shortcut steps close it. The other picks become F2.
    if ((pick.key == Qt::Key_E || pick.key == Qt::Key_F4) && !Chance(15)) pick = kShortcuts[1];
    SendKey(pick.key, pick.modifiers, {});
  }

  QString RandomText() {
    QString text;
    // Zero to six characters: about half digits, a fifth printable ASCII, a fifth from 0xA0 to
    // 0xFF, and a tenth beyond Latin-1, which a record of single bytes cannot hold as they are.
    for (unsigned n = Below(7); n > 0; --n) {
      const unsigned kind = Below(10);
      if (kind < 5) {
        text += QChar('0' + static_cast<int>(Below(10)));
      } else if (kind < 7) {
        text += QChar(0x20 + static_cast<int>(Below(0x5F)));
      } else if (kind < 9) {
        text += QChar(static_cast<char16_t>(0xA0 + Below(0x60)));
      } else {
        static const char16_t kWide[] = {0x0100, 0x0178, 0x039C, 0x20AC, 0x4E2D, 0xFFFD};
        text += QChar(kWide[Below(std::size(kWide))]);
      }
    }
    // One character made of two code units. TypeText sends them as two separate keys, so the edit
    // box also meets half a character.
    if (Chance(5)) text += QString::fromUcs4(U"\U0001F600", 1);
    return text;
  }

  // Characters as keys, each with the key code a keyboard would give it.
  void TypeText(const QString& text, const QString& how) {
    Note(QStringLiteral("%1 '%2'").arg(how, Visible(text)));
    for (QChar c : text) {
      Qt::Key key = Qt::Key_unknown;
      // Key codes are those of the capital letters, so 'b' is sent as Key_B with the text "b".
      // Characters outside A to Z, 0 to 9 and the space keep Key_unknown and are carried by their
      // text alone.
      const QChar upper = c.toUpper();
      if (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) {
        key = static_cast<Qt::Key>(Qt::Key_A + (upper.unicode() - 'A'));
      } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        key = static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0'));
      } else if (c == QLatin1Char(' ')) {
        key = Qt::Key_Space;
      }
      QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, QString(c), {});
    }
  }

  void Paste() {
    const QString text = RandomText();
    QGuiApplication::clipboard()->setText(text);
    Note(QStringLiteral("clipboard '%1'").arg(Visible(text)));
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    // Clicks only when the box lacks the focus, so that other pastes meet whatever cursor place or
    // selection earlier steps left there.
    if (QApplication::focusWidget() != guess) {
      ClickOn(*window, guess, RandomPointIn(guess->size()));
      Note(QStringLiteral("click Tebakan"));
    }
    if (Chance(50)) {
      SendKey(Qt::Key_V, Qt::ControlModifier, {});
    } else {
      SendKey(Qt::Key_Insert, Qt::ShiftModifier, {});
    }
  }

  // A guess as a player makes one: into the box, then the button.
  void Guess() {
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    // No guess can be entered now, so the turn goes to a click on a random control.
    if (!guess->isEnabled()) {
      ClickControl();
      return;
    }
    const TRUtamaState& s = window->State();
    QString text;
    const unsigned kind = Below(10);
    // Three guesses in ten read the secret from the record, as random digits would hardly ever
    // win. Five are four different digits, which may include a 9 that no secret has, one is the
    // reveal word in either case, and one is random text.
    if (kind < 3) {
      text = Latin1(s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption);
    } else if (kind < 8) {
      std::string digits = "0123456789";
      std::shuffle(digits.begin(), digits.end(), random);
      text = QString::fromStdString(digits.substr(0, 4));
    } else if (kind < 9) {
      text = Chance(50) ? RevealWord().toLower() : RevealWord();
    } else {
      text = RandomText();
    }
    ClickOn(*window, guess, RandomPointIn(guess->size()));
    Note(QStringLiteral("click Tebakan"));
    SendKey(Qt::Key_End, {}, {});
    // Four Backspaces from the end are enough to empty the box, because a guess has at most four
    // characters.
    for (int i = 0; i < 4; ++i) SendKey(Qt::Key_Backspace, {}, {});
    TypeText(text, QStringLiteral("guess"));
    auto* t2 = Find<QPushButton>(*window, "T2");
    Note(QStringLiteral("click T2"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      t2->mapTo(window.get(), t2->rect().center()));
  }

  // A screen reader's "toggle" on a level: it selects without a click.
  void ToggleLevelAsScreenReader() {
    const char* name = kLevelItems[Below(3)];
    Note(QStringLiteral("screen reader toggles ") + QLatin1String(name));
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(Find<QRadioButton>(*window, name));
    // Qt may return no interface, or one without actions; the toggle is then left out.
    if (item && item->actionInterface()) {
      item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
  }

  // Keeps the step's line for the report.
  void Remember() {
    QString line = QStringLiteral("%1: %2").arg(step).arg(notes_.join(QStringLiteral("; ")));
    if (!journal.isEmpty()) line += QStringLiteral(" [") + journal.join(QStringLiteral(", ")) + ']';
    line += QStringLiteral(" -> ") + QLatin1String(PhaseName(PhaseOf(window->State())));
    lastSteps_.push_back(line);
    if (lastSteps_.size() > kStepsKept) lastSteps_.pop_front();
    notes_.clear();
  }

 private:
  std::uint64_t seed_;
  Boxes& dialogs_;
  // Belongs to the window and ends with it; OpenWindow sets it anew for each window.
  QTimer* anim_ = nullptr;
  std::uint32_t colour_ = 0;
  // The event loops around the walk itself: one more is a box's.
  int outerLoops_ = 0;
  QStringList notes_;
  std::deque<QString> lastSteps_;
};

}  // namespace

// Plays the same walk twice: a long one with boxes that answer at once, and a short one with real
// boxes, where a timer has to answer from inside the box's own event loop.
class MonkeyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { previousHandler = qInstallMessageHandler(QuietHandler); }
  void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

  // QtTest calls this after each test function, when the function's Monkey is already gone, so any
  // window still open has been left behind.
  void cleanup() {
    const QString open = OpenTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open + " left open"));
  }

  void RandomPlayKeepsTheWindowInAPhase() {
    const std::uint64_t seed = Seed();
    // The boxes draw from a generator of their own, so the number of boxes does not shift the
    // player's draws.
    std::mt19937_64 boxRandom(seed + 1);
    QStringList journal;
    // Declared after what it refers to and before the Monkey that uses it. Locals are destroyed in
    // reverse order, so the window closes while its dialogs still exist.
    RandomBoxes dialogs(boxRandom, journal);
    Monkey monkey(seed, dialogs);
    monkey.OpenWindow();
    const int steps = Steps(kScriptedSteps);
    const auto started = std::chrono::steady_clock::now();
    // Indexed by the value of Phase. A record in no phase is reported as a problem, and so ends
    // the test before it is counted.
    std::array<int, 7> phases{};
    int done = 0;
    for (; done < steps; ++done) {
      if (std::chrono::steady_clock::now() - started > kLongestRun) {
        qWarning("stopped early after %d steps", done);
        break;
      }
      monkey.PlayStep(journal, dialogs.systemErrors);
      // QFAIL returns from this function, so the report is built first, while the window still
      // exists for its record to be dumped.
      if (!monkey.problems.isEmpty()) QFAIL(qPrintable(monkey.Report()));
      ++phases[static_cast<std::size_t>(PhaseOf(monkey.window->State()))];
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    qInfo(
        "seed %llu: %d steps in %.1f s, %d windows, phases after a step: no game %d, drawn %d, "
        "running %d, won %d, revealed %d, between %d",
        static_cast<unsigned long long>(seed), done, seconds, monkey.windowsOpened, phases[0],
        phases[1], phases[2], phases[3], phases[4], phases[5]);
    // A long run that missed a phase checked too little.
    for (int phase = 0; phase < 6 && done >= 2000; ++phase) {
      QVERIFY2(phases[static_cast<std::size_t>(phase)] > 0, PhaseName(static_cast<Phase>(phase)));
    }
  }

  void RandomPlayWithRealBoxes() {
    const std::uint64_t seed = Seed();
    QStringList journal;
    WatchedBoxes dialogs(journal);
    // Other steps than the first run's, from the same seed.
    Monkey monkey(seed, dialogs);
    monkey.random.discard(1000);
    std::mt19937_64 answerRandom(seed + 2);
    auto below = [&](unsigned bound) { return static_cast<unsigned>(answerRandom() % bound); };
    // Becomes null when the box is deleted, so a later box that happens to get the same address is
    // still seen as a new one.
    QPointer<QWidget> lastBox;
    TRUtamaState behind;
    int boxes = 0;
    int answers = 0;
    QTimer poll;
    poll.setInterval(1);
    // Plays the user's side while a step is held up inside a box. One turn in four tries the
    // window behind the box, and the others type into the box or try to close it. Everything
    // captured by reference is declared before the timer and outlives it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      // The timer also fires between boxes and before the first window exists; there is nothing to
      // do then.
      if (!box || !box->isVisible() || !monkey.window) return;
      if (box != lastBox) {
        lastBox = box;
        // Taken once, when the box is first seen, and compared after each attempt for as long as
        // that box is open.
        behind = Monkey::WithoutTitle(monkey.window->State());
        ++boxes;
      }
      if (below(4) == 0) {
        // What reaches the window behind the box: nothing of it may run.
        TRUtama& w = *monkey.window;
        switch (below(4)) {
          case 0: {
            static const char* const kButtons[] = {"T1", "T2", "Aksi"};
            const char* name = kButtons[below(3)];
            monkey.Note(QStringLiteral("behind the box: press ") + QLatin1String(name));
            // click() calls the button directly, without the blocking Qt applies to input for a
            // window behind a modal box, so here the window's own handlers must refuse.
            Find<QPushButton>(w, name)->click();
            break;
          }
          case 1: {
            const char* name = kLevelItems[below(3)];
            monkey.Note(QStringLiteral("behind the box: screen reader toggles ") +
                        QLatin1String(name));
            QAccessibleInterface* item =
                QAccessible::queryAccessibleInterface(Find<QRadioButton>(w, name));
            if (item && item->actionInterface()) {
              item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            }
            break;
          }
          case 2:
            monkey.Note(QStringLiteral("behind the box: F2"));
            QTest::keyClick(w.windowHandle(), Qt::Key_F2);
            break;
          default: {
            const QPoint at(static_cast<int>(below(static_cast<unsigned>(w.width()))),
                            static_cast<int>(below(static_cast<unsigned>(w.height()))));
            monkey.Note(QStringLiteral("behind the box: click %1,%2").arg(at.x()).arg(at.y()));
            QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, at);
          }
        }
        if (Monkey::WithoutTitle(w.State()) != behind) {
          monkey.Problem(QStringLiteral("behind a box"), QStringLiteral("the record changed"));
        }
        monkey.CheckView(QStringLiteral("behind a box"), false);
        return;
      }
      // Counts attempts, not closed boxes, so the number can be higher than that of the boxes.
      ++answers;
      auto* edit = box->findChild<QLineEdit*>();
      if (edit && below(2) == 0) {
        const QString code = SomeCodeAnswers()[below(5)];
        monkey.Note(QStringLiteral("prompt '%1'").arg(code));
        // Selects the old text so that the typed code replaces it. The prompt stays open, and a
        // later turn of the timer closes it.
        edit->selectAll();
        QTest::keyClicks(edit, code);
        return;
      }
      // Not every box reacts to each of these. One that stays open is simply tried again at the
      // next turn.
      switch (below(5)) {
        case 0:
          monkey.Note(QStringLiteral("box: Enter"));
          QTest::keyClick(box->windowHandle(), Qt::Key_Return);
          break;
        case 1:
          monkey.Note(QStringLiteral("box: Escape"));
          QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
          break;
        case 2:
          monkey.Note(QStringLiteral("box: Y"));
          QTest::keyClick(box->windowHandle(), Qt::Key_Y);
          break;
        case 3:
          monkey.Note(QStringLiteral("box: Alt+Y"));
          QTest::keyClick(box->windowHandle(), Qt::Key_Y, Qt::AltModifier);
          break;
        default: monkey.Note(QStringLiteral("box: title bar close")); box->close();
      }
    });
    // Must run before the first step: a real box holds up the step that opened it, and only this
    // timer answers it.
    poll.start();
    monkey.OpenWindow();
    const int steps = kRealBoxSteps;
    const auto started = std::chrono::steady_clock::now();
    int done = 0;
    for (; done < steps; ++done) {
      monkey.PlayStep(journal, dialogs.systemErrors);
      // Leaves the loop instead of failing on the spot, so that the timer is stopped before the
      // report is made.
      if (!monkey.problems.isEmpty()) break;
      if (QApplication::activeModalWidget()) {
        monkey.Problem(QStringLiteral("after the step"), QStringLiteral("a box is still open"));
        break;
      }
    }
    poll.stop();
    if (!monkey.problems.isEmpty()) QFAIL(qPrintable(monkey.Report()));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    qInfo("seed %llu: %d steps with real boxes in %.1f s, %d boxes, %d answers, %d windows",
          static_cast<unsigned long long>(seed), done, seconds, boxes, answers,
          monkey.windowsOpened);
    // Without a single box this run would have shown nothing that the scripted one does not.
    QVERIFY(boxes > 0);
  }
};

// Supplies a main() with a QApplication, which widgets need. The class with Q_OBJECT is defined in
// this source, so its generated moc code has to be included below.
QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
