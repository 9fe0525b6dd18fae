import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function WordDetailScreen() {
  return <PlaceholderScreen name="Word detail" />;
}
