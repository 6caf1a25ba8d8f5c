"""Orca, the screen reader, as the end-to-end tests hear it: what it speaks,
read from its debug output, and a way to know that it has dealt with all the
program told it up to now.

Orca handles what applications tell it in the order it hears it, one event
after the other. To know it is done with the program's events, another
application on the accessibility bus, the mark sender, renames a button
nobody sees after the program has answered; once Orca's debug output shows
that rename taken from its queue, everything the program sent before it has
been dealt with, and all Orca said about it is in the output.

Run as a program, this file is the mark sender: a GTK program whose window
is never shown; each line it reads becomes its button's accessible name."""
import os
import re
import select
import subprocess
import sys
import time

WAIT = 60
COLD_START = 120

# "HH:MM:SS.micro - SPEECH OUTPUT: 'what is said'" followed by the voice
# ({...} or [{...}]). What is said may run over several lines; it ends with
# the quote that ends a line or comes before the voice.
_SPEECH = re.compile(r"^[0-9:.]+ - SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?(?:[\[{][^\n]*)?$", re.M | re.S)
_MARK_TAKEN = "EVENT MANAGER: Dequeued object:property-change:accessible-name"


class OrcaLog:
    """Orca's debug output, written line by line while Orca runs."""

    def __init__(self, path):
        self.path = path

    def offset(self):
        """Where the output ends now: what is written after it is new."""
        return os.path.getsize(self.path)

    def text_from(self, offset):
        """The whole lines written since `offset`."""
        with open(self.path, "rb") as log:
            log.seek(offset)
            data = log.read()
        return data[:data.rfind(b"\n") + 1].decode("utf-8", "replace")

    def speech_from(self, offset):
        """Every utterance spoken since `offset`, in order."""
        return [m.group(1) for m in _SPEECH.finditer(self.text_from(offset))]

    def speech_lines_from(self, offset):
        """The SPEECH OUTPUT lines since `offset`, as Orca wrote them."""
        return [m.group(0) for m in _SPEECH.finditer(self.text_from(offset))]

    def wait_for_speech(self, offset, fragments, seconds=WAIT):
        """Waits until every fragment has been spoken since `offset`; says
        whether they all were."""
        deadline = time.time() + seconds
        while True:
            spoken = "\n".join(self.speech_from(offset))
            if all(heard(fragment, spoken) for fragment in fragments):
                return True
            if time.time() > deadline:
                return False
            time.sleep(0.05)


def heard(fragment, spoken):
    """Whether `fragment`, a text or a regular expression, is in `spoken`."""
    if isinstance(fragment, re.Pattern):
        return fragment.search(spoken) is not None
    return fragment in spoken


def times_heard(fragment, spoken):
    if isinstance(fragment, re.Pattern):
        return len(fragment.findall(spoken))
    return spoken.count(fragment)


def describe(fragment):
    return fragment.pattern if isinstance(fragment, re.Pattern) else fragment


class MarkSender:
    """The mark sender, started as a program of its own."""

    def __init__(self, log):
        self.log = log
        self.count = 0
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__)], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], COLD_START)
        if not ready or self.process.stdout.readline().strip() != "ready":
            raise RuntimeError("the mark sender did not start")

    def _send(self):
        self.count += 1
        name = f"orca-mark-{self.count}"
        self.process.stdin.write(name + "\n")
        self.process.stdin.flush()
        return name

    def settle(self, seconds=WAIT):
        """Sends a mark and waits until Orca has taken it from its queue.
        A mark sent before the sender's bridge knew Orca listens is never
        heard, so another one follows every few seconds. Says whether Orca
        took one in time."""
        start = self.log.offset()
        names = [self._send()]
        deadline = time.time() + seconds
        resend = time.time() + 5
        while True:
            text = self.log.text_from(start)
            if any(f"{_MARK_TAKEN} [push button | {name}]" in text for name in names):
                return True
            if time.time() > deadline:
                return False
            if time.time() > resend:
                names.append(self._send())
                resend = time.time() + 5
            time.sleep(0.05)

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.process.kill()


def _serve_marks():
    import gi
    gi.require_version("Gtk", "3.0")
    from gi.repository import GLib, Gtk

    window = Gtk.Window(title="orca-marks")
    button = Gtk.Button(label="orca-mark-0")
    window.add(button)
    accessible = button.get_accessible()

    def on_input(fd, condition):
        data = os.read(fd, 4096)
        if not data:
            Gtk.main_quit()
            return False
        names = data.decode().split()
        if names:
            accessible.set_name(names[-1])
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
    print("ready", flush=True)
    Gtk.main()


if __name__ == "__main__":
    _serve_marks()
