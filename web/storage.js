// The player's save folder lives in the browser's IndexedDB. It is read in before the game
// starts (the game waits for it) and written back after every save.
(function () {
  var folder = '/persistent';

  function open() {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    // The game finds its data folder here, as it would on the desktop.
    ENV.MAZERACE_DATA_DIR = folder;
    addRunDependency('persistent-storage');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Maze Race: the saved profile could not be read back: ' + err);
      // What the browser had kept, before the game could write anything.
      Module.persistentStorage.restored = err ? [] : FS.readdir(folder).filter(function (n) {
        return n !== '.' && n !== '..';
      });
      removeRunDependency('persistent-storage');
    });
  }

  // Writes the folder back; a save made while a write is running is written after it.
  var writing = false, again = false;
  function persist() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('Maze Race: the save could not be kept in the browser: ' + err);
      if (again) {
        again = false;
        persist();
      }
    });
  }

  if (!Module.preRun) Module.preRun = [];
  else if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
  Module.preRun.push(open);
  Module.persistentStorage = { folder: folder, persist: persist, restored: [],
                               busy: function () { return writing || again; } };
})();
