import { ShareScreen } from '../capture/share/share-screen';

export default ShareScreen;
