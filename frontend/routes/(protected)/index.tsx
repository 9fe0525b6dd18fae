import { HomeScreen } from '../../practice/home/home-screen';

export default HomeScreen;
