import { PracticeErrorScreen, PracticeSessionScreen } from '../../practice/runner/practice-session-screen';

export default PracticeSessionScreen;
export { PracticeErrorScreen as ErrorBoundary };
