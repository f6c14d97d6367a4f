// The controls the layout built, given the look: their fonts, colours, places and sizes, grown
// with the screen's resolution and the desktop's font.
#pragma once

#include <QFont>
#include <QPalette>

#include "window/Look.h"

class QWidget;

namespace bempo {

// How much larger than usual the text the desktop asks for is (its font beside Qt's own
// default), never below 1.
double DesktopTextScale(const QFont& desktopFont);

// How much the layout and its fonts grow on this screen: by its logical resolution and the
// desktop's text, never below the size they were drawn at.
double LayoutScale(double logicalDpi, const QFont& desktopFont);

// A font of the look, grown by scale.
QFont LookFont(const look::Font& font, double scale = 1.0);

// Gives the controls of the window's client area their fonts and colours.
void ApplyLook(QWidget& client, double scale);

// Grows every control of the client area, its place and its size, by scale.
void ScaleLayout(QWidget& client, double scale);

void SetTextColour(QWidget* widget, const QColor& colour);
void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Maps the game's font names to what a Linux desktop has; call before building widgets.
void InstallFontSubstitutes();

}  // namespace bempo
