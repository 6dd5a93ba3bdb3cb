// The page's saves: one record in IndexedDB (database "crumble", object store "saves", key
// "prefs"), read before the game starts and written whole after every change the game commits
// (page_storage.cpp). IndexedDB rather than localStorage: a transaction that has completed
// survives the browser being killed the moment after, while Chromium keeps localStorage writes
// back for seconds. `pending` counts writes on their way; the page steps no frame while one is.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var saves = Module.saves = {
    db: null, text: null, raw: undefined, refused: null, pending: 0, aside: false, waiting: null,
    failed: false, writeMs: [],
  };
  function reason(e) { return e && (e.message || e.name) ? (e.message || e.name) : String(e); }
  function failed(e) {
    if (saves.failed) return;
    saves.failed = true;
    Module.notice('Your progress cannot be saved in this browser (' + reason(e) + '); play goes on.');
  }
  function put(text) {
    var started = performance.now();
    saves.pending++;
    var done = function (error) {
      saves.pending--;
      if (error) failed(error);
      else if (saves.writeMs.push(performance.now() - started) > 1000) saves.writeMs.shift();  // for tests
    };
    try {
      var t = saves.db.transaction('saves', 'readwrite');
      t.objectStore('saves').put(text, 'prefs');
      t.oncomplete = function () { done(null); };
      t.onabort = function () { done(t.error || 'the write was cut off'); };
      if (t.commit) t.commit();
    } catch (e) {
      done(e);
    }
  }
  saves.write = function (text) {
    if (!saves.db) return;
    if (saves.aside) saves.waiting = text;  // the damaged record is not moved yet: never over it
    else put(text);
  };
  // Moves the damaged record under `name` (never over a record there), then lets writes go.
  // When it cannot be moved, nothing is written over it: the page plays on unsaved.
  saves.keepAside = function (name) {
    saves.aside = true;
    saves.pending++;
    var finish = function (error) {
      saves.aside = false;
      if (error) {
        saves.db = null;
        failed(error);
      } else if (saves.waiting !== null) {
        put(saves.waiting);
      }
      saves.waiting = null;
      saves.pending--;
    };
    try {
      var t = saves.db.transaction('saves', 'readwrite');
      var store = t.objectStore('saves');
      store.add(saves.raw, name);
      store.delete('prefs');
      t.oncomplete = function () { finish(null); };
      t.onabort = function () { finish(t.error || 'the move was cut off'); };
      if (t.commit) t.commit();
    } catch (e) {
      finish(e);
    }
  };

  // One tab keeps the saves: two would each write their own whole record over the other's.
  addRunDependency('saves');
  var settle = function (refused) {
    if (refused) { saves.refused = refused; saves.db = null; }
    removeRunDependency('saves');
  };
  var refusedBy = function (e) { return 'this browser refused its storage (' + reason(e) + ')'; };
  var open = function () {
    var request;
    try {
      request = indexedDB.open('crumble', 1);
    } catch (e) {
      settle(refusedBy(e));
      return;
    }
    request.onupgradeneeded = function () { request.result.createObjectStore('saves'); };
    request.onerror = function () { settle(refusedBy(request.error || 'refused')); };
    request.onsuccess = function () {
      var db = request.result;
      db.onclose = function () { saves.db = null; failed('the browser closed its storage'); };
      try {
        var get = db.transaction('saves').objectStore('saves').get('prefs');
        get.onsuccess = function () {
          saves.raw = get.result;
          // A record that is not text (stored by something else) reads as damaged.
          saves.text = get.result === undefined ? null : typeof get.result == 'string' ? get.result : '';
          saves.db = db;
          settle(null);
        };
        get.onerror = function () { settle(refusedBy(get.error || 'refused')); };
      } catch (e) {
        settle(refusedBy(e));
      }
    };
  };
  if (!navigator.locks) {
    open();
    return;
  }
  navigator.locks.request('crumble saves', { ifAvailable: true }, function (lock) {
    if (!lock) {
      settle('the game is open in another tab of this browser, which keeps them');
      return;
    }
    open();
    return new Promise(function () {});  // held while the page lives
  }).catch(function (e) { settle(refusedBy(e)); });
});
