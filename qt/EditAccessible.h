#pragma once

namespace bempo {

// What a screen reader is told of a one-line edit box (the guess box, the prompt's): its line is
// its whole text. Qt 6.4's own answer for the line at an offset ends at that offset, so Orca,
// which asks at the last character when the caret is at the end, read the box one character
// short ("112" for "1123"). Installed once, before the first edit box is made.
void TellEditBoxLines();

}  // namespace bempo
