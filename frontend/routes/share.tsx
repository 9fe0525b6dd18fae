import { PlaceholderScreen } from '../foundation/navigation/placeholder-screen';

export default function ShareScreen() {
  return <PlaceholderScreen name="Share" />;
}
