// What a screen reader is told of two of the window's fields, where Qt's own telling misleads.
#pragma once

class QLabel;
class QLineEdit;

namespace bempo {

// A caption whose value names it already ("Angka Benar: 0" beside "Angka Benar") tells a
// screen reader nothing, so the window read line by line says each caption once.
void SilenceCaption(QLabel& caption);

// The guess box tells its text as one run without attributes. Qt 6.4 tells every offset of a
// line edit as a run of its own that ends where it begins, and Orca, which speaks a line run
// by run (for its language), then speaks it one character short ("112" holding "1123").
void TellTextWhole(QLineEdit& edit);

}  // namespace bempo
