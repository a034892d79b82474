// Runs inside the game's script before main: mounts the persistent settings folder on the
// browser's IndexedDB and reads it back before the game starts; offers Module.zvPersist, which
// the game calls after each save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zv-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('zorvanth: the stored settings could not be read; starting from the defaults');
    removeRunDependency('zv-store');
  });
});

(function () {
  // One copy at a time: a save during a copy queues exactly one more. IDBFS writes every
  // changed file in one IndexedDB transaction, so a tab closed mid-copy keeps the last
  // complete store (the game itself writes a temporary file and renames it over the old one).
  var copying = false, again = false;
  Module.zvPersisted = 0;
  Module.zvPersist = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('zorvanth: the settings could not be stored');
      else Module.zvPersisted++;
      if (again) { again = false; Module.zvPersist(); }
    });
  };
})();
