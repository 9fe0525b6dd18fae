import { useLayoutEffect, useState } from 'react';
import { CardLabel, EngravedLabel, useTheme } from '../foundation/design-system';

declare global {
  interface Window {
    /** Set once the bench has drawn its labels and painted. */
    labelBenchResult?: {
      count: number;
      /** From the first render of the page to React's commit of every label. */
      renderMs: number;
      /** From the first render to the first frame painted with the labels. */
      firstFrameMs: number;
      /** From the page's navigation start to that frame. */
      sinceNavigationMs: number;
      /** From React's commit to the start of the frame after the first painted one. */
      paintedMs: number;
      /** The longest of the frames after that, while the page sits idle. */
      longestIdleFrameMs: number;
    };
  }
}

const WORDS = [
  'apple',
  'Straßenbahn',
  'déjà vu',
  'вдохновение',
  '言葉',
  'serendipity',
  'Quellcode',
  'el árbol',
];

/** A page of engraved labels, timed from the first render to two painted frames after it. */
export function LabelBench({ count }: { count: number }) {
  const theme = useTheme();
  const [started] = useState(() => performance.now());

  useLayoutEffect(() => {
    const committed = performance.now();
    const round = (ms: number) => Math.round(ms * 10) / 10;
    const frameTimes: number[] = [];
    let firstFrame = 0;
    let last = 0;
    const tick = (now: number) => {
      if (firstFrame === 0) firstFrame = now;
      else frameTimes.push(now - last);
      last = now;
      if (frameTimes.length < 30) {
        requestAnimationFrame(tick);
        return;
      }
      window.labelBenchResult = {
        count,
        renderMs: round(committed - started),
        firstFrameMs: round(firstFrame - started),
        sinceNavigationMs: round(firstFrame),
        paintedMs: round(firstFrame + frameTimes[0]! - committed),
        longestIdleFrameMs: round(Math.max(...frameTimes.slice(1))),
      };
    };
    requestAnimationFrame(tick);
  }, [count, started]);

  return (
    <div
      style={{
        display: 'flex',
        flexWrap: 'wrap',
        gap: 4,
        padding: 8,
        background: theme.colors.background,
      }}
    >
      {Array.from({ length: count }, (_, index) => {
        const text = `${WORDS[index % WORDS.length]} ${index}`;
        return index % 3 === 0 ? (
          <EngravedLabel
            key={index}
            text={text}
            fontSize={14}
            variant={index % 2 ? 'title' : 'dropCap'}
            maxWidth={120}
            color={theme.colors.ink}
          />
        ) : (
          <CardLabel key={index} text={text} width={90} />
        );
      })}
    </div>
  );
}
