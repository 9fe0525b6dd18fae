import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function PairingScanScreen() {
  return <PlaceholderScreen name="Pairing by scan" />;
}
