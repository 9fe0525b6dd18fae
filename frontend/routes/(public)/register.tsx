import { RegisterScreen } from '../../account/sign-in/sign-in-screen';

export default RegisterScreen;
