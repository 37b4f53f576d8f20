// The page's side of the game, run inside the game's script before main: the settings folder
// (/salon) lives in the browser's IndexedDB, read back before the game starts and written back
// by the game's frame loop after every change of the settings file.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/salon');
  FS.mount(IDBFS, {}, '/salon');
  addRunDependency('salon-settings');
  FS.syncfs(true, function (err) {
    if (err) console.error('salon: the saved settings could not be read: ' + err);
    removeRunDependency('salon-settings');
  });
});
