"""The page's saves and records in headless Chromium: a purchase is kept over an immediate reload,
the browser being killed and the tab being closed, a damaged saved store is kept aside with a message and never
written over, storage that is refused or full leaves the game playing with one notice, and the
analytics and ad records are on the console as JSON lines.

    page_saves_test.py PAGE_DIR
"""
import json
import shutil
import sys
import tempfile

from devtools import Browser
from page_test import STATE, Page, serve

# The page's record in IndexedDB, read and written from the test's side.
IDB = """(function () {
  const open = () => new Promise((ok, fail) => {
    const r = indexedDB.open('crumble', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('saves');
    r.onsuccess = () => ok(r.result);
    r.onerror = () => fail(r.error);
  });
  const done = (q) => new Promise((ok, fail) => { q.onsuccess = () => ok(q.result); q.onerror = () => fail(q.error); });
  return {
    all: async () => {
      const s = (await open()).transaction('saves').objectStore('saves');
      const keys = await done(s.getAllKeys()), values = await done(s.getAll());
      return Object.fromEntries(keys.map((k, i) => [k, values[i]]));
    },
    put: async (key, value) => {
      const t = (await open()).transaction('saves', 'readwrite');
      t.objectStore('saves').put(value, key);
      await new Promise((ok, fail) => { t.oncomplete = ok; t.onabort = () => fail(t.error); });
      return true;
    },
  };
})()"""
REFUSED = """for (const name of ['indexedDB', 'localStorage']) {
  Object.defineProperty(window, name, { get() { throw new DOMException('The user denied access', 'SecurityError'); } });
}"""


def records(page):
    return [json.loads(line) for line in page.browser.console if line.startswith("{")]


def saved(page):
    return page.browser.evaluate(IDB + ".all()")


def seed(page, values):
    """Stores `values` (key: [type, value]) as the page's record and reloads."""
    page.browser.evaluate(IDB + ".put('prefs', %s)" % json.dumps(json.dumps({"format": 1, "values": values})))
    page.load()


def buy_speed(page):
    """Buys one speed step and waits for the game's next frame, which it takes only once the
    purchase is stored: the moment a player sees it bought. The store as the game holds it."""
    coins = page.state()["store"]["Coin"]
    page.click(*page.button("SpeedUpButton"))
    page.browser.wait_until(STATE + ".store.Coin != %s" % json.dumps(coins), 30, every=0.01)
    steps = page.state()["steps"]
    page.browser.wait_until(STATE + ".steps > %d" % steps, 30, every=0.005)
    return page.state()["store"]


def notices(page, text):
    return [line for line in page.browser.console if "crumble page: " in line and text in line]


def check_kept(url, profile):
    browser = Browser(1280, 720, False, profile)
    page = Page(browser, url)
    try:
        page.load()
        lines = records(page)
        for sdk, call in [("analytics", "initialize"), ("ads", "initialize"), ("ads", "load"), ("attribution", "connect")]:
            assert any(r["sdk"] == sdk and r["call"] == call and isinstance(r["time"], float) for r in lines), \
                f"no {sdk} {call} record on the console: {lines}"
        # The desktop settings are read from the page's localStorage (a bad line is named there).
        browser.evaluate("localStorage.setItem('crumble.settings', 'music_volume = loud\\n')")
        seed(page, {"Coin": ["int", 100000]})
        assert [l for l in browser.console if "localStorage crumble.settings:1: music_volume takes" in l], \
            "the desktop settings read from localStorage"
        bought = buy_speed(page)
        page.load()
        assert page.state()["store"] == bought, f"an immediate reload keeps the purchase: {bought} then {page.state()['store']}"
        bought = buy_speed(page)
    finally:
        browser.close()
    browser = Browser(1280, 720, False, profile)
    page = Page(browser, url)
    try:
        page.load()
        kept = page.state()["store"]
        assert kept == bought, f"a killed browser keeps the purchase: {bought} then {kept}"
        bought = buy_speed(page)
        browser.new_tab()
        page.load()
        assert page.state()["store"] == bought, f"a closed tab keeps the purchase: {bought} then {page.state()['store']}"
        # A second tab of the game plays without saves, so it never writes over this one's.
        second = browser.call("Runtime.evaluate", userGesture=True, awaitPromise=True, returnByValue=True, expression="""
            new Promise(done => {
              const w = window.open(location.href);
              const t = setInterval(() => {
                const notice = w.document && w.document.getElementById('notice');
                if (notice && notice.textContent) { clearInterval(t); done(notice.textContent); w.close(); }
              }, 50);
            })""", timeout=60)["result"]["value"]
        assert "Playing without saves: the game is open in another tab" in second, second
        assert not browser.errors, f"console errors: {browser.errors}"
        print(f"purchases kept over a reload, a killed browser and a closed tab ({len(kept)} keys)", flush=True)
        return page, browser
    except Exception:
        browser.close()
        raise


