// The controls the layout built, given the look: their fonts, colours, places and sizes, grown
// with the screen's resolution and the desktop's font.
#include "qt/Controls.h"

#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cassert>

#include "qt/Colours.h"
#include "qt/Latin1.h"

namespace bempo {

namespace {

// The desktop font the window's text was drawn beside: Qt's own default where a desktop asks
// for nothing, 9 points.
constexpr double kUsualDesktopPoints = 9.0;

}  // namespace

double DesktopTextScale(const QFont& desktopFont) {
  // A font given in pixels is taken at the design's resolution: the resolution counts apart.
  const double points = desktopFont.pointSizeF() > 0
                            ? desktopFont.pointSizeF()
                            : desktopFont.pixelSize() * 72.0 / look::kDesignDpi;
  return std::max(1.0, points / kUsualDesktopPoints);
}

double LayoutScale(double logicalDpi, const QFont& desktopFont) {
  // A high-density screen with a device pixel ratio keeps 96 here: Qt scales it all.
  const double scale = logicalDpi / look::kDesignDpi * DesktopTextScale(desktopFont);
  return std::max(1.0, qRound(scale * 100) / 100.0);
}

QFont LookFont(const look::Font& font, double scale) {
  QFont qtFont(Text(font.Family));
  qtFont.setPixelSize(qRound(font.PixelSize * scale));
  qtFont.setBold(font.Bold);
  return qtFont;
}

void ApplyLook(QWidget& client, double scale) {
  for (const look::ControlLook& look : look::kControls) {
    // Controls are found by object name, so the layout must have been built and named before this
    // runs.
    auto* control = client.findChild<QWidget*>(Text(look.Control));
    assert(control);
    if (look.TextFont) control->setFont(LookFont(*look.TextFont, scale));
    if (look.TextColour) SetTextColour(control, ColourOf(*look.TextColour));
    if (look.Background) {
      SetBackground(
          control,
          look.BackgroundSurface == look::Surface::Base ? QPalette::Base : QPalette::Window,
          ColourOf(*look.Background));
    }
  }
}

void ScaleLayout(QWidget& client, double scale) {
  // The exact comparison works because LayoutScale returns precisely 1.0 for an unscaled screen.
  if (scale == 1.0) return;
  const QList<QWidget*> children = client.findChildren<QWidget*>();
  // The search covers nested children too. Each geometry is relative to its own parent, so scaling
  // every widget once doesn't compound. A second call would, as it starts from the sizes already
  // grown.
  for (QWidget* child : children) {
    const QRect g = child->geometry();
    child->setGeometry(qRound(g.x() * scale), qRound(g.y() * scale), qRound(g.width() * scale),
                       qRound(g.height() * scale));
  }
  client.resize(qRound(client.width() * scale), qRound(client.height() * scale));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Skips setting the palette, and the repaint it brings, when the colour is unchanged. Checking
  // one role is enough as long as both are set here together.
  if (palette.color(QPalette::WindowText) == colour) return;
  palette.setColor(QPalette::WindowText, colour);
  // Labels draw with WindowText, edit fields with Text.
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
  // A child widget doesn't normally paint its own background, so the colour might not show without
  // this.
  widget->setAutoFillBackground(true);
}

void InstallFontSubstitutes() {
  for (const look::Font* font : look::kFonts) {
    QStringList substitutes;
    for (std::string_view family : font->Substitutes) {
      // Unused slots in the list are empty and must not become family names; the rest keep their
      // order, which is the order Qt tries them in.
      if (!family.empty()) substitutes << Text(family);
    }
    QFont::insertSubstitutions(Text(font->Family), substitutes);
  }
}

}  // namespace bempo
