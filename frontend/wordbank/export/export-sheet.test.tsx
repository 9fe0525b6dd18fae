import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { i18n, init } from '../../foundation/i18n/runtime';
import type { WordBankRow } from '../word-list/word-bank-row';
import { ExportSheet } from './export-sheet';
import {
  downloadTextFile,
  printHtmlDocument,
  RELEASE_DELAY_MS,
} from '../../foundation/documents/html-document';

beforeAll(() => init());
let fake: FakeHostBridge | undefined;
afterEach(() => {
  cleanup();
  fake?.remove();
  fake = undefined;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const ROWS: WordBankRow[] = [
  {
    id: 'a',
    word: 'river',
    definition: 'a stream, large',
    pos: 'NOUN',
    cefrLevel: 'A2',
    context: 'Nature',
    formal: false,
    informal: false,
  },
  {
    id: 'b',
    word: 'rain',
    definition: 'water falling',
    pos: 'NOUN',
    cefrLevel: 'A1',
    context: '',
    formal: false,
    informal: false,
    example: 'It rains.',
  },
];

function openSheet(items: readonly WordBankRow[] = ROWS) {
  const onClose = vi.fn();
  render(
    <I18nextProvider i18n={i18n}>
      <ExportSheet visible onClose={onClose} items={items} />
    </I18nextProvider>,
  );
  const option = (name: RegExp) => screen.getByRole('button', { name });
  return { onClose, option };
}

describe('ExportSheet', () => {
  it('lists the four formats under a title that counts the words', () => {
    openSheet();
    const sheet = within(screen.getByTestId('export-sheet'));
    expect(sheet.getByRole('heading').textContent).toBe('Export 2 words');
    expect(sheet.getAllByRole('button').map((button) => button.textContent)).toEqual(
      expect.arrayContaining([
        'PDF DocumentFormatted vocabulary review sheet',
        'CSVSpreadsheet-friendly - opens in Excel/Sheets',
        'Anki Deck / FlashcardsTab-separated Front/Back - import directly in Anki',
        'JSONStructured data for developers/other tools',
      ]),
    );
    cleanup();
    openSheet([ROWS[0]!]);
    expect(within(screen.getByTestId('export-sheet')).getByRole('heading').textContent).toBe('Export 1 word');
  });

  it.each([true, false])(
    'in the desktop hands the file to the save dialog and closes when it answers %s',
    async (answer) => {
      fake = installFakeHostBridge({ commands: { save_export_file: () => answer } });
      const { onClose, option } = openSheet();
      fireEvent.click(option(/^CSV/));
      await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
      expect(fake.calls).toEqual([
        {
          command: 'save_export_file',
          args: {
            suggestedName: expect.stringMatching(/^korvel-export-\d+\.csv$/),
            contents:
              'Word,Definition,Context,CEFR Level,Example\nriver,"a stream, large",Nature,A2,\nrain,water falling,,A1,It rains.',
          },
        },
      ]);
    },
  );

  it('keeps every option disabled while an export runs, then shows a failure and stays open', async () => {
    let fail!: (reason: unknown) => void;
    const notices: unknown[] = [];
    fake = installFakeHostBridge({
      commands: { save_export_file: () => new Promise((_, reject) => (fail = reject)) },
      message: (message, options) => notices.push({ message, title: options?.title }),
    });
    const { onClose, option } = openSheet();
    fireEvent.click(option(/^JSON/));
    await waitFor(() => expect(option(/^CSV/)).toHaveProperty('disabled', true));
    fireEvent.click(option(/^CSV/));
    expect(fake.calls).toHaveLength(1);
    await act(async () => fail('No space left on device (os error 28)'));
    await waitFor(() => expect(option(/^CSV/)).toHaveProperty('disabled', false));
    // The host's own text is never shown.
    expect(notices).toEqual([{ title: 'Export failed', message: 'Something went wrong. Please try again.' }]);
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe('downloads and printing in a plain browser', () => {
  it('releases a download object URL only well after the download started', () => {
    vi.useFakeTimers();
    const create = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:korvel/1');
    const revoke = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const clicks: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(`${this.download} ${this.href}`);
    });
    downloadTextFile('korvel-export-1.csv', 'a,b', 'text/csv;charset=utf-8');
    expect((create.mock.calls[0]![0] as Blob).type).toBe('text/csv;charset=utf-8');
    expect(clicks).toEqual(['korvel-export-1.csv blob:korvel/1']);
    vi.advanceTimersByTime(RELEASE_DELAY_MS - 1);
    expect(revoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revoke).toHaveBeenCalledWith('blob:korvel/1');
    expect(document.querySelector('a')).toBeNull();
  });

  it('prints from an invisible frame holding the page and removes the frame a minute later', async () => {
    const printed: string[] = [];
    const titles: string[] = [];
    const page = document.implementation.createHTMLDocument();
    vi.spyOn(HTMLIFrameElement.prototype, 'contentDocument', 'get').mockReturnValue(null);
    vi.spyOn(HTMLIFrameElement.prototype, 'contentWindow', 'get').mockReturnValue({
      document: page,
      focus() {},
      print: () => {
        printed.push(page.body.innerHTML);
        titles.push(document.title);
      },
    } as never);
    const timers = vi.spyOn(globalThis, 'setTimeout');
    document.title = 'Korvel';
    await printHtmlDocument('<html><body><h1>Vocabulary Review</h1></body></html>');
    await printHtmlDocument(
      '<html><head><title>Kochen: Brot</title></head><body><h1>Script</h1></body></html>',
    );
    expect(printed).toEqual(['<h1>Vocabulary Review</h1>', '<h1>Script</h1>']);
    // The print dialog names its file after the page's title while it prints.
    expect(titles).toEqual(['Vocabulary Review', 'Kochen: Brot']);
    expect(document.title).toBe('Korvel');
    const frame = document.querySelector('iframe')!;
    expect(frame.getAttribute('aria-hidden')).toBe('true');
    expect(frame.style.opacity).toBe('0');
    expect(frame.style.pointerEvents).toBe('none');
    const removals = timers.mock.calls.filter(([, delay]) => delay === RELEASE_DELAY_MS);
    expect(removals).toHaveLength(2);
    for (const [remove] of removals) (remove as () => void)();
    expect(document.querySelector('iframe')).toBeNull();
  });
});
