import { PracticesScreen } from '../../practice/board/practices-screen';

export default PracticesScreen;
