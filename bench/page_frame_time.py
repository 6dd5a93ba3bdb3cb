#!/usr/bin/env python3
"""The page's figures beside the native build's, in one sitting: the page's size after gzip, its
first menu frame after navigation, and the median frame time of a level-7 match at 1280x720 in
headless Chromium (SwiftShader) and in the native window (llvmpipe), as a ratio. Frame time is
the time from one frame's start to the next's, as the player sees it: the browser's animation
frames on the page from PLAY on, `crumble play --stats` natively (its first frames, before Return
reaches PLAY, are a few of them). The player stands idle.

    xvfb-run -a -s "-screen 0 1280x720x24" bench/page_frame_time.py [WEB_BUILD [CRUMBLE]]
    (defaults: build/web, build/ci/crumble; FRAMES=120 frames measured on each side)
"""
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
import page_test  # noqa: E402
from devtools import Browser  # noqa: E402

FRAMES = int(os.environ.get("FRAMES", "120"))


def page_size(folder):
    names = ["crumble_page." + kind for kind in ("html", "js", "wasm", "data")]
    packed = sum(len(gzip.compress(open(os.path.join(folder, n), "rb").read(), 9)) for n in names)
    return packed, sum(os.path.getsize(os.path.join(folder, n)) for n in names)


def browser_frames(folder):
    browser = Browser(1280, 720, False)
    try:
        page = page_test.Page(browser, page_test.serve(folder) + "?level=7")
        first = page.load()
        page.click(*page.button("StartButton"))
        browser.wait_until(page_test.STATE + ".started", 60)
        gaps = browser.evaluate(
            "new Promise(done => { const gaps = []; let last = null; const frame = now => { "
            "if (last !== null) gaps.push(now - last); last = now; "
            "if (gaps.length < %d) requestAnimationFrame(frame); else done(gaps); }; "
            "requestAnimationFrame(frame); })" % FRAMES, timeout=600)
        state = page.state()
        assert state["store"].get("Level") == "7", f"the page played level {state['store'].get('Level')}"
        return first, gaps, state["endCard"]
    finally:
        browser.close()


def native_frames(crumble):
    """The median drawn frame of `crumble play --stats`, Return pressing PLAY after its first frame."""
    data = tempfile.mkdtemp(prefix="crumble-frames-")
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(data, "config"), SDL_AUDIODRIVER="dummy")
    try:
        subprocess.run([crumble, "--data-dir", data, "prefs", "set", "Level", "int", "7"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        game = subprocess.Popen([crumble, "--data-dir", data, "--seed", "1", "play", "--size", "1280x720",
                                 "--stats", "--frames", str(FRAMES)], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        log = os.path.join(data, "crumble.log")
        deadline = time.monotonic() + 60
        while not (os.path.exists(log) and "first frame shown" in open(log).read()):
            assert game.poll() is None and time.monotonic() < deadline, "the native game did not show a frame"
            time.sleep(0.01)
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(game.pid)], capture_output=True,
                                text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        subprocess.run(["xdotool", "key", "--window", window, "Return"], check=True)  # PLAY has the ring
        out, _ = game.communicate(timeout=600)
        # A new player's first match shows the steering hint: PLAY was pressed.
        assert "steering hint shown" in open(log).read(), "Return did not start the native match"
        return float(re.search(r"median frame ([0-9.]+) ms", out).group(1))
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "web")
    crumble = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "build", "ci", "crumble")
    packed, unpacked = page_size(folder)
    print(f"page: {packed / 1e6:.2f} MB after gzip -9 ({unpacked / 1e6:.2f} MB unpacked)")
    first, web, ended = browser_frames(folder)
    print(f"first menu frame: {first:.1f} s after navigation")
    web_ms, native_ms = statistics.median(web), native_frames(crumble)
    print(f"level-7 match, median frame of {FRAMES}: Chromium/SwiftShader {web_ms:.1f} ms, "
          f"native/llvmpipe {native_ms:.1f} ms, ratio {web_ms / native_ms:.2f}"
          + (" (the page's match had ended meanwhile)" if ended else ""))


if __name__ == "__main__":
    main()
