import { PlaceholderScreen } from '../foundation/navigation/placeholder-screen';

export default function OnboardingScreen() {
  return <PlaceholderScreen name="Onboarding" />;
}
