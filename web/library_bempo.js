// The functions the C++ side calls (web/PageBridge.h), each headed by its C prototype. They hand
// over to the page script (BempoPage, web/page.js.in). Texts are Latin-1 bytes on the C++ side and
// strings of the same character codes on the page: Latin1 and WriteLatin1 convert, only here.
mergeInto(LibraryManager.library, {
  $Latin1: function(pointer, length) {
    var text = '';
    for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[pointer + i]);
    return text;
  },

  // A character outside Latin-1 becomes '?', as the desktop's conversion makes it.
  $WriteLatin1: function(text, pointer, size) {
    var length = Math.min(text.length, size);
    for (var i = 0; i < length; ++i) {
      var code = text.charCodeAt(i);
      HEAPU8[pointer + i] = code <= 0xFF ? code : 0x3F;
    }
    return length;
  },

  $CString: function(pointer) {
    var end = pointer;
    while (HEAPU8[end]) ++end;
    return Latin1(pointer, end - pointer);
  },

  // void JsStart(int shift, int ctrl, int alt, int vkF1, int tickMs, int promptMaxLength);
  JsStart: function(shift, ctrl, alt, vkF1, tickMs, promptMaxLength) {
    BempoPage.Configure({shift: shift, ctrl: ctrl, alt: alt, vkF1: vkF1, tickMs: tickMs,
                         promptMaxLength: promptMaxLength});
  },

  // void JsBoxButton(int button, const char* caption, int captionLength);
  JsBoxButton__deps: ['$Latin1'],
  JsBoxButton: function(button, caption, captionLength) {
    BempoPage.BoxButton(button, Latin1(caption, captionLength));
  },

  // void JsFields(const char* const* texts, const int* lengths, int count, int paint);
  JsFields__deps: ['$Latin1'],
  JsFields: function(texts, lengths, count, paint) {
    var rows = [];
    for (var i = 0; i < count; ++i) {
      var row = [];
      for (var j = 3 * i; j < 3 * i + 3; ++j) row.push(Latin1(HEAP32[(texts >> 2) + j], HEAP32[(lengths >> 2) + j]));
      rows.push(row);
    }
    if (paint) BempoPage.Render(rows);
    else BempoPage.shownFields = rows;
  },

  // void JsShowMessageBox(const char* caption, int captionLength, const char* text,
  //                       int textLength, int icon, int button);
  JsShowMessageBox__deps: ['$Latin1'],
  JsShowMessageBox: function(caption, captionLength, text, textLength, icon, button) {
    var captionText = Latin1(caption, captionLength);
    var message = Latin1(text, textLength);
    return Asyncify.handleSleep(function(wakeUp) {
      BempoPage.ShowBox(captionText, message, icon, button, function() { wakeUp(0); });
    });
  },

  // int JsAskText(const char* caption, int captionLength, const char* prompt, int promptLength,
  //               const char* defaultText, int defaultLength, char* answer, int answerSize);
  JsAskText__deps: ['$Latin1', '$WriteLatin1'],
  JsAskText: function(caption, captionLength, prompt, promptLength, defaultText, defaultLength,
                      answer, answerSize) {
    var captionText = Latin1(caption, captionLength);
    var promptText = Latin1(prompt, promptLength);
    var initial = Latin1(defaultText, defaultLength);
    return Asyncify.handleSleep(function(wakeUp) {
      BempoPage.AskText(captionText, promptText, initial, function(text) {
        wakeUp(text === null ? -1 : WriteLatin1(text, answer, answerSize - 1));
      });
    });
  },

  // void JsBeep(void);
  JsBeep: function() { BempoPage.Beep(); },

  // int JsGuessText(char* buffer, int size);
  JsGuessText__deps: ['$WriteLatin1'],
  JsGuessText: function(buffer, size) { return WriteLatin1(BempoPage.GuessText(), buffer, size); },

  // int JsLevel(void);
  JsLevel: function() { return BempoPage.Level(); },

  // void JsMenuItem(int index, const char* name, const char* caption, int captionLength,
  //                 const char* shortcutText, int shortcut, int parent, int visible);
  JsMenuItem__deps: ['$Latin1', '$CString'],
  JsMenuItem: function(index, name, caption, captionLength, shortcutText, shortcut, parent, visible) {
    BempoPage.MenuItem(index, CString(name), Latin1(caption, captionLength), CString(shortcutText),
                       shortcut, parent, !!visible);
  },

  // void JsControl(int index, const char* name);
  JsControl__deps: ['$CString'],
  JsControl: function(index, name) { BempoPage.Control(index, CString(name)); },

  // void JsBusy(int busy);
  JsBusy: function(busy) { BempoPage.Busy(!!busy); },

  // void JsEnded(void);
  JsEnded: function() { BempoPage.Ended(); },
});
