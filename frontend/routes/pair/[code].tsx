import { PairingScreen } from '../../account/pairing/pairing-screen';

export default PairingScreen;
