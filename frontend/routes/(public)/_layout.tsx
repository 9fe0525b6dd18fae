import { PublicLayout } from '../../account/sign-in/public-layout';

export default PublicLayout;
