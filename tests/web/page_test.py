"""The page in headless Chromium, driven over the DevTools protocol: it loads without a console
error, draws the menu, PLAY takes a tap, a touch drag and the arrow keys move the player, a match
plays to its end card, and a reload keeps the coins and purchases. Run on an upright phone and a
sideways desktop screen. On the phone a second finger never takes the first one's drag and a
hidden tab pauses the game behind the pause panel; the desktop's page is served with a wrong
wasm MIME type (it loads all the same), shows the development ad with its countdown and CLOSE,
and is steered by a gamepad (a stand-in for the browser's Gamepad API). Last, a browser without
WebGL2 gets a page that says so.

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


def serve(folder, wasm_type="application/wasm"):
    """The page over HTTP on a free port, .wasm sent as `wasm_type`; returns the address."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": wasm_type}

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
        # A mouse gets there before it presses (SDL presses where the pointer last moved to).
        self.browser.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def key(self, kind, name, code, dom_code=None):
        self.browser.call("Input.dispatchKeyEvent", type=kind, key=name, code=dom_code or name,
                          windowsVirtualKeyCode=code)

    def new_document_script(self, source):
        """Runs `source` in every page loaded from now on, before the page's own scripts."""
        return self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"]

    def set_hidden(self, hidden):
        """The tab hidden or shown as the browser tells a page (headless tabs are never hidden)."""
        self.browser.evaluate(
            "for (const [k, v] of [['hidden', %s], ['visibilityState', '%s']]) "
            "Object.defineProperty(document, k, {configurable: true, get: () => v}); "
            "document.dispatchEvent(new Event('visibilitychange'))"
            % ("true" if hidden else "false", "hidden" if hidden else "visible"))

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


def check_drag(page):
    """A finger's drag moves the player; a second finger that lands and drags meanwhile never
    takes the pointer over (it stays where the first finger is, held until that one lifts)."""
    w, h = page.browser.evaluate("[window.innerWidth, window.innerHeight]")
    r = page.ratio()
    x0, y0 = w * 0.5, h * 0.75
    start = page.state()["player"]
    page.touch("touchStart", [(0, (x0, y0))])
    first = (x0, y0)
    for i in range(1, 16):
        first = (x0 + 6 * i, y0 - 8 * i) if i <= 8 else first
        points = [(0, first)]
        if i >= 8:
            points.append((1, (w * 0.2 + 10 * (i - 8), h * 0.3)))
        page.touch("touchStart" if i == 8 else "touchMove", points)
        page.frames(2)
        pointer = page.state()["pointer"]
        near = abs(pointer["at"][0] - first[0] * r) < 2 and abs(pointer["at"][1] - first[1] * r) < 2
        assert pointer["held"] and near, f"step {i}: the pointer {pointer}, the first finger at {first} (x{r})"
    page.touch("touchMove", [(0, first)])  # the second finger lifts
    page.frames(2)
    assert page.state()["pointer"]["held"], "the second finger's lift let go of the first one's drag"
    page.touch("touchEnd", [])
    page.frames(2)
    end = page.state()
    assert not end["pointer"]["held"], "the pointer is still held after the last finger lifted"
    assert moved(start, end["player"]), f"a touch drag moves the player: {start} -> {end['player']}"


def check_hidden_tab(page):
    """A hidden tab pauses the game behind the pause panel, which is still there when it comes
    back, and holds its sound meanwhile."""
    sound = "Module.SDL2.audioContext.state"
    assert page.browser.evaluate(sound) == "running", "the tap on PLAY did not start the sound"
    page.set_hidden(True)
    page.browser.wait_until(STATE + ".paused", 30)
    held = page.state()["clock"]
    page.frames(30)
    assert page.state()["clock"] == held, "the game's clock ran on in a hidden tab"
    assert page.browser.evaluate(sound) == "suspended", "the sound played on in a hidden tab"
    page.set_hidden(False)
    page.frames(5)
    assert page.state()["paused"], "the pause panel was gone when the tab came back"
    page.browser.wait_until(sound + " == 'running'", 30)
    page.key("rawKeyDown", "p", 80, "KeyP")
    page.key("keyUp", "p", 80, "KeyP")
    page.browser.wait_until("!" + STATE + ".paused", 30)


# A stand-in for the browser's Gamepad API: one pad of the standard mapping; the test tilts its
# left stick and presses its buttons (the timestamp moves with each change, as a real pad's does).
GAMEPAD = """
  window.testPad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                    timestamp: 1, axes: [0, 0, 0, 0],
                    buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.tiltTestPad = (x, y) => { testPad.axes[0] = x; testPad.axes[1] = y; testPad.timestamp += 1; };
  window.pressTestPad = (i, down) => {
    testPad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0}; testPad.timestamp += 1; };
  Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => [testPad, null, null, null]});
"""


