import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function PracticeSessionScreen() {
  return <PlaceholderScreen name="Practice session" />;
}
