// Sums a CPU profile written by `measure.mjs --profile`: the time of each function on its own
// (self) and with what it calls (total), the heaviest first.
//
//   node bench/word-list/profile-summary.mjs FILE.cpuprofile [count] [within]
//
// With `within` (a function's name), only the samples taken inside that function count.
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const [file, count = '25', within] = process.argv.slice(2);
const profile = JSON.parse(await readFile(file, 'utf8'));
const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
const parents = new Map();
for (const node of profile.nodes) for (const child of node.children ?? []) parents.set(child, node.id);

const label = ({ callFrame: frame }) =>
  `${frame.functionName || '(anonymous)'} ${frame.url ? `${path.basename(frame.url)}:${frame.lineNumber + 1}` : ''}`.trim();
const self = new Map();
const total = new Map();
let all = 0;
const inside = (id) => {
  for (let at = id; at !== undefined; at = parents.get(at)) if (nodes.get(at).callFrame.functionName === within) return true;
  return false;
};
profile.samples.forEach((id, n) => {
  if (within && !inside(id)) return;
  const ms = (profile.timeDeltas[n + 1] ?? 0) / 1000;
  all += ms;
  const name = label(nodes.get(id));
  self.set(name, (self.get(name) ?? 0) + ms);
  // A function counts once per sample however deep it recurses.
  const seen = new Set();
  for (let at = id; at !== undefined; at = parents.get(at)) {
    const outer = label(nodes.get(at));
    if (seen.has(outer)) continue;
    seen.add(outer);
    total.set(outer, (total.get(outer) ?? 0) + ms);
  }
});
const top = (map) =>
  [...map]
    .sort((a, b) => b[1] - a[1])
    .slice(0, Number(count))
    .map(([name, ms]) => `  ${ms.toFixed(1).padStart(8)} ms  ${name}`)
    .join('\n');
console.log(`${path.basename(file)}: ${all.toFixed(1)} ms sampled`);
console.log(`self:\n${top(self)}`);
console.log(`total:\n${top(total)}`);
