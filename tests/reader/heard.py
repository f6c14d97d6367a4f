"""Plays a game by keys under Orca, as a blind player does, and checks what is heard.

Run by heard.sh, which gives it a display, a session and accessibility bus, speech-dispatcher
writing each message it would speak to BEMPO_SPOKEN (each ends with a record separator), and
Orca. Each step presses its keys, waits until speech has ended (a message heard, then nothing
new for a while), and checks what was said in the meantime.

  heard.py qt BINARY TEXTS-JSON
  heard.py firefox|chromium SITE-DIR TEXTS-JSON
  heard.py firefox|chromium tests/reader/reference reference   (the reference patterns)

The game's texts come from the JSON the web build writes from the C++ (texts, menu, secrets).
"""

import collections
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from xml.etree import ElementTree

SEPARATOR = "\x1e"
# Speech has ended when nothing new was said for this long after the last message, or for
# twice the longest wait of the step so far (the keys to the first message, or one message to
# the next) where that is longer: on a busy machine Orca answers later and pauses longer
# between the messages of one answer, and the silence that ends it is waited for in proportion
# (up to QUIET_MOST: the wait for a browser to start is no pause within an answer). The pauses
# of the last few steps count too: an answer that comes after its key's echo is waited for as
# long as such answers have lately taken.
QUIET = 0.4
QUIET_MOST = 2.0
failures = []


class Ear:
    """What was spoken, read from the file in the order said."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pauses = collections.deque(maxlen=5)  # each recent step's longest pause

    def _read(self):
        with open(self.path, encoding="utf-8", errors="replace") as spoken:
            spoken.seek(self.offset)
            return spoken.read()

    def listen(self, until=None, seconds=15):
        """The messages said from now until speech ends: when until is given (a text, or a
        test of the messages so far), the first message holding it, else any message,
        followed by a silence (QUIET); or nothing new for `seconds` (when nothing is
        to be said, the whole wait)."""
        heard = ""
        begun = time.monotonic()
        last = None
        pause = 0
        quiet = min(max([QUIET] + [2 * p for p in self.pauses]), QUIET_MOST)
        while True:
            new = self._read()
            if new:
                now = time.monotonic()
                if last is not None:
                    pause = max(pause, now - last)
                quiet = min(max(quiet, 2 * (now - (begun if last is None else last))), QUIET_MOST)
                self.offset += len(new.encode("utf-8"))
                heard += new
                last = now
            now = time.monotonic()
            if until is None:
                wanted = True
            elif callable(until):
                wanted = until(Messages(heard))
            else:
                wanted = until in Flat(heard)
            if last is not None and wanted and now - last >= quiet:
                break
            if now - begun >= seconds and (last is None or now - last >= quiet):
                break
            time.sleep(0.05)
        self.pauses.append(pause)
        return Messages(heard)


def Messages(heard):
    return [m.strip() for m in heard.split(SEPARATOR) if m.strip()]


def Besides(*echoes):
    """A test of what was heard: something more than the key echo, which only says that Orca
    has the key. Qt's AT-SPI bridge holds each key until Orca has seen it (100 ms at most,
    then it lets it go on): a key pressed before the last one has been answered can come to
    the game late or not at all, so each step waits for the answer to its keys."""
    return lambda messages: any(m.lower() not in echoes for m in messages)


def Echoed(typed):
    """A test of what was heard: the echo of each character typed, the last one last."""
    return lambda messages: [m for m in messages if len(m) == 1][-len(typed):] == list(typed)


def Flat(text):
    """Messages as one line: the lines of a box's text joined by blanks."""
    if isinstance(text, list):
        text = " | ".join(text)
    return re.sub(r"\s+", " ", text)


def Plain(caption):
    """A caption without its access-key marker."""
    return re.sub(r"&(.)", r"\1", caption)


def Lines(message):
    return [line for line in message.split("\r") if line]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def key(*names):
    """Each name a key, or keys apart by blanks pressed in one go (a double press)."""
    for name in names:
        xdotool("key", "--clearmodifiers", *name.split())


def type_text(text):
    xdotool("type", "--delay", "120", text)


