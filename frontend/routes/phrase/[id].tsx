export { PhraseDetailScreen as default } from '../../wordbank/phrasebook/phrase-detail/phrase-detail-screen';
