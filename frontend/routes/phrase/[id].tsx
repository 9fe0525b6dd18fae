import { PhraseDetailScreen } from '../../wordbank/phrasebook/phrase-detail/phrase-detail-screen';

export default PhraseDetailScreen;