class Check:
    def __init__(self, ear, engine):
        self.ear = ear
        self.engine = engine
        self.log = []

    def step(self, what, keys=(), typed=None, until=None, seconds=15, once=(), some=(),
             never=(), matches=(), most=None):
        """Presses keys (or types text), listens, and checks: each of once said exactly one
        time, each of some at least once, none of never, each pattern of matches found, each
        text of most said at most so many times."""
        begun = time.monotonic()
        for name in keys:
            key(name)
        if typed:
            type_text(typed)
            if until is None:
                until = Echoed(typed)
        heard = self.ear.listen(until=until, seconds=seconds)
        flat = Flat(heard)
        self.log.append((what, heard))
        print("%-44s %5.1f s heard: %s" % (what, time.monotonic() - begun, flat or "(silence)"))
        problems = []
        for text in once:
            count = flat.count(Flat(text))
            if count != 1:
                problems.append("%r said %d times, not once" % (text, count))
        for text in some:
            if Flat(text) not in flat:
                problems.append("%r not said" % text)
        for text in never:
            if Flat(text) in flat:
                problems.append("%r said" % text)
        for text, times in (most or {}).items():
            if flat.count(Flat(text)) > times:
                problems.append("%r said %d times, more than %d"
                                % (text, flat.count(Flat(text)), times))
        for pattern in matches:
            if not re.search(pattern, flat, re.IGNORECASE):
                problems.append("nothing like /%s/ said" % pattern)
        for problem in problems:
            failures.append("%s: %s" % (what, problem))
            print("    FAIL: " + problem)
        return flat

    def tab_to(self, what, name, most=6, **checks):
        """Tab (at most `most` times) until the control so named is spoken; the last step
        is checked."""
        for _ in range(most):
            flat = self.step("Tab towards " + name, keys=["Tab"], until=Besides("tab"),
                             seconds=10)
            if name in flat:
                return flat
        failures.append("%s: %r never reached by Tab" % (what, name))
        print("    FAIL: %r never reached by Tab" % name)
        return ""


# What Orca 43 itself leaves unsaid in an engine, heard the same on the authoring practices'
# own patterns (hear_reference checks each there):
# - "caption": Firefox takes a modal dialog out of the page before its button takes the focus,
#   Orca moves there first and says no caption as it comes into the dialog;
# - "empty list": a list box without lines is not said at all (Orca's speech for its number
#   of items fails);
# - "focus back": after a box closes, Chromium's control taking the focus back is not always
#   said (Orca finds the box's button gone first and takes the new focus as known).
ORCA_43 = {
    "firefox": {"caption", "empty list"},
    "chromium": {"empty list", "focus back"},
    "qt": set(),
}


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start(engine, target, profile):
    """The game in its edition: the Qt program, or the page in the browser."""
    if engine == "qt":
        return subprocess.Popen([target]), None
    server = serve(target)
    url = "http://127.0.0.1:%d/%s" % (server.server_address[1], os.environ.get("BEMPO_HEARD_PAGE", ""))
    if engine == "firefox":
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in [("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("browser.aboutwelcome.enabled", "false"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("app.update.enabled", "false"),
                                ("browser.sessionstore.resume_from_crash", "false"),
                                # No hidden new tab loading beside the page (heard loading).
                                ("browser.newtab.preload", "false")]:
                prefs.write('user_pref("%s", %s);\n' % (name, value))
        command = ["firefox-esr", "--no-remote", "--new-instance", "--profile", profile,
                   "--kiosk", url]
    else:
        # No offer to translate the page; no bar about the flags (a Tab stop of its own).
        os.makedirs(os.path.join(profile, "Default"))
        with open(os.path.join(profile, "Default", "Preferences"), "w") as prefs:
            json.dump({"translate": {"enabled": False}}, prefs)
        command = ["chromium", "--user-data-dir=" + profile, "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--disable-sync",
                   "--disable-background-networking", "--disable-component-update",
                   "--force-renderer-accessibility", "--disable-features=Translate", "--test-type",
                   "--app=" + url]
        if os.getuid() == 0:
            command.insert(1, "--no-sandbox")
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), server


def GroupTitle(name):
    """The title of a group box of the desktop's window, as its layout gives it."""
    layout = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                          "layout", "RUtama.ui")
    group = ElementTree.parse(layout).find(".//widget[@name='%s']" % name)
    return group.find("property[@name='title']/string").text


def menu_items(menu):
    """The bar's items (visible ones, separators left out), and the submenu's: the items of
    the menu model after "Informasi" that the model gives Ctrl+P and Ctrl+R."""
    return [item for item in menu[1:] if item["visible"] and item["caption"] != "-"]


