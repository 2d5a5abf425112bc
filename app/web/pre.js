// Runs inside the game's module before main: the content and data folders, and the profile's
// copy in the page's storage (IndexedDB), loaded before the profile store opens.
/* global Module, FS, IDBFS, ENV, addRunDependency, removeRunDependency */
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The content is preloaded at /content; the data folder is the usual one under HOME.
  ENV.KORVANE_CONTENT_DIR = '/content';
  var data = (ENV.HOME || '/home/web_user') + '/.local/share/korvane';
  var path = '';
  data.split('/').forEach(function (part) {
    if (!part) return;
    path += '/' + part;
    try { FS.mkdir(path); } catch (e) { /* already there */ }
  });
  FS.mount(IDBFS, {}, data);
  Module.korvaneDataDir = data;
  addRunDependency('korvane-profile');
  FS.syncfs(true, function (err) {
    if (err) console.warn('korvane: the saved profile could not be read: ' + err);
    Module.korvaneProfileLoaded = !err;
    removeRunDependency('korvane-profile');
  });

  // One write-back at a time; a request during one runs once more when it is done.
  var busy = false, again = false;
  Module.korvaneSyncData = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('korvane: the profile could not be written to the page storage: ' + err);
      Module.korvaneSyncs = (Module.korvaneSyncs || 0) + 1;
      if (again) { again = false; Module.korvaneSyncData(); }
    });
  };
});
