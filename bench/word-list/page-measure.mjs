// The measuring done inside the page, the same in Chromium and in the program's web view. It
// starts on a signed-in screen other than the word bank, waits for it to settle, and gives:
//   heapSettledBytes the script heap then, after a collection (Chromium only)
//   firstPageMs      from the press on the word-bank tab to the first row painted
//   keystrokes       search keystrokes: the input event handled, and the list showing the
//                    result, over the first page and again with every page loaded
//   domNodes         elements in the list with the first page, and at the end of the bank, once
//                    the rows around the screen are built
//   frames           frame times while scrolling to the end of the bank (every page loaded),
//                    and the scroll's start and end in ms of the wall clock
// `screensPerSecond` paces the scroll (0: a screen each 60th of a second, at least one a frame).
export const measureWordList = ({ screensPerSecond = 0 } = {}) => String.raw`
  const screensPerSecond = ${Number(screensPerSecond)};
  const appear = (selector, timeout = 60000) =>
    new Promise((resolve, reject) => {
      const found = document.querySelector(selector);
      if (found) return resolve(found);
      const timer = setTimeout(() => {
        observer.disconnect();
        reject(new Error('no ' + selector));
      }, timeout);
      const observer = new MutationObserver(() => {
        const element = document.querySelector(selector);
        if (!element) return;
        observer.disconnect();
        clearTimeout(timer);
        resolve(element);
      });
      observer.observe(document, { subtree: true, childList: true });
    });
  // After the next frame has been painted.
  const painted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // Where the bench profiles the page, it starts a profile of each stage here.
  const stage = async (name) => {
    if (typeof window.benchStage !== 'function') return;
    await window.benchStage(name);
    if (name) performance.mark('bench: ' + name);
  };

  const link = await appear('[role="tab"][aria-label="Vocabulary"]');
  // A learner looks at the first screen before pressing a tab: wait until the page has fetched
  // nothing for a second (what it preloads once settled has come by then).
  performance.setResourceTimingBufferSize(100000);
  for (let seen = -1; performance.getEntriesByType('resource').length !== seen; ) {
    seen = performance.getEntriesByType('resource').length;
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
  // The script heap after a collection, where the harness can tell (Chromium).
  const heapSettledBytes = typeof window.benchHeap === 'function' ? await window.benchHeap() : undefined;
  await painted();
  await stage('tab to first page');
  const pressedAt = performance.now();
  link.click();
  await appear('[data-word-id]');
  await painted();
  const firstPageMs = performance.now() - pressedAt;

  const list = document.querySelector('[data-testid="word-list"]');
  const countLabel = () =>
    (document.querySelector('[data-testid="word-count"]') ??
      document.querySelector('[data-stamp-summary]')?.parentElement)?.textContent ?? '';
  const input = document.querySelector('input[type="search"]');
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  // One keystroke that changes what the list shows: the handler's own work, and the time to
  // the painted frame in which the list shows the new count (the list may follow the field a
  // frame later).
  // A search that empties the list brings its end into reach, and the next page loads: wait
  // for the count to stay put for ten frames first.
  const settled = async () => {
    for (let same = 0, label = countLabel(); same < 10; ) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      same = countLabel() === label ? same + 1 : 0;
      label = countLabel();
    }
  };
  const keystroke = async (text) => {
    await settled();
    const before = countLabel();
    const start = performance.now();
    setValue.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    const handled = performance.now() - start;
    for (let frame = 0; countLabel() === before; frame += 1) {
      if (frame > 600) throw new Error('the list did not follow the search ' + JSON.stringify(text) + ' connected ' + input.isConnected + ' value ' + input.value);
      await new Promise((resolve) => requestAnimationFrame(resolve));
    }
    await painted();
    return { handledMs: handled, toFrameMs: performance.now() - start };
  };
  const keystrokes = async () => {
    const typed = [];
    for (const text of ['word1', '', 'number 5', '', 'word2', '']) typed.push(await keystroke(text));
    return typed;
  };
  await stage('keystrokes over the first page');
  const firstPageKeystrokes = await keystrokes();
  // The list builds the rows around the screen a batch at a time: count once it has done so.
  const settledElements = async () => {
    let count = list.querySelectorAll('*').length;
    for (let same = 0; same < 20; ) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const now = list.querySelectorAll('*').length;
      same = now === count ? same + 1 : 0;
      count = now;
    }
    return count;
  };
  const domNodesFirst = await settledElements();

  await stage('scrolling to the end');
  // Scroll to the end at a screen per 60th of a second, until the last page is in: a screen each
  // frame where frames keep up, more in a slow frame (the program's software rendering), so that
  // a slow renderer takes as long as a fast one, not a screen per frame of its own. With
  // screensPerSecond set (a learner's pace), the distance follows the time since the last frame.
  const total = () => Number((countLabel().match(/\/\s*(\d+)/) ?? [])[1]);
  const loaded = () => Number((countLabel().match(/(\d+)\s*\//) ?? [])[1]);
  const frames = [];
  // The frames in which a page arrived (the count of loaded words changed), told apart.
  const arrivalFrames = [];
  const otherFrames = [];
  let loadedBefore = loaded();
  let last = performance.now();
  const scrollFrom = performance.timeOrigin + last;
  let running = true;
  const tick = (now) => {
    frames.push(now - last);
    (loaded() !== loadedBefore ? arrivalFrames : otherFrames).push(now - last);
    loadedBefore = loaded();
    last = now;
    if (running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  // A slow renderer loads the pages more slowly still: the wait grows with the bank.
  const deadline = performance.now() + 600000 + 100 * total();
  let owed = 0;
  for (let scrolledAt = performance.now(); ; ) {
    if (loaded() > 0 && loaded() === total() && list.scrollTop + list.clientHeight >= list.scrollHeight - 2) break;
    if (performance.now() > deadline) throw new Error('the end of the bank was not reached: ' + countLabel());
    const now = performance.now();
    if (screensPerSecond > 0) {
      owed += (list.clientHeight * screensPerSecond * (now - scrolledAt)) / 1000;
      list.scrollTop += Math.floor(owed);
      owed -= Math.floor(owed);
    } else {
      list.scrollTop += list.clientHeight * Math.max(1, Math.round((now - scrolledAt) / (1000 / 60)));
    }
    scrolledAt = now;
    await new Promise((resolve) => requestAnimationFrame(resolve));
  }
  running = false;
  const scrollTo = performance.timeOrigin + performance.now();
  await painted();
  const domNodesEnd = await settledElements();
  await stage('keystrokes over every page');
  const allLoadedKeystrokes = await keystrokes();
  await stage(null);
  const sorted = [...frames].sort((a, b) => a - b);
  return {
    firstPageMs,
    heapSettledBytes,
    keystrokes: { firstPage: firstPageKeystrokes, allLoaded: allLoadedKeystrokes },
    domNodes: { firstPage: domNodesFirst, end: domNodesEnd },
    frames: {
      count: frames.length,
      median: sorted[Math.floor(sorted.length / 2)],
      p99: sorted[Math.floor(sorted.length * 0.99)],
      worst: sorted.at(-1),
      over20: frames.filter((ms) => ms > 20).length,
      over50: frames.filter((ms) => ms > 50).length,
      // The scroll's start and end on the wall clock, to find its frames on the screen.
      from: scrollFrom,
      to: scrollTo,
      arrivals: {
        count: arrivalFrames.length,
        median: [...arrivalFrames].sort((a, b) => a - b)[Math.floor(arrivalFrames.length / 2)],
        over50: arrivalFrames.filter((ms) => ms > 50).length,
      },
      others: {
        count: otherFrames.length,
        median: [...otherFrames].sort((a, b) => a - b)[Math.floor(otherFrames.length / 2)],
      },
    },
    wordsLoaded: loaded(),
  };
`;