def check_damaged(page):
    damaged = '{"format": 1, "values": {"Coin": ["int", 5'
    page.browser.evaluate(IDB + ".put('prefs', %s)" % json.dumps(damaged))
    mark = len(page.browser.console)
    page.load()
    line = page.browser.console[page.browser.wait_for_console(r"saves in this browser are unusable", 30, since=mark)]
    aside = line.split("kept as ")[1].split(",")[0]
    assert notices(page, "kept aside as " + aside), "the page says where the damaged saves went"
    assert "Coin" not in page.state()["store"], f"a fresh start: {page.state()['store']}"
    stored = saved(page)
    assert stored.get(aside) == damaged, f"the damaged record kept as it was under {aside}: {stored}"
    fresh = json.loads(stored.get("prefs", '{"values": {}}'))["values"]
    assert "Coin" not in fresh, f"the fresh saves in the damaged record's place: {stored}"
    mark = len(page.browser.console)
    page.load()
    assert not [l for l in page.browser.console[mark:] if "unusable" in l], "once kept aside, no more damage"
    assert saved(page).get(aside) == damaged
    print(f"a damaged record kept aside as {aside}", flush=True)


def check_full(page):
    """Storage that fills up (each write refused as a full quota is): one notice, and the game goes
    on with what it holds."""
    seed(page, {"Coin": ["int", 100000]})
    times = []
    for _ in range(5):
        page.browser.wait_until("Module.saves.pending == 0", 30, every=0.01)
        before = len(page.browser.evaluate("Module.saves.writeMs"))
        buy_speed(page)
        times += page.browser.evaluate("Module.saves.writeMs")[before:]
    times.sort()
    print(f"purchases stored {len(times)} times, from commit to stored (the rest of the frame included): "
          f"median {times[len(times) // 2]:.0f} ms, slowest {times[-1]:.0f} ms", flush=True)
    page.browser.evaluate("IDBObjectStore.prototype.put = function () { "
                          "throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); }")
    first = buy_speed(page)
    second = buy_speed(page)
    assert first != second, "the second purchase goes through in the game"
    page.browser.wait_for_console(r"progress cannot be saved in this browser \(The quota has been exceeded", 30)
    assert len(notices(page, "progress cannot be saved")) == 1, "a full storage is reported once"
    print("a full storage: one notice, purchases go on in the game", flush=True)


def check_refused(url):
    browser = Browser(1280, 720, False)
    page = Page(browser, url)
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=REFUSED)
        page.load()
        assert len(notices(page, "Playing without saves")) == 1, f"one notice: {browser.console[-10:]}"
        page.click(*page.button("StartButton"))
        browser.wait_until(STATE + ".started", 60)
        assert not browser.errors, f"console errors: {browser.errors}"
        print("refused storage: one notice, the match starts", flush=True)
    finally:
        browser.close()


def run(folder):
    url = serve(folder)
    profile = tempfile.mkdtemp(prefix="crumble-saves-")
    try:
        page, browser = check_kept(url, profile)
        try:
            check_damaged(page)
            check_full(page)
        finally:
            browser.close()
        check_refused(url)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    run(sys.argv[1])
    print("page saves test passed")
