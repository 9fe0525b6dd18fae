import { OnboardingScreen } from '../account/onboarding/onboarding-screen';

export default OnboardingScreen;
