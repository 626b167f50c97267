#!/usr/bin/env python3
"""Floods LABLOX with hostile terminal input and measures how it copes, from outside.

Usage: bench/hostile_input_probe.py [BUILD/lablox] [MEGABYTES] [SCENARIO...]

Scenarios, each in a fresh pseudo-terminal:
  menu-random   random bytes at the label-size menu
  form-random   random bytes in the addressee form's Name field
  csi-flood     one control sequence that never ends (ESC [ 1;1;1;...) at the menu
The random bytes leave out what would leave the screen (Esc, Enter, Tab) and the
terminal's signal keys. For each: how long the flood took to send, how long until the
program has caught up afterwards, how long a key then takes to
be answered, and the peak memory of the process (VmHWM). Caught up means back asleep waiting for a key
with no deadline (read from /proc/PID/syscall, so run it as root or as the same user).
"""
import os
import pty
import random
import select
import signal
import struct
import sys
import threading
import time
import fcntl
import termios

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "lablox"))
MEGABYTES = float(sys.argv[2]) if len(sys.argv) > 2 else 10
DEMO = os.path.join(HERE, "..", "demo")
LEFT_OUT = {0x1B, 0x0D, 0x0A, 0x09, 0x03, 0x1C, 0x1A, 0x11, 0x13, 0x16, 0x0F}


def fail(message):
    sys.exit(f"hostile_input_probe: {message}")


class Session:
    def __init__(self):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(DEMO)
            os.environ.update(TERM="xterm-256color", COLORTERM="truecolor", LANG="C.UTF-8")
            os.execv(BINARY, [BINARY, "--no-sound", "--printer", "/dev/null"])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.out = bytearray()
        self.last_output = time.monotonic()
        self.lock = threading.Lock()
        self.alive = True
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while self.alive:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if not ready:
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            with self.lock:
                self.out += data
                self.last_output = time.monotonic()

    def wait_for(self, text, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            with self.lock:
                if text in self.out:
                    return True
            time.sleep(0.01)
        return False

    def waiting_for_a_key(self):
        # Asleep in ppoll(2) with no timeout: the program waits for a key and nothing else
        # (a tune or a timed wait sleeps with a deadline).
        try:
            with open(f"/proc/{self.pid}/syscall") as call:
                fields = call.read().split()
        except OSError:
            return False
        return len(fields) > 3 and fields[0] == "271" and fields[3] == "0x0"

    def cpu_ticks(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def idle(self, limit=3600):
        # Waiting for a key, and still so a moment later without having run meanwhile: the
        # input sent has all been read (a program that has some unread wakes up at once).
        start = time.monotonic()
        while time.monotonic() - start < limit:
            if self.waiting_for_a_key():
                seen, ticks = time.monotonic(), self.cpu_ticks()
                time.sleep(0.2)
                if self.waiting_for_a_key() and self.cpu_ticks() == ticks:
                    return seen
            time.sleep(0.01)
        fail("the program never came back to waiting for a key")

    def send(self, data):
        view = memoryview(data)
        while view:
            n = os.write(self.fd, view[:65536])
            view = view[n:]

    def answer_time(self, key):
        with self.lock:
            before = len(self.out)
        sent = time.monotonic()
        self.send(key)
        end = sent + 60
        while time.monotonic() < end:
            with self.lock:
                if len(self.out) > before:
                    return time.monotonic() - sent
            time.sleep(0.0005)
        return None

    def peak_kib(self):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return None

    def close(self):
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)
        self.alive = False


def random_flood(size):
    rng = random.Random(11)
    allowed = bytes(b for b in range(256) if b not in LEFT_OUT)
    return bytes(rng.choice(allowed) for _ in range(size))


def run(name, flood, to_form):
    s = Session()
    if not s.wait_for(b"Quit"):
        fail("the menu did not show")
    if to_form:
        s.send(b"\r")
        if not s.wait_for(b"Notation"):
            fail("the form did not show")
    s.idle()
    start = time.monotonic()
    s.send(flood)
    sent = time.monotonic()
    caught_up = s.idle()
    # End on the menu moves the highlight; Alt+C in the form empties the field.
    answer = s.answer_time(b"\x1b[F" if not to_form else b"\x1bc")
    peak = s.peak_kib()
    s.close()
    answer_text = f"{answer * 1000:.1f} ms" if answer is not None else "no answer in 60 s"
    print(f"{name:12} {len(flood) / 1e6:.3f} MB sent in {sent - start:6.1f} s, "
          f"caught up {max(0.0, caught_up - sent):6.1f} s after, a key answered in "
          f"{answer_text}, peak memory {peak / 1024:.1f} MiB")


def main():
    if not os.access(BINARY, os.X_OK):
        fail(f"no program at {BINARY} (build it first: make build)")
    size = int(MEGABYTES * 1_000_000)
    chosen = sys.argv[3:] or ["menu-random", "form-random", "csi-flood"]
    if "menu-random" in chosen or "form-random" in chosen:
        flood = random_flood(size)
    if "menu-random" in chosen:
        run("menu-random", flood, False)
    if "form-random" in chosen:
        run("form-random", flood, True)
    if "csi-flood" in chosen:
        run("csi-flood", b"\x1b[1" + b";1" * ((size - 3) // 2), False)

if __name__ == "__main__":
    main()
