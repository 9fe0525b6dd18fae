import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function PhraseDetailScreen() {
  return <PlaceholderScreen name="Phrase detail" />;
}
