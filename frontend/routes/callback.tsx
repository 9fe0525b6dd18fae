import { PlaceholderScreen } from '../foundation/navigation/placeholder-screen';

export default function CallbackScreen() {
  return <PlaceholderScreen name="Sign-in return" />;
}
