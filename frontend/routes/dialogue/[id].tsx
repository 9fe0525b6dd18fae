import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function DialogueScreen() {
  return <PlaceholderScreen name="Dialogue" />;
}
