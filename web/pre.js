// Runs inside spinfall.js before the game starts.
//  - The command line comes from the page's query string: ?level=106&autoplay&physics-stats
//    gives --level 106 --autoplay --physics-stats (a name without a value is a flag).
//  - /data is kept in IndexedDB: it is loaded before main() runs; the game copies it back after every
//    save (FS.syncfs), so progress and consent survive a reload and a browser restart. Each save's
//    settings file also goes at once into local storage, which wins on loading: a reload in the
//    moment before IndexedDB's copy has finished loses nothing.
//  - The game's log goes to the console: lines starting "error:" as errors, "warning:" as warnings.
if (!Module['arguments'] && typeof location !== 'undefined') {
  var spinfallArgs = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (!/^[a-z][a-z0-9-]*$/.test(name)) return;
    spinfallArgs.push('--' + name);
    if (value !== '') spinfallArgs.push(value);
  });
  Module['arguments'] = spinfallArgs;
}

Module['printErr'] = Module['printErr'] || function (text) {
  if (/^error: /.test(text)) console.error(text);
  else if (/^warning: /.test(text)) console.warn(text);
  else console.log(text);
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('spinfall-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('spinfall: stored data could not be read from IndexedDB: ' + err);
    // Every save is also written at once to local storage (IndexedDB's copy may still have been
    // running when the page went away), so that copy is the newest: it goes over IndexedDB's.
    try {
      var latest = localStorage.getItem('spinfall/settings.ini');
      if (latest !== null) FS.writeFile('/data/settings.ini', latest);
    } catch (e) {
      // No local storage: IndexedDB's copy stands.
    }
    removeRunDependency('spinfall-data');
  });
});
