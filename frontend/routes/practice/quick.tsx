import { QuickPracticeScreen } from '../../practice/quick/quick-practice-screen';

export default QuickPracticeScreen;
