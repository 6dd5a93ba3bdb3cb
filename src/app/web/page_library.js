// SDL's Web Audio and joystick code calls these runtime functions without asking for them.
mergeInto(LibraryManager.library, {
  crumble_sdl_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  crumble_sdl_runtime: function() {},
});
