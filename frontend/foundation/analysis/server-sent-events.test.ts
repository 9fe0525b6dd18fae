// Node's own fetch and a scripted server: the chunks arrive over a real socket, split where
// the script splits them.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { readSseStream, StreamTransportError, takeFrames, type SseFrame } from './server-sent-events';

describe('takeFrames', () => {
  it.each([
    {
      name: 'a CRLF frame naming its event',
      text: 'event: partial\r\ndata: {"lemma":"run"}\r\n\r\n',
      frames: [{ event: 'partial', data: '{"lemma":"run"}' }],
      rest: '',
    },
    {
      name: 'two data lines joined by a line feed',
      text: 'data: first\ndata: second\n\n',
      frames: [{ event: 'message', data: 'first\nsecond' }],
      rest: '',
    },
    {
      name: 'a frame without data dropped',
      text: 'event: ping\n\n',
      frames: [],
      rest: '',
    },
    {
      name: 'comments, id and retry lines ignored; data trimmed at both ends',
      text: ': keep-alive\nid: 7\nretry: 100\ndata:   {"a":1}  \n\n',
      frames: [{ event: 'message', data: '{"a":1}' }],
      rest: '',
    },
    {
      name: 'the last event line wins',
      text: 'event: partial\nevent: final\ndata: {}\n\n',
      frames: [{ event: 'final', data: '{}' }],
      rest: '',
    },
    {
      name: 'an unfinished frame kept as the rest',
      text: 'data: one\n\nevent: final\ndata: two\n',
      frames: [{ event: 'message', data: 'one' }],
      rest: 'event: final\ndata: two\n',
    },
    {
      name: 'a bare carriage return is no line end',
      text: 'data: a\rdata: b\n\n',
      frames: [{ event: 'message', data: 'a\rdata: b' }],
      rest: '',
    },
  ])('$name', ({ text, frames, rest }) => {
    expect(takeFrames(text)).toEqual({ frames, rest });
  });
});

describe('readSseStream', () => {
  // Each path answers with its chunks, written one by one with a pause between them.
  const scripts: Record<string, string[]> = {
    '/split': [
      'event: partial\r\ndata: {"ipa":"\u0279',
      '\u02c8\u028cn"}\r\n',
      '\r\nevent: final\ndata: {"lemma":"run"}\n\n',
    ],
    // The final frame is not followed by a blank line: it is lost.
    '/unterminated': ['event: partial\ndata: {"a":1}\n\n', 'event: final\ndata: {"b":2}\n'],
  };
  const splitBytes = Buffer.from('"\u0279\u02c8', 'utf8');
  let server: Server;
  let base = '';

  beforeAll(async () => {
    server = createServer((request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/event-stream' });
      if (request.url === '/split-char') {
        // A character cut in the middle of its UTF-8 bytes.
        response.write(Buffer.concat([Buffer.from('data: '), splitBytes.subarray(0, 2)]));
        setTimeout(() => response.end(Buffer.concat([splitBytes.subarray(2), Buffer.from('"\n\n')])), 20);
        return;
      }
      const chunks = [...(scripts[request.url ?? ''] ?? [])];
      const next = () => {
        const chunk = chunks.shift();
        if (chunk === undefined) response.end();
        else {
          response.write(chunk);
          setTimeout(next, 20);
        }
      };
      next();
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  });
  afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

  async function framesOf(path: string): Promise<SseFrame[]> {
    const frames: SseFrame[] = [];
    const response = await fetch(base + path);
    await readSseStream(response.body, (frame) => frames.push(frame));
    return frames;
  }

  it('hands over frames split across chunks, in order, with characters kept whole', async () => {
    expect(await framesOf('/split')).toEqual([
      { event: 'partial', data: '{"ipa":"\u0279\u02c8\u028cn"}' },
      { event: 'final', data: '{"lemma":"run"}' },
    ]);
    expect(await framesOf('/split-char')).toEqual([{ event: 'message', data: '"\u0279\u02c8"' }]);
  });

  it('loses an unterminated last frame', async () => {
    expect(await framesOf('/unterminated')).toEqual([{ event: 'partial', data: '{"a":1}' }]);
  });

  it('fails without a body, and with the error of the frame handler', async () => {
    const noBody = readSseStream(null, () => undefined);
    await expect(noBody).rejects.toBeInstanceOf(StreamTransportError);
    await expect(noBody).rejects.toMatchObject({
      message: 'The analysis stream was unusable.',
      reason: { message: 'no response body' },
    });

    const response = await fetch(`${base}/split`);
    const handlerError = new SyntaxError('not JSON');
    await expect(
      readSseStream(response.body, () => {
        throw handlerError;
      }),
    ).rejects.toBe(handlerError);
  });
});
