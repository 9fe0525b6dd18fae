import { CallbackScreen } from '../account/sign-in/callback-screen';

export default CallbackScreen;
