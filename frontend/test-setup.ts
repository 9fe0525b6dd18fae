// Every front-end test starts here.
export {};

// How long findBy* and waitFor keep looking before they give up: a ceiling for a condition
// that never comes true, not a pause. The library's 1 s is too little on a loaded machine.
// Only tests with a DOM use the library; the logic tests in plain Node do not load it.
if (typeof document !== 'undefined') {
  const { configure } = await import('@testing-library/react');
  configure({ asyncUtilTimeout: 30_000 });
}

// A browser marks a cancelled animation's `finished` promise as handled before rejecting it;
// happy-dom does not, so cancelling an animation nobody awaits (the overlays' exits) would end a
// run with an unhandled AbortError.
if (typeof Animation !== 'undefined') {
  const cancel = Animation.prototype.cancel;
  Animation.prototype.cancel = function cancelHandled(this: Animation) {
    this.finished.catch(() => {});
    cancel.call(this);
  };
}
