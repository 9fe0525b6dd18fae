import { LoginScreen } from '../../account/sign-in/sign-in-screen';

export default LoginScreen;
