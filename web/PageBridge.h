#pragma once

// What the page does for the C++ side: the functions of web/library_bempo.js. Texts cross as
// Latin-1 bytes with their length; the library turns them into the page's strings and back.
extern "C" {

// The whole record, as pairs of a field's name and its value; a list field repeats its name.
void JsRender(const char* const* names, const char* const* values, const int* lengths, int count);

// A modal box; returns when the player has closed it (through Asyncify).
void JsShowMessageBox(const char* caption, int captionLength, const char* text, int textLength,
                      int icon, int button);

// The modal prompt; writes the answer into answer and returns its length, or -1 on Cancel.
int JsAskText(const char* caption, int captionLength, const char* prompt, int promptLength,
              const char* defaultText, int defaultLength, char* answer, int answerSize);

void JsBeep(void);

// What the player has set: the text of the guess box (its length), and the selected level.
int JsGuessText(char* buffer, int size);
int JsLevel(void);

// The menu and the controls with an event, told once at start.
void JsMenuItem(int index, const char* name, const char* caption, int captionLength,
                const char* shortcut, int parent, int visible);
void JsControl(int index, const char* name);

// A handler runs (1) or has finished and the page shows its record (0).
void JsBusy(int busy);
// The window has closed: the game has ended.
void JsEnded(void);
}
