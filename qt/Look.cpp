/*
 * Gives the window its fonts, colours and size from one table of looks and one scale factor.
 * LayoutScale turns the screen's resolution into the factor, which then sizes both the fonts and
 * the control rectangles, so text and layout grow together. ApplyLook and ScaleLayout work on
 * controls that already exist, so the client area must be built first. The font substitutes are
 * registered for the whole application, not for one window.
 */
#include "qt/Look.h"

#include <QWidget>
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <optional>

#include "core/TRUtamaState.h"
#include "qt/Colours.h"

namespace bempo {

namespace {

constexpr double kDesignDpi = 96.0;  // the layout and its fonts were drawn for this

struct FontLook {
  const char* Family;
  int PixelSize;
  bool Bold;
};

// One row of the look. An empty optional leaves that property as the control has it, inherited or
// set elsewhere.
struct ControlLook {
  const char* Control;
  std::optional<FontLook> Font;
  std::optional<std::uint32_t> TextColour;  // a colour word of the game
  std::optional<std::uint32_t> Background;
  // The palette role the control paints its background with. A list view fills its item area with
  // Base, so SkorList names that role in its row.
  QPalette::ColorRole BackgroundRole = QPalette::Window;
};

constexpr FontLook kWindowFont{"MS Sans Serif", 11, false};
constexpr FontLook kDigitFont{"ISOCPEUR", 16, true};
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kDigitColour = 0x00FF00FF;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// The look of the window, control by control. The panels paint their own button-face colour,
// so a new colour of the credit line repaints that line alone and not the window behind it.
constexpr ControlLook kLook[] = {
    {"Atas", FontLook{"System", 27, true}, kRed, kClBtnFace},
    {"Tengah", std::nullopt, std::nullopt, kClBtnFace},
    {"Bawah", kWindowFont, std::nullopt, kClBtnFace},
    {"D1", kDigitFont, kDigitColour, kWhite},
    {"D2", kDigitFont, kDigitColour, kWhite},
    {"D3", kDigitFont, kDigitColour, kWhite},
    {"D4", kDigitFont, kDigitColour, kWhite},
    {"Tebakan", FontLook{"Courier New", 16, false}, std::nullopt, std::nullopt},
    {"SkorList", std::nullopt, std::nullopt, kClBtnFace, QPalette::Base},
};

}  // namespace

// Rounded to hundredths: 120 dpi gives 1.25, while 72 dpi gives 0.75 and is raised to 1.0.
double LayoutScale(double logicalDpi) {
  // A high-density screen with a device pixel ratio keeps 96 here: Qt scales it all.
  return std::max(1.0, qRound(logicalDpi / kDesignDpi * 100) / 100.0);
}

QFont PixelFont(const QString& family, int pixelSize, bool bold, double scale) {
  QFont font(family);
  // Rounded to whole pixels: 11 at a scale of 1.25 is 13.75 and becomes 14.
  font.setPixelSize(qRound(pixelSize * scale));
  font.setBold(bold);
  return font;
}

QFont WindowFont(double scale) {
  return PixelFont(QLatin1String(kWindowFont.Family), kWindowFont.PixelSize, kWindowFont.Bold,
                   scale);
}

void ApplyLook(QWidget& client, double scale) {
  for (const ControlLook& look : kLook) {
    // The names must match the object names in the client area. A name that matches nothing gives
    // null, which the lines below would dereference.
    auto* control = client.findChild<QWidget*>(QLatin1String(look.Control));
    assert(control);
    if (look.Font) {
      control->setFont(PixelFont(QLatin1String(look.Font->Family), look.Font->PixelSize,
                                 look.Font->Bold, scale));
    }
    if (look.TextColour) SetTextColour(control, ColourOf(*look.TextColour));
    if (look.Background) SetBackground(control, look.BackgroundRole, ColourOf(*look.Background));
  }
}

void ScaleLayout(QWidget& client, double scale) {
  // The exact comparison holds because LayoutScale returns exactly 1.0 for 96 dpi and below.
  if (scale == 1.0) return;
  // The search takes in nested controls as well. Each geometry is relative to its parent, so
  // scaling every control once also moves the nested ones correctly. A second call would scale the
  // scaled sizes again: 8 becomes 10 at 1.25, then 13.
  const QList<QWidget*> children = client.findChildren<QWidget*>();
  for (QWidget* child : children) {
    const QRect g = child->geometry();
    child->setGeometry(qRound(g.x() * scale), qRound(g.y() * scale), qRound(g.width() * scale),
                       qRound(g.height() * scale));
  }
  client.resize(qRound(client.width() * scale), qRound(client.height() * scale));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // An unchanged colour stops here, which spares the widget a palette change and a repaint. Only
  // WindowText is compared, as both roles are set together below.
  if (palette.color(QPalette::WindowText) == colour) return;
  palette.setColor(QPalette::WindowText, colour);
  // Labels draw with WindowText, entry fields with Text; setting both serves either kind.
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
  // Without this a plain child widget lets its parent's background show through, whatever its
  // palette says.
  widget->setAutoFillBackground(true);
}

void InstallFontSubstitutes() {
  // Metric-compatible stand-ins for the fonts of the game's first home.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  QFont::insertSubstitutions(QStringLiteral("System"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  // Both substitutes are fixed-width like the font they replace, so the letters of the guess keep
  // equal widths.
  QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                             QStringLiteral("DejaVu Sans Mono")});
  QFont::insertSubstitutions(QStringLiteral("ISOCPEUR"),
                             {QStringLiteral("osifont"), QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("DejaVu Sans")});
}

}  // namespace bempo
