"""A small DevTools-protocol client: headless Chromium started on a page, commands sent over the
protocol's WebSocket (a client of our own on the standard library), console lines collected."""
import base64
import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request


class WebSocket:
    """Just what the protocol needs: text frames, unmasked from the server, masked from us."""

    def __init__(self, url):
        m = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        self.sock = socket.create_connection((m.group(1), int(m.group(2))))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {m.group(3)} HTTP/1.1\r\nHost: {m.group(1)}:{m.group(2)}\r\n"
                           f"Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise RuntimeError("the browser closed the DevTools connection")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("the browser refused the DevTools connection: " + head.decode(errors="replace"))
        self.buffer = b""

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(data))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n, deadline):
        while len(self.buffer) < n:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.sock], [], [], left)[0]:
                return None
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed the DevTools connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self, deadline):
        """One whole message, or None when the deadline passes first."""
        message = b""
        while True:
            head = self._read(2, deadline)
            if head is None:
                return None
            length = head[1] & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2, deadline + 30))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8, deadline + 30))[0]
            message += self._read(length, deadline + 30)
            if head[0] & 0x80:
                return message.decode()


class Browser:
    """Headless Chromium with one page; `console` keeps every console line, `errors` the errors."""

    def __init__(self, width, height, mobile, profile=None):
        """`profile`: a folder of the browser's own (its storage) kept after close, else a fresh one."""
        self.kept_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix="crumble-chromium-")
        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", f"--user-data-dir={self.profile}", "--no-first-run",
                "--no-default-browser-check", "--autoplay-policy=user-gesture-required",
                f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        for line in self.process.stderr:
            m = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if m:
                port = m.group(1)
                break
        if not port:
            raise RuntimeError("chromium did not start its DevTools server")
        # The rest of its stderr is drained so the browser never blocks on it.
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.address = f"http://127.0.0.1:{port}/json"
        self.screen = (width, height, mobile)
        self.next_id = 0
        self.console = []
        self.errors = []
        pages = json.load(urllib.request.urlopen(self.address))
        self._attach(next(p for p in pages if p.get("type") == "page"))

    def _attach(self, page):
        self.page_id = page["id"]
        self.ws = WebSocket(page["webSocketDebuggerUrl"])
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")
        width, height, mobile = self.screen
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=2 if mobile else 1,
                  mobile=mobile)
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def new_tab(self, timeout=30):
        """Closes the page's tab, waits until the browser has it gone, and goes on in a new one."""
        urllib.request.urlopen(f"{self.address}/close/{self.page_id}").read()
        deadline = time.monotonic() + timeout
        while any(p["id"] == self.page_id for p in json.load(urllib.request.urlopen(self.address))):
            if time.monotonic() > deadline:
                raise RuntimeError(f"the closed tab is still there after {timeout} s")
            time.sleep(0.05)
        request = urllib.request.Request(f"{self.address}/new?about:blank", method="PUT")
        self._attach(json.load(urllib.request.urlopen(request)))

    def close(self):
        """Kills the browser, as a crash would."""
        self.process.kill()
        self.process.wait()
        if not self.kept_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(text)
            if params.get("type") == "error":
                self.errors.append(text)
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            self.errors.append(d.get("exception", {}).get("description", d.get("text", "exception")))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            self.errors.append(params["entry"].get("text", "") + " " + params["entry"].get("url", ""))

    def _pump(self, deadline):
        raw = self.ws.receive(deadline)
        if raw is None:
            return None
        message = json.loads(raw)
        if "id" not in message:
            self._event(message)
        return message

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        while True:
            message = self._pump(deadline)
            if message is None:
                raise RuntimeError(f"{method}: no answer in {timeout} s")
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def evaluate(self, expression, timeout=60):
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for_console(self, pattern, timeout, since=0):
        """The first console line from `since` on matching `pattern`; fails after `timeout` s."""
        deadline = time.monotonic() + timeout
        seen = since
        while True:
            for i in range(seen, len(self.console)):
                if re.search(pattern, self.console[i]):
                    return i
            seen = len(self.console)
            if self._pump(deadline) is None:
                raise RuntimeError(f"no console line like {pattern!r} in {timeout} s; the last ones: "
                                   f"{self.console[-8:]}")

    def wait_until(self, expression, timeout, every=0.1):
        """Evaluates `expression` until it is true (between checks the console is read)."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise RuntimeError(f"still false after {timeout} s: {expression}")
            self._pump(time.monotonic() + every)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
