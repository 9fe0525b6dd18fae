import { WordDetailScreen } from '../../wordbank/word-detail/word-detail-screen';

export default WordDetailScreen;
