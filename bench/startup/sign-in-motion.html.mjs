// The floor's page for idle.mjs: what moves on the sign-in screen, alone and written plainly. The
// headline's rolling word (three words, one every 2.2 s, the old one rolling up and out in 240 ms,
// then the new one in, in a line of its own size and layout), and the hangman game that spells
// the name (a step each 650 ms: a letter or a part of the figure, twelve ticks a game), at the
// same sizes, on the same ground, so that what the bare web view pays to draw that movement can
// be set beside the program's sign-in screen.
export function signInMotionPage() {
  return `<!doctype html>
<body style="margin:0;height:100vh;background:#f5f1e3;font-family:sans-serif;color:#2b2620">
<h2 style="margin:120px 0 0 72px;width:560px;height:44px;contain:size layout;display:flex;align-items:flex-end;font-size:31px;line-height:44px;white-space:pre">
<span id="word" style="display:inline-block;line-height:44px"></span><span> it</span></h2>
<svg style="margin:260px 0 0 80px" width="190" height="150" viewBox="0 0 200 150">
<g stroke="#c9c1ad" stroke-width="5" stroke-linecap="round">
<line x1="20" y1="142" x2="120" y2="142"/><line x1="52" y1="142" x2="52" y2="18"/>
<line x1="52" y1="18" x2="132" y2="18"/><line x1="132" y1="18" x2="132" y2="38" stroke-width="3"/></g>
<g id="figure" stroke="#857a66" stroke-width="3" stroke-linecap="round" fill="none"></g></svg>
<div id="letters" style="display:flex;gap:8px;margin:14px 0 0 80px"></div>
<script>
const words = [['See', '#3b6e8f'], ['Save', '#8a4f7d'], ['Stick', '#4f7a3b']];
const word = document.getElementById('word');
let shown = 0;
word.textContent = words[0][0];
word.style.color = words[0][1];
setInterval(async () => {
  shown = (shown + 1) % words.length;
  await word.animate([{ transform: 'none', opacity: 1 }, { transform: 'translateY(-16px)', opacity: 0 }],
    { duration: 240, easing: 'cubic-bezier(0.55, 0.085, 0.68, 0.53)', fill: 'forwards' }).finished;
  word.textContent = words[shown][0];
  word.style.color = words[shown][1];
  word.animate([{ transform: 'translateY(16px)', opacity: 0 }, { transform: 'none', opacity: 1 }],
    { duration: 240, easing: 'cubic-bezier(0.25, 0.46, 0.45, 0.94)', fill: 'forwards' });
}, 2200);

const steps = ['L', 'H', 'L', 'L', 'H', 'L', 'H', 'L', 'L'];
const parts = ['<circle cx="132" cy="50" r="11"/>', '<line x1="132" y1="61" x2="132" y2="98"/>',
  '<line x1="132" y1="70" x2="115" y2="86"/><line x1="132" y1="70" x2="149" y2="86"/>'];
const figure = document.getElementById('figure');
const letters = Array.from('KORVEL', (letter) => {
  const box = document.getElementById('letters').appendChild(document.createElement('span'));
  box.style.cssText = 'width:30px;height:42px;box-sizing:border-box;display:flex;align-items:center;justify-content:center;font-size:21px;font-weight:900';
  box.appendChild(document.createElement('span')).textContent = letter;
  return box;
});
let counter = 0;
function draw() {
  const done = steps.slice(0, counter);
  const shownLetters = done.filter((step) => step === 'L').length;
  figure.innerHTML = parts.slice(0, done.filter((step) => step === 'H').length).join('');
  letters.forEach((box, index) => {
    box.style.borderBottom = '3px solid ' + (index < shownLetters ? '#857a66' : '#c9c1ad');
    box.style.color = shownLetters === letters.length ? '#b8860b' : '#2b2620';
    box.firstChild.style.visibility = index < shownLetters ? 'visible' : 'hidden';
  });
}
draw();
setInterval(() => { counter = (counter + 1) % (steps.length + 3); draw(); }, 650);
</script>
`;
}
