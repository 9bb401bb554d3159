# SPDX-License-Identifier: GPL-2.0-or-later
"""A headless Chromium driven over its DevTools protocol, on the pipe of
--remote-debugging-pipe (file descriptors 3 and 4 of the browser, JSON
messages ended by a NUL byte), with the standard library alone. The page
runs in real time, unlike --virtual-time-budget, so what it and the caller
measure is wall time.

    with Browser(chromium, profile) as browser:
        tab = browser.new_tab()          # a fresh browser context: no cache
        tab.navigate(url)                # back once the page's load event came
        tab.evaluate("document.title")
"""

import fcntl
import json
import os
import queue
import subprocess
import threading
import time

from web_helpers import headless

TIMEOUT = 60


class DevToolsError(RuntimeError):
    pass


class Browser:
    def __init__(self, chromium, profile):
        to_browser_read, to_browser = os.pipe()
        from_browser, from_browser_write = os.pipe()
        # Far above 3 and 4, so that moving them there cannot clash.
        ends = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
                for fd in (to_browser_read, from_browser_write)]
        for fd in (to_browser_read, from_browser_write):
            os.close(fd)

        def child_ends():
            os.dup2(ends[0], 3)
            os.dup2(ends[1], 4)

        command = headless(chromium, profile) + ["--remote-debugging-pipe", "about:blank"]
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=child_ends, close_fds=False)
        for fd in ends:
            os.close(fd)
        self.out = os.fdopen(to_browser, "wb", buffering=0)
        self.input = os.fdopen(from_browser, "rb", buffering=0)
        self.lock = threading.Lock()
        self.next_id = 0
        self.answers = {}  # id -> queue
        self.listeners = []  # (session, method, queue)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            self.send("Browser.close")
        except (DevToolsError, OSError):
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.reader.join(timeout=20)
        self.input.close()

    def _read(self):
        pending = b""
        while True:
            piece = self.input.read(65536)
            if not piece:
                break
            pending += piece
            while b"\0" in pending:
                message, pending = pending.split(b"\0", 1)
                self._dispatch(json.loads(message), time.monotonic())
        with self.lock:
            for answer in self.answers.values():
                answer.put({"error": {"message": "the browser went away"}})

    def _dispatch(self, message, at):
        with self.lock:
            if "id" in message:
                answer = self.answers.pop(message["id"], None)
                if answer:
                    answer.put(message)
                return
            for session, method, events in self.listeners:
                if method == message.get("method") and session == message.get("sessionId"):
                    events.put((at, message.get("params", {})))

    def listen(self, method, session=None):
        """A queue of (monotonic time, params) for every event of that name."""
        events = queue.Queue()
        with self.lock:
            self.listeners.append((session, method, events))
        return events

    def send(self, method, params=None, session=None):
        answer = queue.Queue()
        with self.lock:
            self.next_id += 1
            message = {"id": self.next_id, "method": method, "params": params or {}}
            if session:
                message["sessionId"] = session
            self.answers[self.next_id] = answer
        self.out.write(json.dumps(message).encode() + b"\0")
        try:
            reply = answer.get(timeout=TIMEOUT)
        except queue.Empty:
            raise DevToolsError("%s: no answer in %d s" % (method, TIMEOUT)) from None
        if "error" in reply:
            raise DevToolsError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def new_tab(self):
        context = self.send("Target.createBrowserContext")["browserContextId"]
        target = self.send("Target.createTarget",
                           {"url": "about:blank", "browserContextId": context})["targetId"]
        session = self.send("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        return Tab(self, context, session)


class Tab:
    """A page in a browser context of its own, so with a cache of its own."""

    def __init__(self, browser, context, session):
        self.browser, self.context, self.session = browser, context, session
        self.loads = browser.listen("Page.loadEventFired", session)
        self.send("Page.enable")
        self.send("Runtime.enable")

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def listen(self, method):
        return self.browser.listen(method, self.session)

    def navigate(self, url):
        """Loads url; the wall time from asking to the page's load event."""
        start = time.monotonic()
        reply = self.send("Page.navigate", {"url": url})
        if reply.get("errorText"):
            raise DevToolsError("%s: %s" % (url, reply["errorText"]))
        at, _ = wait(self.loads, "the load of " + url)
        return at - start

    def evaluate(self, expression, wait_for_promise=False):
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                               "awaitPromise": wait_for_promise})
        if "exceptionDetails" in reply:
            raise DevToolsError("%s: %s" % (expression, reply["exceptionDetails"].get("text")))
        return reply["result"].get("value")

    def close(self):
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})


def wait(events, what, timeout=TIMEOUT):
    try:
        return events.get(timeout=timeout)
    except queue.Empty:
        raise DevToolsError("no %s in %d s" % (what, timeout)) from None
