import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function QuickPracticeScreen() {
  return <PlaceholderScreen name="Quick practice" />;
}
