"""The page in headless Chromium, driven over the DevTools protocol: it loads without a console
error, draws the menu, PLAY takes a tap, a touch drag and the arrow keys move the player, a match
plays to its end card, and a reload keeps the coins and purchases. Run on an upright phone and a
sideways desktop screen.

    page_test.py PAGE_DIR [--screenshot PNG]   (PNG: the phone's menu, for the README)
"""
import argparse
import functools
import http.server
import struct
import sys
import threading
import time
import zlib

from devtools import Browser

# The first menu frame shows in about 3 s here; the bound leaves room for a loaded machine.
FIRST_FRAME_SECONDS = 15
SCREENS = [(390, 844, True), (1280, 720, False)]
# The page's state (crumble_page_state) as a JavaScript expression.
STATE = ('JSON.parse(Module.ccall("crumble_page_state", "string", ["number", "number"], '
         '[Module.canvas.width, Module.canvas.height]))')


def serve(folder):
    """The page over HTTP on a free port, with the wasm MIME type; returns the address."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

        def log_message(self, *args):
            pass

    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}/crumble_page.html"


def pixels(png):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG as Chromium writes it."""
    chunks, at = {}, 8
    idat = b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        data = png[at + 8:at + 8 + length]
        if kind == b"IDAT":
            idat += data
        chunks[kind] = data
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8 and colour in (2, 6), "an 8-bit RGB(A) PNG"
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b, c = previous[x], previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, step)])
        previous = line
    return width, height, rows


class Page:
    def __init__(self, browser, url):
        self.browser, self.url = browser, url

    def state(self):
        return self.browser.evaluate(STATE)

    def ratio(self):
        return self.browser.evaluate("Module.canvas.width / Module.canvas.clientWidth")

    def button(self, name):
        """The button's centre in the page's CSS pixels."""
        state = self.state()
        assert name in state["buttons"], f"no {name} to press: {sorted(state['buttons'])}"
        x, y = state["buttons"][name]
        r = self.ratio()
        return x / r, y / r

    def load(self):
        mark = len(self.browser.console)
        started = time.monotonic()
        self.browser.call("Page.navigate", url=self.url)
        self.browser.wait_for_console(r"first frame shown", 60, since=mark)
        return time.monotonic() - started

    def touch(self, kind, points):
        self.browser.call("Input.dispatchTouchEvent", type=kind,
                          touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in points])

    def tap(self, x, y):
        self.touch("touchStart", [(0, (x, y))])
        self.touch("touchEnd", [])

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def key(self, kind, name, code):
        self.browser.call("Input.dispatchKeyEvent", type=kind, key=name, code=name, windowsVirtualKeyCode=code)

    def frames(self, n):
        """Waits for the page to draw n more frames."""
        self.browser.evaluate("new Promise(r => { let n = %d; const f = () => --n > 0 ? "
                              "requestAnimationFrame(f) : r(); requestAnimationFrame(f); })" % n, timeout=120)


def moved(a, b):
    return a and b and ((a[0] - b[0]) ** 2 + (a[2] - b[2]) ** 2) ** 0.5 > 0.3


def check_menu_drawn(page, mobile):
    """The title's yellow and PLAY's green where the layout puts them."""
    play_x, play_y = page.button("StartButton")
    width, height, rows = pixels(page.browser.screenshot())
    scale = width / page.browser.evaluate("window.innerWidth")
    box = [rows[int((play_y + dy) * scale)][int((play_x + dx) * scale)] for dy in range(-15, 16, 5)
           for dx in range(-80, 81, 8)]
    green = sum(1 for (r, g, b) in box if g > 150 and g > r + 40 and g > b + 40)
    assert green > len(box) // 3, f"PLAY's green at its place: {green} of {len(box)} pixels"
    # The title's letters are yellow: in the band above PLAY, some pixels are.
    band = rows[int(height * (0.06 if mobile else 0.08)):int(height * (0.16 if mobile else 0.28))]
    yellow = sum(1 for row in band for (r, g, b) in row[::4] if r > 200 and g > 160 and b < 90)
    assert yellow > 50, f"the title's yellow: {yellow} pixels"


def play_a_match(page, mobile):
    px, py = page.button("StartButton")
    if mobile:
        page.tap(px, py)
    else:
        page.click(px, py)
    page.browser.wait_until(STATE + ".started", 60)
    start = page.state()["player"]
    page.key("rawKeyDown", "ArrowLeft", 37)
    page.frames(20)
    page.key("keyUp", "ArrowLeft", 37)
    keyed = page.state()["player"]
    assert moved(start, keyed), f"the arrow keys move the player: {start} -> {keyed}"
    # A finger's drag, with a second finger landing meanwhile (it must not take the drag over).
    w, h = page.browser.evaluate("[window.innerWidth, window.innerHeight]")
    x0, y0 = w * 0.5, h * 0.75
    page.touch("touchStart", [(0, (x0, y0))])
    for i in range(1, 16):
        points = [(0, (x0 + 6 * i, y0 - 8 * i))]
        if i >= 8:
            points.append((1, (w * 0.2, h * 0.3)))
        page.touch("touchMove", points)
        page.frames(2)
    page.touch("touchEnd", [])
    dragged = page.state()["player"]
    assert moved(keyed, dragged), f"a touch drag moves the player: {keyed} -> {dragged}"
    page.browser.wait_until(STATE + ".endCard", 600, every=0.5)


def run(folder, screenshot):
    url = serve(folder)
    for width, height, mobile in SCREENS:
        browser = Browser(width, height, mobile)
        try:
            page = Page(browser, url)
            seconds = page.load()
            print(f"{width}x{height}: first menu frame {seconds:.1f} s after navigation", flush=True)
            assert seconds < FIRST_FRAME_SECONDS, f"the first menu frame took {seconds:.1f} s"
            page.frames(3)
            check_menu_drawn(page, mobile)
            if screenshot and mobile:
                with open(screenshot, "wb") as f:
                    f.write(browser.screenshot())
            play_a_match(page, mobile)
            assert browser.evaluate("Module.storeNow()"), "the saves reach the browser's storage"
            saved = page.state()["store"]
            page.load()
            kept = page.state()["store"]
            assert kept == saved, f"a reload keeps the saves: {saved} then {kept}"
            print(f"{width}x{height}: match to its end card, saves kept over a reload ({len(saved)} keys)", flush=True)
            assert not browser.errors, f"console errors: {browser.errors}"
        except Exception:
            print("the page's last console lines:\n  " + "\n  ".join(browser.console[-30:]), file=sys.stderr)
            raise
        finally:
            browser.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    run(args.folder, args.screenshot)
    print("page test passed")
