// Put ahead of the programs in their build for a page without shared memory (WEB_ASYNCIFY):
// the host's read and write may answer with a promise instead of a value, and the program then
// waits for it, its stack unwound, while its worker takes the page's messages. When the program
// is wound up again the same call comes back to the host, which must not be asked twice: the
// value the promise gave is the call's answer.
// (Written for the linker's own JavaScript parser, which knows no object spread.)
if (Module.host) {
  const host = Module.host;
  const waiting = (call) => (...args) => {
    let promise = null;
    if (Asyncify.state === Asyncify.State.Normal) {
      const answer = call(...args);
      if (!(answer instanceof Promise)) return answer;
      promise = answer;
    }
    return Asyncify.handleSleep((wakeUp) => promise.then(wakeUp));
  };
  Module.host = Object.assign({}, host, { read: waiting(host.read), write: waiting(host.write) });
}

// The program's main returns when it first waits, its stack unwound, and for good only at the
// end of a later winding up: that is when it exits, with what main returned.
Module.postRun = [].concat(Module.postRun || [], () => {
  if (!Asyncify.currData) return;
  Asyncify.whenDone().then((status) => {
    try {
      exit(status);
    } catch (thrown) {
      if (!(thrown instanceof ExitStatus)) throw thrown; // how exit leaves the program
    }
  });
});
