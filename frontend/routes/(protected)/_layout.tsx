import { ProtectedLayout } from '../../foundation/navigation/protected-layout';

export default ProtectedLayout;

/** The signed-in group opens on its home screen. */
export const unstable_settings = { initialRouteName: 'index' };
