// Reading a server-sent event stream into frames. Unlike the general format, data lines are
// trimmed at both ends, `id:` and `retry:` lines are ignored, and only line feeds (optionally
// after a carriage return) end a line.

/** One event of the stream: its name ("message" when it names none) and its data lines. */
export interface SseFrame {
  event: string;
  data: string;
}

/** The analysis stream could not be used: no body, or it ended before its final result. */
export class StreamTransportError extends Error {
  readonly reason: Error;

  constructor(reason: string | Error) {
    super('The analysis stream was unusable.');
    this.name = 'StreamTransportError';
    this.reason = typeof reason === 'string' ? new Error(reason) : reason;
  }
}

const BLANK_LINE = /\r?\n\r?\n/;
const LINE_END = /\r?\n/;

function readFrame(text: string): SseFrame | null {
  let event = 'message';
  const data: string[] = [];
  for (const line of text.split(LINE_END)) {
    if (line.startsWith('event:')) event = line.slice('event:'.length).trim();
    else if (line.startsWith('data:')) data.push(line.slice('data:'.length).trim());
  }
  return data.length > 0 ? { event, data: data.join('\n') } : null;
}

/** Splits buffered text into its complete frames and the unfinished rest. */
export function takeFrames(text: string): { frames: SseFrame[]; rest: string } {
  const pieces = text.split(BLANK_LINE);
  const rest = pieces.pop() ?? '';
  const frames = pieces.map(readFrame).filter((frame): frame is SseFrame => frame !== null);
  return { frames, rest };
}

/**
 * Reads `body` to its end and hands every complete frame to `onFrame`, in order. Text after
 * the last blank line is dropped: an unterminated last frame is lost. An error thrown by
 * `onFrame` ends the reading with that error.
 */
export async function readSseStream(
  body: ReadableStream<Uint8Array> | null | undefined,
  onFrame: (frame: SseFrame) => void,
): Promise<void> {
  if (!body) throw new StreamTransportError('no response body');
  const reader = body.getReader();
  // Streaming mode keeps a character split across two chunks whole.
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (done) return;
    buffer += decoder.decode(value, { stream: true });
    const { frames, rest } = takeFrames(buffer);
    buffer = rest;
    try {
      for (const frame of frames) onFrame(frame);
    } catch (error) {
      // Nothing more is read: let the connection go rather than leave the answer hanging.
      void reader.cancel().catch(() => undefined);
      throw error;
    }
  }
}
