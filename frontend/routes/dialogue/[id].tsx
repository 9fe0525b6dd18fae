export { DialoguePlayerScreen as default } from '../../wordbank/dialogues/dialogue-player-screen';
