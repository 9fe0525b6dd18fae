// Sums a sampled heap profile written by `measure.mjs --profile`: the bytes each function
// allocated (with the function that called it), the most first.
//
//   node bench/word-list/heap-summary.mjs FILE.heapprofile [count]
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const [file, count = '25'] = process.argv.slice(2);
const { head, samples } = JSON.parse(await readFile(file, 'utf8'));
const label = ({ functionName, url, lineNumber }) =>
  `${functionName || '(anonymous)'}${url ? ` ${path.basename(url)}:${lineNumber + 1}` : ''}`;

// Each node of the tree with its caller's name.
const nodes = new Map();
const visit = (node, caller) => {
  nodes.set(node.id, { name: label(node.callFrame), caller });
  for (const child of node.children) visit(child, label(node.callFrame));
};
visit(head, '');

const bytes = new Map();
let all = 0;
for (const { nodeId, size } of samples) {
  const { name, caller } = nodes.get(nodeId);
  const key = `${name}  (from ${caller || 'the engine'})`;
  bytes.set(key, (bytes.get(key) ?? 0) + size);
  all += size;
}
console.log(`${path.basename(file)}: ${(all / 1e6).toFixed(1)} MB allocated`);
for (const [key, size] of [...bytes].sort((a, b) => b[1] - a[1]).slice(0, Number(count)))
  console.log(`  ${(size / 1e6).toFixed(2).padStart(7)} MB  ${key}`);
