import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { i18n, init } from '../../foundation/i18n/runtime';
import { fakeService, newQueryClient } from '../../foundation/resources/words/words-test-kit';
import { ReportIssueSheet, THANKS_DISMISS_MS } from './report-issue-sheet';
import type { ReportTarget } from './report-model';

beforeAll(() => init());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const WORD: ReportTarget = {
  targetType: 'vocabulary',
  targetId: 'v-9',
  word: 'Hund',
  pronunciation: 'hʊnt',
  level: 'A1',
};
const ITEM: ReportTarget = {
  targetType: 'exercise_item',
  targetId: 'item-3',
  exerciseType: 'Cloze',
  promptExcerpt: 'The ___ barked all night.',
};

function open(
  target: ReportTarget,
  { initialIssue, status = 201 }: { initialIssue?: string; status?: number } = {},
) {
  const onDismiss = vi.fn();
  const service = fakeService({
    'POST /v1/reports': () =>
      status === 201
        ? { status, body: { data: { id: 'r-1' } } }
        : { status, body: { errorCode: 'common.internal', message: 'broken', code: status } },
  });
  render(
    <I18nextProvider i18n={i18n}>
      <QueryClientProvider client={newQueryClient()}>
        <ReportIssueSheet target={target} initialIssue={initialIssue} onDismiss={onDismiss} />
      </QueryClientProvider>
    </I18nextProvider>,
  );
  const submit = () => screen.getByRole('button', { name: /SUBMIT REPORT|SUBMITTING/ });
  const type = (label: RegExp, text: string) =>
    fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
  return { service, onDismiss, submit, type };
}

describe('ReportIssueSheet', () => {
  it('sends a word report with its snapshot, the description as typed and the suggestion as typed', async () => {
    const { service, submit, type } = open(WORD, { initialIssue: 'definition' });
    expect(screen.getByText('REPORTED WORD')).toBeTruthy();
    expect(screen.getAllByRole('radio').map((chip) => chip.textContent)).toEqual([
      'Definition',
      'Pronunciation',
      'Example Sent.',
      'Synonyms',
      'Level',
      'Other',
    ]);
    expect(screen.getByRole('radio', { name: 'Definition' }).getAttribute('aria-checked')).toBe('true');
    type(/DESCRIBE THE ISSUE/, '  wrong meaning ');
    type(/SUGGEST A CORRECTION/, ' a pet ');
    fireEvent.click(submit());
    await screen.findByText('Report submitted');
    expect(service.linesOf('POST /v1/reports').map((request) => request.body)).toEqual([
      {
        targetType: 'vocabulary',
        targetId: 'v-9',
        targetSnapshot: { word: 'Hund', pronunciation: 'hʊnt', level: 'A1' },
        issueType: 'definition',
        description: '  wrong meaning ',
        suggestion: ' a pet ',
      },
    ]);
  });

  it('sends an exercise item report; a blank suggestion is left out', async () => {
    const { service, submit, type } = open(ITEM);
    expect(screen.getByText('REPORTED EXERCISE')).toBeTruthy();
    expect(screen.getByText('The ___ barked all night.')).toBeTruthy();
    fireEvent.click(screen.getByRole('radio', { name: 'Answer Key Wrong' }));
    type(/DESCRIBE THE ISSUE/, 'two answers fit');
    type(/SUGGEST A CORRECTION/, '   ');
    fireEvent.click(submit());
    await screen.findByText('Report submitted');
    expect(service.linesOf('POST /v1/reports')[0]?.body).toEqual({
      targetType: 'exercise_item',
      targetId: 'item-3',
      targetSnapshot: { exerciseType: 'Cloze', promptExcerpt: 'The ___ barked all night.' },
      issueType: 'answer_key_incorrect',
      description: 'two answers fit',
    });
  });

  it('stays disabled without an issue or with a blank description, and takes at most 400 characters', () => {
    const { submit, type } = open(WORD);
    type(/DESCRIBE THE ISSUE/, 'wrong');
    expect((submit() as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('radio', { name: 'Level' }));
    type(/DESCRIBE THE ISSUE/, '    ');
    expect((submit() as HTMLButtonElement).disabled).toBe(true);
    type(/DESCRIBE THE ISSUE/, 'x'.repeat(401));
    expect((screen.getByLabelText(/DESCRIBE THE ISSUE/) as HTMLTextAreaElement).value).toHaveLength(400);
    expect((submit() as HTMLButtonElement).disabled).toBe(false);
  });

  it('keeps the form after a failed request, shows the line, and sends again on the next press', async () => {
    const { service, submit, type } = open(WORD, { initialIssue: 'other', status: 500 });
    type(/DESCRIBE THE ISSUE/, 'odd');
    fireEvent.click(submit());
    await screen.findByText("Couldn't submit your report right now. Please try again.");
    expect((screen.getByLabelText(/DESCRIBE THE ISSUE/) as HTMLTextAreaElement).value).toBe('odd');
    fireEvent.click(submit());
    await waitFor(() => expect(service.linesOf('POST /v1/reports')).toHaveLength(2));
  });

  it('dismisses itself 2,600 ms after the thanks', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { onDismiss, submit, type } = open(WORD, { initialIssue: 'other' });
    type(/DESCRIBE THE ISSUE/, 'odd');
    fireEvent.click(submit());
    await screen.findByText('Report submitted');
    expect(onDismiss).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(THANKS_DISMISS_MS));
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('cancels the dismissal when the sheet goes away first', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { onDismiss, submit, type } = open(WORD, { initialIssue: 'other' });
    type(/DESCRIBE THE ISSUE/, 'odd');
    fireEvent.click(submit());
    await screen.findByText('Report submitted');
    cleanup();
    act(() => vi.advanceTimersByTime(THANKS_DISMISS_MS * 2));
    expect(onDismiss).not.toHaveBeenCalled();
  });
});
