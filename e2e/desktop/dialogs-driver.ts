// Runs inside the main window's real page in the dialog and link tests: it calls the
// interface's own dialog and link functions against the real host bridge.
import { currentWindowLabel } from '../../frontend/bridge/desktop-shell';
import { openExternalUrl } from '../../frontend/bridge/external-links';
import { confirmAction } from '../../frontend/bridge/native-dialogs';

type Report = (value: unknown) => void;

/** Only the main window takes part; the capture panel loads the same page later. */
export const inMainWindow = () => currentWindowLabel() === 'main';

/** Asks for a confirmation and reports every callback that runs. */
export function askToConfirm(report: Report): void {
  const calls: string[] = [];
  confirmAction({
    title: 'Delete word?',
    message: 'It leaves your word bank.',
    confirmLabel: 'Delete',
    cancelLabel: 'Keep',
    onConfirm: () => {
      calls.push('confirm');
      report({ calls });
    },
    onCancel: () => {
      calls.push('cancel');
      report({ calls });
    },
  });
  report('asked');
}

/** Opens each address in turn and reports once every opening was asked for. */
export async function openAddresses(report: Report, addresses: string[]): Promise<void> {
  for (const address of addresses) await openExternalUrl(address);
  report('opened');
}
