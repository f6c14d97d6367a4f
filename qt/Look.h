#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace bempo {

// How much the layout and its fonts grow on this screen: by its logical resolution, never
// below the size they were drawn at.
double LayoutScale(double logicalDpi);

// A font of a pixel size drawn at 96 dpi, grown by scale.
QFont PixelFont(const QString& family, int pixelSize, bool bold, double scale = 1.0);

// The window's own font, the one every control without its own row in the look inherits.
QFont WindowFont(double scale);

// Gives the controls of the window's client area their fonts and colours.
void ApplyLook(QWidget& client, double scale);

// Grows every control of the client area, its place and its size, by scale.
void ScaleLayout(QWidget& client, double scale);

void SetTextColour(QWidget* widget, const QColor& colour);
void SetBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Maps the game's font names to what a Linux desktop has; call before building widgets.
void InstallFontSubstitutes();

}  // namespace bempo
