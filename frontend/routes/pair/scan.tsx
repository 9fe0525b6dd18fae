import { PairingScanner } from '../../account/pairing/pairing-scanner';

export default PairingScanner;
