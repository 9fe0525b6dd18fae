// The floor's page for idle.mjs: the home tab's typewriter line alone (the same phrases, type
// and delete steps, pauses, cursor and quotes, at the same size in a box of the today card's
// width), so that what the bare web view pays to draw that movement can be set beside the
// program's home tab.
export function typingLinePage(phrases) {
  return `<!doctype html>
<body style="margin:0;height:100vh;display:flex;align-items:center;justify-content:center;background:#f5f1e3">
<div style="width:380px;text-align:center;font:italic 700 15px sans-serif;opacity:0.8"><span id="line"></span></div>
<script>
const phrases = ${JSON.stringify(phrases)}.map((phrase) => Array.from(phrase));
const text = document.getElementById('line').appendChild(new Text(''));
let state = { phrase: 0, typed: 0, deleting: false };
function next({ phrase, typed, deleting }) {
  const length = phrases[phrase].length;
  if (!deleting) return typed < length ? [{ phrase, typed: typed + 1, deleting }, 55] : [{ phrase, typed, deleting: true }, 2600];
  if (typed > 0) return [{ phrase, typed: typed - 1, deleting }, 28];
  return [{ phrase: (phrase + 1) % phrases.length, typed: 0, deleting: false }, 500];
}
function show() {
  const letters = phrases[state.phrase];
  const complete = !state.deleting && state.typed === letters.length;
  text.data = '\\u201c' + (letters.slice(0, state.typed).join('') || ' ') + (complete ? '' : '\\u258f') + '\\u201d';
}
function wait() {
  const [after, delay] = next(state);
  setTimeout(() => { state = after; show(); wait(); }, delay);
}
show();
wait();
</script>
`;
}
