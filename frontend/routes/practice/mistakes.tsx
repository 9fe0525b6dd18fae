import { MistakesScreen } from '../../practice/mistakes/mistakes-screen';

export default MistakesScreen;
