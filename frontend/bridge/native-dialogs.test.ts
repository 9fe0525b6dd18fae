// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from './fake-host-bridge';
import { confirmAction, notifyAction, type ConfirmationRequest } from './native-dialogs';

let fake: FakeHostBridge | null = null;
afterEach(() => {
  fake?.remove();
  fake = null;
  vi.unstubAllGlobals();
});

/** Gives the page a browser confirmation box that answers `answer` (or throws it when an Error). */
function browserConfirm(answer: boolean | Error) {
  const confirm = vi.fn((_text: string) => {
    if (answer instanceof Error) throw answer;
    return answer;
  });
  vi.stubGlobal('confirm', confirm);
  return confirm;
}

function browserAlert(failure?: Error) {
  const alert = vi.fn((_text: string) => {
    if (failure) throw failure;
  });
  vi.stubGlobal('alert', alert);
  return alert;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

function request(withCancel = true) {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  const asked: ConfirmationRequest = {
    title: 'Delete word?',
    message: 'It leaves your word bank.',
    confirmLabel: 'Delete',
    cancelLabel: 'Keep',
    onConfirm,
    ...(withCancel ? { onCancel } : {}),
  };
  return { asked, onConfirm, onCancel };
}

describe('confirmAction in the desktop windows', () => {
  it('asks the native dialog as a warning with the two button labels', async () => {
    const ask = vi.fn(() => true);
    fake = installFakeHostBridge({ ask });
    const confirm = browserConfirm(false);
    const { asked, onConfirm, onCancel } = request();
    confirmAction(asked);
    expect(onConfirm).not.toHaveBeenCalled();
    await settle();
    expect(ask).toHaveBeenCalledWith('It leaves your word bank.', {
      title: 'Delete word?',
      okLabel: 'Delete',
      cancelLabel: 'Keep',
      kind: 'warning',
    });
    expect([onConfirm.mock.calls.length, onCancel.mock.calls.length]).toEqual([1, 0]);
    expect(confirm).not.toHaveBeenCalled();
  });

  it.each([false, null, 'true', 1])('treats the answer %s as a cancel', async (answer) => {
    fake = installFakeHostBridge({ ask: () => answer });
    const { asked, onConfirm, onCancel } = request();
    confirmAction(asked);
    await settle();
    expect([onConfirm.mock.calls.length, onCancel.mock.calls.length]).toEqual([0, 1]);
  });

  it('runs nothing on a cancel without onCancel', async () => {
    fake = installFakeHostBridge({ ask: () => false });
    const { asked, onConfirm } = request(false);
    confirmAction(asked);
    await settle();
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it('falls back to the browser box when the native dialog fails', async () => {
    fake = installFakeHostBridge({
      ask: () => {
        throw 'dialog.message not allowed';
      },
    });
    const confirm = browserConfirm(true);
    const { asked, onConfirm, onCancel } = request();
    confirmAction(asked);
    await settle();
    expect(confirm).toHaveBeenCalledWith('Delete word?\n\nIt leaves your word bank.');
    expect([onConfirm.mock.calls.length, onCancel.mock.calls.length]).toEqual([1, 0]);
  });

  it('keeps the callbacks of simultaneous confirmations apart', async () => {
    fake = installFakeHostBridge({ ask: (message) => message === 'first' });
    const first = request();
    const second = request();
    confirmAction({ ...first.asked, message: 'first' });
    confirmAction({ ...second.asked, message: 'second' });
    await settle();
    expect(
      [first.onConfirm, first.onCancel, second.onConfirm, second.onCancel].map((f) => f.mock.calls.length),
    ).toEqual([1, 0, 0, 1]);
  });
});

describe('confirmAction in a plain browser', () => {
  it.each([
    { answer: true, calls: [1, 0] },
    { answer: false, calls: [0, 1] },
  ])('the box answered $answer calls back after returning', async ({ answer, calls }) => {
    const confirm = browserConfirm(answer);
    const { asked, onConfirm, onCancel } = request();
    confirmAction(asked);
    expect(confirm).not.toHaveBeenCalled();
    await settle();
    expect(confirm).toHaveBeenCalledWith('Delete word?\n\nIt leaves your word bank.');
    expect([onConfirm.mock.calls.length, onCancel.mock.calls.length]).toEqual(calls);
  });

  it('calls nothing when the box cannot be shown', async () => {
    browserConfirm(new Error('blocked'));
    const { asked, onConfirm, onCancel } = request();
    expect(() => confirmAction(asked)).not.toThrow();
    await settle();
    expect([onConfirm.mock.calls.length, onCancel.mock.calls.length]).toEqual([0, 0]);
  });
});

describe('notifyAction', () => {
  const notice = { title: 'Export failed', message: 'Try again.' };

  it('shows the native dialog as info and no browser box', async () => {
    const message = vi.fn();
    fake = installFakeHostBridge({ message });
    const alert = browserAlert();
    notifyAction(notice);
    await settle();
    expect(message).toHaveBeenCalledWith('Try again.', {
      title: 'Export failed',
      kind: 'info',
    });
    expect(alert).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'a plain browser', install: () => null },
    {
      name: 'a failing native dialog',
      install: () =>
        installFakeHostBridge({
          message: () => {
            throw 'no dialog';
          },
        }),
    },
  ])('uses the browser alert in $name', async ({ install }) => {
    fake = install();
    const alert = browserAlert();
    notifyAction(notice);
    await settle();
    expect(alert).toHaveBeenCalledWith('Export failed\n\nTry again.');
  });

  it('ignores an alert that cannot be shown', async () => {
    browserAlert(new Error('blocked'));
    expect(() => notifyAction(notice)).not.toThrow();
    await settle();
  });
});
