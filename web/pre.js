// Runs before the game's main(): the window is the page's canvas, and the profile folder lives in
// the browser's IndexedDB, read in before the game starts.
Module['arguments'] = Module['arguments'] || ['--save-dir', '/profile', '--assets', '/assets'];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV.DUSTRUN_WEB = '1';
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  Module.addRunDependency('profile');
  FS.syncfs(true, function (err) {
    if (err) console.error('dustrun: the saved profile could not be read: ' + err);
    Module.removeRunDependency('profile');
  });
});

// Writes the profile folder back to IndexedDB: at once when the game asks (after every save), and
// when the page is hidden or closed. One write-back at a time; a request during one runs after it.
// Module.dustrunFlush(done) writes back and calls done once nothing is left to write.
(function () {
  var busy = false, again = false, failedOnce = false, waiting = [];
  function persist() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      // A file the game replaced while the write-back ran makes it fail: once more, then say so.
      if (err && !failedOnce) { failedOnce = true; again = true; }
      else if (err) console.error('dustrun: the profile could not be written to the browser: ' + err);
      else failedOnce = false;
      if (again) { again = false; persist(); }
      else waiting.splice(0).forEach(function (done) { done(); });
    });
  }
  Module['dustrunPersist'] = persist;
  Module['dustrunFlush'] = function (done) { waiting.push(done); persist(); };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();

// Browsers that ask before giving the motion and orientation sensors to a page (iOS) ask on the
// first touch, which is also when sound may start. A refusal leaves tilt still; nothing else.
(function () {
  function ask() {
    document.removeEventListener('touchend', ask);
    document.removeEventListener('keydown', ask);
    document.removeEventListener('mousedown', ask);
    // Sound may start now (browsers hold it until the player touches or presses something).
    try { if (typeof AL !== 'undefined' && AL.currentCtx) AL.currentCtx.audioCtx.resume(); } catch (e) {}
    [typeof DeviceMotionEvent !== 'undefined' ? DeviceMotionEvent : null,
     typeof DeviceOrientationEvent !== 'undefined' ? DeviceOrientationEvent : null].forEach(function (E) {
      if (!E || typeof E.requestPermission !== 'function') return;
      try { Promise.resolve(E.requestPermission()).catch(function () {}); } catch (e) {}
    });
  }
  document.addEventListener('touchend', ask);
  document.addEventListener('keydown', ask);
  document.addEventListener('mousedown', ask);
})();
