// Runs a task while holding a named lock shared by every window of the origin.

const sameWindowTails = new Map<string, Promise<unknown>>();

// Where the engine has no lock manager, tasks of one window still wait for each other.
function withSameWindowLock<T>(name: string, task: () => Promise<T>): Promise<T> {
  const previous = sameWindowTails.get(name) ?? Promise.resolve();
  const run = previous.then(task, task);
  const tail = run.catch(() => undefined);
  sameWindowTails.set(name, tail);
  void tail.then(() => {
    if (sameWindowTails.get(name) === tail) sameWindowTails.delete(name);
  });
  return run;
}

/**
 * Runs `task` once no other holder of the lock `name` is running, in this window or in any other
 * window of the origin, and releases the lock when the task settles. Not re-entrant: a task must
 * not wait for a lock of the same name.
 */
export function withExclusiveLock<T>(name: string, task: () => Promise<T>): Promise<T> {
  const locks = globalThis.navigator?.locks;
  if (locks) return locks.request(name, { mode: 'exclusive' }, task) as Promise<T>;
  return withSameWindowLock(name, task);
}