def play(check, texts):
    text, secret, menu = texts["text"], texts["secret"], texts["menu"]
    notice = text["kStartupNotice"]
    # (The engines name a role each in their own words.)
    button = r"(push )?button"

    unsaid = ORCA_43[check.engine]

    def box(caption, lines, button_caption, at_load=False):
        """What a box says as it opens: its caption (but where Orca 43 leaves it out; a box
        open as the page loads it says with its line at the focus), each of its lines and its
        button once (on the desktop its lines and button once, its caption)."""
        if check.engine == "qt":
            return {"once": lines + [button_caption], "matches": [caption]}
        dropped = "caption" in unsaid and not at_load
        return {"once": lines + [button_caption] + ([] if dropped else [caption]),
                "never": [caption] if dropped else []}

    def back(name):
        """The control taking the focus back as a box closes: said once (or, where Orca 43
        drops it, at most once)."""
        if "focus back" in unsaid:
            return {"until": None, "seconds": 4, "most": {name: 1}}
        return {"until": name, "once": [name]}

    # Its last line names the edition: the part before the edition's name is the same in each.
    lines = Lines(notice)
    lines[-1] = lines[-1][:lines[-1].rindex(" ")]
    check.step("the start-up notice opens", until=lines[-1], seconds=90,
               **box("Information", lines, "Yes", at_load=True))
    check.step("the notice closed: the focused control", keys=["Return"],
               matches=[] if "focus back" in unsaid else [r"Acak Angka,? " + button],
               **back("Acak Angka"))
    if "empty list" in unsaid:
        # Nothing but the key echo and the mode Orca takes for a list box.
        check.step("Tab: the score list, empty", keys=["Tab"], until=Besides("tab"), seconds=4,
                   never=[text["kScoreListName"]], matches=[r"^tab( \| Focus mode)?$"])
    else:
        check.step("Tab: the score list", keys=["Tab"], until=text["kScoreListName"],
                   some=[text["kScoreListName"]], matches=[r"\blist\b"], never=["clickable"])
    check.tab_to("Tab to the levels", "Mode Mudah")
    check.step("Down on the levels", keys=["Down"], until="Mode Biasa", seconds=5,
               once=["Mode Biasa"], never=["not selected", "Mode Susah"])
    check.step("Up on the levels", keys=["Up"], until="Mode Mudah", seconds=5,
               once=["Mode Mudah"], never=["not selected", "Mode Biasa"])

    # The menu between games (every item can be chosen), by keys: the first item as it opens, one item a Down, each with its shortcut.
    items = menu_items(menu)
    bar = [item for item in items if item["name"] not in ("InfoProgram", "InfoPemrogram")]
    sub = [item for item in items if item["name"] in ("InfoProgram", "InfoPemrogram")]
    names = [Plain(item["caption"]) for item in items]

    def said(item):
        return [Plain(item["caption"])] + ([item["shortcut"]] if item["shortcut"] else [])

    check.step("Alt+B: the menu opens", keys=["alt+b"], until=said(bar[0])[0],
               some=said(bar[0]), never=names[1:])
    for at in range(1, 4):
        check.step("Down in the menu: " + said(bar[at])[0], keys=["Down"],
                   until=said(bar[at])[0], seconds=5, some=said(bar[at]),
                   never=[n for n in names if n != said(bar[at])[0]])
    check.step("Right: the submenu opens", keys=["Right"], until=Plain(sub[0]["caption"]),
               seconds=5, some=said(sub[0]))
    # Escape closes the submenu only: the next Down is the item after "Informasi".
    check.step("Escape: the submenu closes", keys=["Escape"], seconds=3,
               never=[Plain(item["caption"]) for item in sub])
    check.step("Down in the menu: " + said(bar[4])[0], keys=["Down"], until=said(bar[4])[0],
               seconds=5, some=said(bar[4]))
    check.step("Escape: the menu closes", keys=["Escape"], seconds=5, never=names)
    if check.engine == "qt":
        # The desktop's own key for the menu bar opens it as Alt+B does.
        check.step("F10: the menu opens", keys=["F10"], until=said(bar[0])[0],
                   some=said(bar[0]), never=names[1:])
        check.step("Escape: the menu closes", keys=["Escape"], seconds=5, never=names)

    start_notice = text["kStartNoticeHead"] + "99" + text["kStartNoticeTail"]
    check.step("F2: the start notice", keys=["F2"], until=Lines(start_notice)[-1],
               **box("Information", Lines(start_notice), "Yes"))
    # A box closed: the desktop's window is spoken as it takes the focus back.
    window = "frame" if check.engine == "qt" else None
    check.step("the start notice closed", keys=["Return"], until=window, seconds=4)
    check.tab_to("Tab to the guess box", "Tebakan Saya")
    # Tab into the guess box selects its text, so typing replaces it.
    check.step("a guess with a digit twice", typed="1123", seconds=4)
    check.step("Tab: the guess button", keys=["Tab"], until="Tebak ah", once=["Tebak ah"])
    check.step("the error box", keys=["space"], until=text["kNotUnique"],
               **box("Error", [text["kNotUnique"]], "OK"))
    check.step("the error box closed", keys=["Return"], **back("Tebak ah"))
    # Read whole as the box is reached (the key echo of the selection aside).
    check.step("Shift+Tab: the guess box read whole", keys=["shift+Tab"], until="Tebakan Saya",
               matches=[r"Tebakan Saya,? (text|entry)[.,]?( \|)? 1123\b"])
    results = []
    for number, guess in enumerate(["1239", "5679"], 1):
        check.step("guess %s typed" % guess, typed=guess, seconds=4)
        check.step("Tab to the guess button", keys=["Tab"], until="Tebak ah")
        flat = check.step("guess %s: its result" % guess, keys=["space"],
                          until="Posisi Benar", seconds=6,
                          once=[guess], never=["Angka rahasia"],
                          matches=[r"Angka Benar:? \d", r"Posisi Benar:? \d"])
        results.append(flat)
        check.step("back to the guess box", keys=["shift+Tab"], until="Tebakan Saya")

    # The rules box, from its shortcut.
    rules = Lines(text["kAturan"])
    check.step("Ctrl+A: the rules box", keys=["ctrl+a"], until=rules[-1][:40],
               **(box("Information", [rules[0][:40], rules[-1][:40]], "OK") if check.engine != "qt"
                  else {"once": [rules[0][:40], rules[-1][:40]]}))
    check.step("the rules box closed", keys=["Return"], until=window, seconds=5)

    # The code prompt shows the secret: heard as it appears, then guessed for the win.
    check.step("Ctrl+F1: the code prompt", keys=["ctrl+F1"], until=text["kCodePrompt"],
               once=[text["kCodePrompt"]] + ([] if "caption" in unsaid else [text["kCodeCaption"]]),
               never=[text["kCodeCaption"]] if "caption" in unsaid else [])
    revealed = check.step("the code: the secret shown", typed=secret["kRevealCode"],
                          keys=[], seconds=3)
    revealed = check.step("the code entered", keys=["Return"], until="Angka rahasia 4",
                          seconds=6,
                          matches=[r"Angka rahasia 1:? \d"])
    digits = re.findall(r"Angka rahasia \d:? (\d)", revealed)
    print("the secret as heard:", "".join(digits))
    if len(digits) == 4:
        if check.engine == "qt":
            check.tab_to("Tab to the guess box", "Tebakan Saya", most=8)
        else:
            # The guess box has the focus back (Tab on would leave the page for Firefox's
            # toolbar): away and back, which selects its text and is heard in focus mode.
            check.step("Shift+Tab from the guess box", keys=["shift+Tab"], seconds=3)
            check.step("Tab: the guess box", keys=["Tab"], until="Tebakan Saya", seconds=5)
        check.step("the secret typed", typed="".join(digits), seconds=4)
        check.step("Tab to the guess button", keys=["Tab"], until="Tebak ah")
        check.step("the win", keys=["space"], until=text["kWin"],
                   once=[text["kWin"], "Yes"])
        check.step("the win box closed: the guess's result", keys=["Return"],
                   until="Posisi Benar", seconds=6,
                   matches=[r"Angka Benar:? 4", r"Posisi Benar:? 4"])
        results.append(check.log[-1][1] and Flat(check.log[-1][1]))
        if check.engine == "qt":
            # The results on demand: Orca's flat review reads the window line by line (the
            # keypad's plus twice), each caption once, with its value, and their group's
            # title at most once. (The score list's column headers, "Tebakan ke, Angka tebakan,
            # Angka benar, Posisi benar", are said too where the focus is on the list: a caption
            # is its own text, as written, with no comma after it.)
            captions = [text[name] for name in
                        ("kAngkaBenarCaption", "kPosisiBenarCaption", "kTebakanKeCaption")]
            check.step("the results on demand: flat review", keys=["KP_Add KP_Add"],
                       until=captions[-1], seconds=15,
                       matches=[re.escape(caption) + r":? \d" for caption in captions] +
                       [r"^(?!(?:.*(?-i:%s)(?!,)){2})" % re.escape(caption) for caption in captions] +
                       [r"^(?!(.*%s){2})" % re.escape(GroupTitle("Hasil"))])
            check.step("flat review left", keys=["KP_Subtract"], until="flat review",
                       seconds=5)
        # The score list on demand: its newest line by End, the first by Home.
        check.tab_to("Tab to the score list", text["kScoreListName"])
        check.step("End: the newest line", keys=["End"], until="".join(digits), seconds=4,
                   some=["".join(digits)])
        check.step("Home: the first line", keys=["Home"], until="1239", seconds=4,
                   some=["1239"])
    else:
        failures.append("the secret was not heard whole after the code")

    # Each result was said once in the whole game, not again when a box closed.
    everything = Flat([message for _, heard in check.log for message in heard])
    for flat in results:
        said = re.search(r"Tebakan ke[^|]*?Posisi Benar:? \d", flat or "", re.IGNORECASE)
        if said and everything.count(said.group(0)) != 1:
            failures.append("%r said %d times in the game" % (said.group(0),
                                                              everything.count(said.group(0))))


