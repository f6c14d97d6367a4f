#!/usr/bin/python3
"""What a screen reader hears of the game, read through AT-SPI as a screen reader reads it.

A hidden digit box tells nothing (no name, no text) after a draw; once shown, it is named
"Angka rahasia N: d". Menu items are named by their caption; their key binding tells both
the access key and the shortcut, as "mnemonic;path;accelerator", which is how a screen reader
such as Orca splits it. Run by screen-reader.sh, which gives it a private X server and session
bus.
    screen-reader.py BINARY
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

failures = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    failures.append(message)


def wait_for(find, what, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # objects come and go while the tree is read
            found = None
        if found:
            return found
        time.sleep(0.1)
    raise RuntimeError("no " + what + " after %d s" % seconds)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def first(node, role, name=None):
    for child in descendants(node):
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
    return None


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    raise RuntimeError("%s %r cannot be pressed" % (node.getRoleName(), node.name))


def gone(node):
    try:
        state = node.getState()
        return state.contains(pyatspi.STATE_DEFUNCT) or not state.contains(pyatspi.STATE_SHOWING)
    except Exception:  # the box and its window are no more
        return True


def answer_box(app, title, button):
    box = wait_for(lambda: first(app, "dialog", title), "box " + repr(title))
    press(wait_for(lambda: first(box, "push button", button), "button " + button))
    wait_for(lambda: gone(box), "closing of " + repr(title))


def digit_boxes(frame):
    """The four digit boxes: the labels of the middle panel between the buttons and
    "Tebakan Saya", hidden or not."""
    panel = first(frame, "push button", "Acak Angka").parent
    labels = [c for c in descendants(panel) if c.getRoleName() == "label" and c.parent == panel]
    return [c for c in labels if c.name != "Tebakan Saya"][:4]


def check_hidden(frame, when):
    for n, box in enumerate(digit_boxes(frame), 1):
        if showing(box):
            fail("%s: digit box %d is shown" % (when, n))
        if box.name or text_of(box):
            fail("%s: hidden digit box %d tells %r / %r" % (when, n, box.name, text_of(box)))


def check_shown(frame, when):
    digits = []
    for n, box in enumerate(digit_boxes(frame), 1):
        match = re.fullmatch(r"Angka rahasia %d: ([0-8])" % n, box.name)
        if not showing(box) or not match:
            fail("%s: digit box %d is %r, showing %s" % (when, n, box.name, showing(box)))
            continue
        digits.append(match.group(1))
    if len(set(digits)) != len(digits):
        fail("%s: the secret %s repeats a digit" % (when, "".join(digits)))
    return "".join(digits)


def split_binding(binding):
    """The access key, the path of access keys and the shortcut, as a screen reader reads a
    key binding: three fields split by ';', or else the whole as the path."""
    fields = binding.split(";")
    if len(fields) == 3:
        return tuple(fields)
    return ("", fields[0], fields[1] if len(fields) > 1 else "")


def check_menu(frame, aksi, aksi_key):
    """Every item of the drop-down list and the submenu: its name, access key, path of access
    keys from the bar and shortcut, read from the "Press" action's key binding."""
    want = [("Acak Angka", "c", "<Alt>b:c", "F3"),
            (aksi, aksi_key, "<Alt>b:" + aksi_key, "F2"),
            ("Aturan main", "a", "<Alt>b:a", "<Control>a"),
            ("Tentang Program", "p", "<Alt>b:i:p", "<Control>p"),
            ("Tentang Pemrogram", "r", "<Alt>b:i:r", "<Control>r"),
            ("Terima kasih !", "", "", ""),
            ("Selesai", "e", "<Alt>b:e", "<Control>e")]
    got = []
    for item in descendants(first(frame, "menu bar")):
        if item.getRoleName() == "menu item" and item.childCount == 0:
            action = item.queryAction()
            keys = [action.getKeyBinding(i) for i in range(action.nActions)
                    if action.getName(i) == "Press"]
            got.append((item.name,) + split_binding(keys[0] if keys else ""))
    if got != want:
        fail("menu items (name, access key, path, shortcut): %s, not %s" % (got, want))


def keys(*names):
    subprocess.run(["xdotool", "key", *names], check=True)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    game = subprocess.Popen([sys.argv[1]], env=env)
    try:
        def find_app():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == game.pid:
                    return app
            return None

        app = wait_for(find_app, "game on the accessibility bus")
        answer_box(app, "Information", "Yes")
        frame = wait_for(lambda: first(app, "frame"), "main window")
        check_hidden(frame, "before a draw")
        check_menu(frame, "Mulai", "m")

        # A draw: the secret stands in the hidden boxes, and must stay unheard.
        press(first(frame, "push button", "Acak Angka"))
        time.sleep(0.5)
        check_hidden(frame, "after a draw")

        # The code prompt's second code shows the secret.
        keys("ctrl+F1")
        wait_for(lambda: first(app, "dialog", "Kode Rahasia Bempo"), "code prompt")
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "402913"], check=True)
        keys("Return")
        wait_for(lambda: first(app, "dialog", "Kode Rahasia Bempo") is None, "prompt closing")
        time.sleep(0.5)
        secret = check_shown(frame, "after the code")
        print("revealed by the code:", secret)

        # A game: the draw hides the secret again; the reveal word typed as a guess shows it.
        press(first(frame, "push button", "Mulai"))
        answer_box(app, "Information", "Yes")
        check_hidden(frame, "in a game")
        check_menu(frame, "Reset", "s")
        guess = first(frame, "text", "Tebakan Saya")
        guess.queryEditableText().setTextContents("kewa")
        time.sleep(0.3)
        if text_of(guess) != "KEWA":
            fail("the guess box holds %r, not KEWA" % text_of(guess))
        press(first(frame, "push button", "Tebak ah !"))
        time.sleep(0.5)
        print("revealed by the word:", check_shown(frame, "after the reveal word"))

        # Selesai (Ctrl+E): thanks, farewell, exit code 0.
        keys("ctrl+e")
        answer_box(app, "Information", "OK")
        answer_box(app, "Information", "OK")
        code = game.wait(15)
        if code != 0:
            fail("exit code %d" % code)
    except Exception as error:  # a missing box or control: report it and end the game
        fail(str(error))
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
