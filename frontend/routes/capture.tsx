import { PlaceholderScreen } from '../foundation/navigation/placeholder-screen';

export default function CaptureScreen() {
  return <PlaceholderScreen name="Capture" />;
}
