#pragma once

// What the page does for the C++ side: the functions of web/library_bempo.js. Texts cross as
// Latin-1 bytes with their length; the library turns them into the page's strings and back.
extern "C" {

// What the page needs to know before the first event, told once at start: the bits of a
// shortcut value for Shift, Ctrl and Alt, the key code of F1, the title timer's interval, and
// how many characters the prompt takes.
void JsStart(int shift, int ctrl, int alt, int vkF1, int tickMs, int promptMaxLength);

// The caption of a box's button (MessageButton), '&' before its access key; told once at start.
void JsBoxButton(int button, const char* caption, int captionLength);

// The menu and the controls with an event, told once at start. shortcutText is how the menu
// writes the shortcut, shortcut its value (0: none).
void JsMenuItem(int index, const char* name, const char* caption, int captionLength,
                const char* shortcutText, int shortcut, int parent, int visible);
void JsControl(int index, const char* name);

// The record as the window shows it: count rows of control, property and value, as three
// texts a row. The page paints them (paint 1), or only keeps them for a look (paint 0).
void JsFields(const char* const* texts, const int* lengths, int count, int paint);

// A modal box; returns when the player has closed it (through Asyncify).
void JsShowMessageBox(const char* caption, int captionLength, const char* text, int textLength,
                      int icon, int button);

// The modal prompt; writes the answer into answer and returns its length, or -1 on Cancel.
int JsAskText(const char* caption, int captionLength, const char* prompt, int promptLength,
              const char* defaultText, int defaultLength, char* answer, int answerSize);

void JsBeep(void);

// What the player has set: the text of the guess box (its length), and the checked level.
int JsGuessText(char* buffer, int size);
int JsLevel(void);

// An event runs (1), or the page shows the record and takes the next one (0).
void JsBusy(int busy);
// The window has closed: the game has ended.
void JsEnded(void);
}
