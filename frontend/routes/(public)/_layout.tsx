import { Outlet } from 'react-router';

/** The sign-in area: its screens, with nothing around them yet. */
export default function PublicLayout() {
  return <Outlet />;
}
