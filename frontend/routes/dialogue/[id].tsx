import { DialoguePlayerScreen } from '../../wordbank/dialogues/dialogue-player-screen';

export default DialoguePlayerScreen;
