import { RootLayout } from '../foundation/root/root-layout';

export default RootLayout;
