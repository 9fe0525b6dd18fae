import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function PairingScreen() {
  return <PlaceholderScreen name="Pairing" />;
}
