import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function MistakesScreen() {
  return <PlaceholderScreen name="Mistakes" />;
}
