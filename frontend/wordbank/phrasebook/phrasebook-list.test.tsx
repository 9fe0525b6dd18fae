import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import type { PhraseRendering, UserPhrase } from '../../foundation/resources/phrases/phrases-records';
import { fakeService, pageOf, signIn } from '../../foundation/resources/words/words-test-kit';
import { PhrasebookList } from './phrasebook-list';

let nextId = 1;
function createPhrase(text: string, overrides: Partial<PhraseRendering> = {}): UserPhrase {
  return {
    id: `p-${nextId++}`,
    sourceText: `source of ${text}`,
    sourceLanguage: 'de',
    targetLanguage: 'en',
    function: '',
    renderings: [
      { text, kind: 'fixed', register: 'neutral', literalness: 'natural_paraphrase', ...overrides },
    ],
    selectedIndex: 0,
    createdAt: '2026-06-15T08:00:00.000Z',
  };
}

/** A book of `phrases`; a `kind` or `search` filter narrows it as the service would. */
function serviceOf(phrases: UserPhrase[]) {
  return fakeService({
    'GET /v1/user-phrases': (request) => {
      const query = new URL(request.url).searchParams;
      const kind = query.get('kind');
      const search = query.get('search')?.toLowerCase();
      const shown = phrases.filter(
        (p) =>
          (!kind || p.renderings[0]!.kind === kind) &&
          (!search || p.renderings[0]!.text.toLowerCase().includes(search)),
      );
      return { status: 200, body: pageOf(shown as never) };
    },
  });
}

function openList() {
  const onOpen = vi.fn();
  openScreen(
    [
      {
        path: '/',
        Component: () => (
          <PhrasebookList
            onOpen={onOpen}
            selectedId={null}
            baseUrl="http://service.test"
            sourceLanguage="de"
            targetLanguage="en"
          />
        ),
      },
    ],
    '/',
  );
  return { onOpen };
}

const field = () => screen.getByRole('searchbox');
const chip = (name: string) => screen.queryByRole('button', { name });

// happy-dom lays nothing out; the list's scroller gets a window-sized view so that rows are built.
const clientHeight = Object.getOwnPropertyDescriptor(Element.prototype, 'clientHeight');
beforeEach(async () => {
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.dataset.testid === 'word-list' ? 800 : (clientHeight?.get?.call(this) ?? 0);
    },
  });
  await init();
  await i18n.changeLanguage('en');
  signIn('learner-1');
});

afterEach(() => {
  delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight;
  cleanup();
  vi.unstubAllGlobals();
});

describe('the phrasebook list', () => {
  it('searches first, and offers to ask only once the search has rested and found nothing', async () => {
    const service = serviceOf([createPhrase('Good morning!')]);
    openList();
    await screen.findByText('Good morning!');

    fireEvent.change(field(), { target: { value: 'h' } });
    fireEvent.change(field(), { target: { value: 'hello' } });
    // Within the 260 ms the button only searches.
    expect(screen.getByRole('button', { name: 'Search your book' })).toHaveProperty('disabled', true);
    await screen.findByText('Nothing in your book matches that.');
    expect(await screen.findByRole('button', { name: 'Ask for this one' })).toHaveProperty('disabled', false);
    // One search for the rested text, none for the keystroke before it.
    const searches = service.linesOf('GET /v1/user-phrases').map((r) => r.url.searchParams.get('search'));
    expect(searches).toEqual([null, 'hello']);

    // A match of the search leaves nothing to ask.
    fireEvent.change(field(), { target: { value: 'morning' } });
    await waitFor(() =>
      expect(service.linesOf('GET /v1/user-phrases').at(-1)?.url.searchParams.get('search')).toBe('morning'),
    );
    await screen.findByText('Good morning!');
    expect(screen.getByRole('button', { name: 'Search your book' })).toHaveProperty('disabled', true);
  });

  it.each([
    {
      name: 'says nothing was found, with nothing to save, when no data renders the text',
      events: [
        { event: 'partial', data: { sourceText: '¿Dónde está la estación de tren?' } },
        {
          event: 'error',
          data: {
            errorCode: 'analysis.word.unknown',
            params: {},
            message: 'No dictionary here knows how to say it.',
            code: 422,
          },
        },
      ],
      shown: null,
    },
    {
      name: 'offers each rendering found to save',
      events: [
        {
          event: 'final',
          data: {
            sourceText: 'Guten Morgen',
            renderings: [
              {
                text: 'Good morning!',
                kind: 'fixed',
                register: 'neutral',
                literalness: 'natural_paraphrase',
              },
            ],
          },
        },
      ],
      shown: 'Good morning!',
    },
  ])('$name', async ({ events, shown }) => {
    const service = serviceOf([]);
    const listFetch = globalThis.fetch;
    const stream = events
      .map(({ event, data }) => `event: ${event}\ndata: ${JSON.stringify(data)}\n\n`)
      .join('');
    vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) =>
      String(input).endsWith('/v1/phrases/analyze/stream')
        ? Promise.resolve(
            new Response(stream, { status: 200, headers: { 'Content-Type': 'text/event-stream' } }),
          )
        : listFetch(input, init),
    );
    openList();
    fireEvent.change(field(), { target: { value: 'what I want to say' } });
    fireEvent.click(await screen.findByRole('button', { name: 'Ask for this one' }));
    if (shown === null) {
      await screen.findByText('Nothing came back. Try saying it another way.');
      expect(screen.queryByRole('button', { name: 'SAVE' })).toBeNull();
    } else {
      await screen.findByText(shown);
      expect(screen.getByRole('button', { name: 'SAVE' })).toBeTruthy();
      expect(screen.queryByText('Nothing came back. Try saying it another way.')).toBeNull();
    }
    expect(service.linesOf('POST')).toEqual([]);
  });

  it('shows the chips from five phrases, and keeps them while a chip narrows the list below five', async () => {
    const phrases = ['One', 'Two', 'Three', 'Four'].map((text) => createPhrase(text));
    serviceOf(phrases);
    openList();
    await screen.findByText('Four');
    expect(chip('ALL')).toBeNull();
    cleanup();

    const frame = createPhrase("I'd appreciate it if …", { kind: 'frame', frame: "I'd appreciate it if …" });
    const service = serviceOf([...phrases, frame]);
    openList();
    fireEvent.click(await screen.findByRole('button', { name: 'PATTERN' }));
    await screen.findByText("I'd appreciate it if …");
    expect(screen.queryByText('One')).toBeNull();
    expect(chip('PATTERN')?.getAttribute('aria-pressed')).toBe('true');
    expect(service.requests.at(-1)?.url.searchParams.get('kind')).toBe('frame');
    // Pressing the chosen chip again clears the filter.
    fireEvent.click(chip('PATTERN')!);
    await screen.findByText('One');
    expect(chip('ALL')?.getAttribute('aria-pressed')).toBe('true');
  });

  it('shows a frame by its pattern and says how many more renderings a phrase has', async () => {
    const phrase = createPhrase('I would be glad to help you', {
      kind: 'frame',
      frame: 'I would be glad to …',
      register: 'formal',
    });
    phrase.renderings.push({ ...phrase.renderings[0]!, text: 'Happy to help' });
    serviceOf([phrase]);
    const { onOpen } = openList();
    const card = await screen.findByText('I would be glad to …');
    expect(screen.queryByText('I would be glad to help you')).toBeNull();
    expect(screen.getByText('PATTERN · FORMAL')).toBeTruthy();
    expect(screen.getByText('+1')).toBeTruthy();
    fireEvent.click(card);
    expect(onOpen).toHaveBeenCalledWith(phrase);
  });
});
