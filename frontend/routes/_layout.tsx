import { lazy } from 'react';
import { ShareIntentGate } from '../capture/share/share-intent-gate';
import { RootLayout } from '../foundation/root/root-layout';
import { registerRootComponent } from '../foundation/root/root-components';

// The share sheet, for a host that embeds the front end as a share extension; loaded only then.
registerRootComponent(
  'ShareDialog',
  lazy(() => import('../capture/share/share-dialog').then((module) => ({ default: module.ShareDialog }))),
);

export default function Layout() {
  return <RootLayout intentGate={<ShareIntentGate />} />;
}