def hear_reference(check):
    """The authoring practices' patterns, heard without the game (reference/index.html, opened
    as index.html?startup: its native dialog opens as the page loads), each of what Orca 43
    leaves unsaid in the game (ORCA_43) checked here too:
      heard.sh firefox|chromium tests/reader/reference reference
    With BEMPO_HEARD_PAGE=index.html#application the same inside a page whose body is an
    application (nothing checked)."""
    unsaid = ORCA_43[check.engine]
    checked = "startup" in os.environ.get("BEMPO_HEARD_PAGE", "")
    if checked:
        # Orca says the page has loaded once it has the document, whatever else it says then.
        check.step("a native dialog open as the page loads", until="Finished loading", seconds=60,
                   once=["Information"])
        # The focus back on the first button, which opens the first dialog below.
        check.step("the dialog closed", keys=["Return"], seconds=3)
    else:
        check.step("the page", until="Open native", seconds=60)
    for number, name in [(1, "native dialog"), (2, "aria dialog"), (3, "alert dialog"),
                         (4, "late-focused dialog"), (5, "non-modal dialog")]:
        if not (checked and number == 1):
            check.step("Tab", keys=["Tab"], until="Open", seconds=3)
        # Only what Orca 43 leaves unsaid is checked: a dialog right after another is not
        # always said at all in Chromium (its focus taken as known, as with "focus back").
        caption = {}
        if checked and number == 1 and "caption" in unsaid:
            caption = {"never": ["Information"], "some": ["Yes"]}
        check.step("a " + name + " opens", keys=["Return"], until="Yes", seconds=3, **caption)
        check.step("the " + name + " closed", keys=["Return"], seconds=3,
                   most={"Open": 1} if checked else None)
    check.step("Tab to an empty list box", keys=["Tab"], seconds=3,
               never=["Skor"] if checked and "empty list" in unsaid else [],
               some=["Skor"] if checked and "empty list" not in unsaid else [])
    for where in ["in the page", "in an application"]:
        check.step("Tab to the radio group " + where, keys=["Tab"], seconds=3)
        check.step("Down in the radio group " + where, keys=["Down"], seconds=3)
    check.step("Alt+B: the menu", keys=["alt+b"], seconds=3)
    check.step("Down in the menu", keys=["Down"], seconds=3)
    check.step("Escape", keys=["Escape"], seconds=3)


def main():
    engine, target, texts_path = sys.argv[1:4]
    texts = None
    if texts_path != "reference":
        with open(texts_path, encoding="utf-8") as f:
            texts = json.load(f)
    ear = Ear(os.environ["BEMPO_SPOKEN"])
    # Orca is ready once it has said so (it ends at once where another Orca of this user runs).
    if not any("Screen reader on" in m for m in ear.listen(until="Screen reader on", seconds=30)):
        with open(os.environ["BEMPO_ORCA_LOG"], encoding="utf-8", errors="replace") as log:
            print("Orca did not start:", log.read())
        return 1
    profile = tempfile.mkdtemp(prefix="bempo-heard-")
    game, server = start(engine, target, profile)
    check = Check(ear, engine)
    try:
        if texts_path == "reference":
            hear_reference(check)
        else:
            play(check, texts)
    except subprocess.CalledProcessError as error:
        failures.append(str(error))
    finally:
        if game.poll() is None:
            game.terminate()
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
        if server:
            server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    if failures:
        print("\n%d failures in %s:" % (len(failures), engine))
        for failure in failures:
            print("  " + failure)
        return 1
    print("everything heard as a sighted player sees it, in", engine)
    return 0


if __name__ == "__main__":
    sys.exit(main())
