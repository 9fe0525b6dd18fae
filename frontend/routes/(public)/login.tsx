import { useTranslation } from 'react-i18next';
import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function LoginScreen() {
  const { t } = useTranslation('auth');
  return <PlaceholderScreen name={t('login.title')} />;
}
