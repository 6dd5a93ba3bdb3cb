// crumble.js under node sees node's environment (HOME, XDG_DATA_HOME, CRUMBLE_ASSETS, ...), as
// the native program sees its own; Emscripten would give it a made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof process == 'object') Object.assign(ENV, process.env);
});
