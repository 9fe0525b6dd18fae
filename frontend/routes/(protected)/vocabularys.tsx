import { WordBankScreen } from '../../wordbank/word-list/word-bank-screen';

export default WordBankScreen;