def check_gamepad_steers(page):
    start = page.state()["player"]
    page.browser.evaluate("tiltTestPad(1, 0)")
    page.frames(20)
    page.browser.evaluate("tiltTestPad(0, 0)")
    tilted = page.state()["player"]
    assert moved(start, tilted), f"the gamepad's stick moves the player: {start} -> {tilted}"


def check_ad_panel(page):
    """GIFT shows the development ad: its countdown runs, CLOSE ends it."""
    page.click(*page.button("GiftButton"))
    page.browser.wait_until(STATE + ".ad", 30)
    first = page.state()["ad"]["countdown"]
    assert first, "the ad shows no countdown"
    page.browser.wait_until(STATE + f".ad.countdown != {first!r}", 30)
    page.click(*page.button("AdCloseButton"))
    page.browser.wait_until("!" + STATE + ".ad", 30)


def check_canvas_keeps_touches(page):
    """No zoom, scroll or long-press menu on the canvas: it takes every touch itself."""
    kept = page.browser.evaluate(
        "[getComputedStyle(Module.canvas).touchAction, "
        "!Module.canvas.dispatchEvent(new MouseEvent('contextmenu', {cancelable: true})), "
        "document.querySelector('meta[name=viewport]').content.includes('user-scalable=no')]")
    assert kept == ["none", True, True], f"touch-action, long-press menu refused, zoom off: {kept}"


def check_no_webgl2(page):
    """A browser without WebGL2 gets a line that says so, and the game does not start."""
    page.new_document_script("const get = HTMLCanvasElement.prototype.getContext; "
                             "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { "
                             "return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };")
    mark = len(page.browser.console)
    page.browser.call("Page.navigate", url=page.url)
    page.browser.wait_for_console(r"cannot start: .*WebGL2", 60, since=mark)
    shown = page.browser.evaluate("[document.getElementById('cannot').innerText, "
                                  "getComputedStyle(Module.canvas).display]")
    assert "WebGL2" in shown[0] and shown[1] == "none", f"the no-WebGL2 page: {shown}"
    page.frames(10)
    assert not any("first frame shown" in line for line in page.browser.console[mark:]), "the game started"


def play_a_match(page, mobile):
    if mobile:
        page.tap(*page.button("StartButton"))
    else:
        # PLAY has the ring: the pad's south button (A, the standard mapping's first) presses it.
        assert "StartButton" in page.state()["buttons"], "no PLAY to press"
        page.browser.evaluate("pressTestPad(0, true)")
        page.frames(3)
        page.browser.evaluate("pressTestPad(0, false)")
    page.browser.wait_until(STATE + ".started", 60)
    start = page.state()["player"]
    page.key("rawKeyDown", "ArrowLeft", 37)
    page.frames(20)
    page.key("keyUp", "ArrowLeft", 37)
    keyed = page.state()["player"]
    assert moved(start, keyed), f"the arrow keys move the player: {start} -> {keyed}"
    if mobile:
        check_drag(page)
        check_hidden_tab(page)
    else:
        check_gamepad_steers(page)
    page.browser.wait_until(STATE + ".endCard", 600, every=0.5)


def run(folder, screenshot):
    url = serve(folder)
    # A server that sends the module as a plain download: the page loads it without streaming.
    wrong_type_url = serve(folder, "application/octet-stream")
    for width, height, mobile in SCREENS:
        browser = Browser(width, height, mobile)
        try:
            page = Page(browser, url if mobile else wrong_type_url)
            if not mobile:
                page.new_document_script(GAMEPAD)
            seconds = page.load()
            print(f"{width}x{height}: first menu frame {seconds:.1f} s after navigation", flush=True)
            assert seconds < FIRST_FRAME_SECONDS, f"the first menu frame took {seconds:.1f} s"
            page.frames(3)
            check_menu_drawn(page, mobile)
            if screenshot and mobile:
                with open(screenshot, "wb") as f:
                    f.write(browser.screenshot())
            if mobile:
                check_canvas_keeps_touches(page)
            else:
                assert any("falling back to ArrayBuffer" in line for line in browser.console), \
                    "the module came with the wrong MIME type, yet was streamed"
                assert any("gamepad connected" in line for line in browser.console), "no gamepad connected"
                check_ad_panel(page)
            play_a_match(page, mobile)
            saved = page.state()["store"]
            settings = browser.evaluate("localStorage.getItem('crumble.settings')") or ""
            assert "steered_matches = 1" in settings, f"the steered match counted in localStorage: {settings!r}"
            page.load()
            kept = page.state()["store"]
            assert kept == saved, f"a reload keeps the saves: {saved} then {kept}"
            print(f"{width}x{height}: match to its end card, saves kept over a reload ({len(saved)} keys)", flush=True)
            if not mobile:
                check_no_webgl2(page)
                print("a browser without WebGL2 is told so", flush=True)
            assert not browser.errors, f"console errors: {browser.errors}"
            gl_errors = [line for line in browser.console if "GL error" in line]
            assert not gl_errors, f"the renderer met a GL error: {gl_errors}"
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
