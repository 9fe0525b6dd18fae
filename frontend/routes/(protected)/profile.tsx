import { ProfileScreen } from '../../account/profile/profile-screen';

export default ProfileScreen;
