import { StatisticsScreen } from '../../practice/statistics/statistics-screen';

export default StatisticsScreen;
