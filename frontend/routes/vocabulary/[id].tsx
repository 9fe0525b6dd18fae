export { WordDetailScreen as default } from '../../wordbank/word-detail/word-detail-screen';
