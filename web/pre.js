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
(function () {
  var busy = false, again = false, failedOnce = false;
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
    });
  }
  Module['dustrunPersist'] = persist;
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();

// Browsers that ask before giving the motion sensor to a page (iOS) ask on the first touch, which
// is also when sound may start.
(function () {
  function ask() {
    document.removeEventListener('touchend', ask);
    document.removeEventListener('keydown', ask);
    document.removeEventListener('mousedown', ask);
    // Sound may start now (browsers hold it until the player touches or presses something).
    try { if (typeof AL !== 'undefined' && AL.currentCtx) AL.currentCtx.audioCtx.resume(); } catch (e) {}
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().catch(function () {});
  }
  document.addEventListener('touchend', ask);
  document.addEventListener('keydown', ask);
  document.addEventListener('mousedown', ask);
})();
