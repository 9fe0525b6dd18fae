import { CaptureScreen } from '../capture/capture-screen';

export default CaptureScreen;
