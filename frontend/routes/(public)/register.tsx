import { useTranslation } from 'react-i18next';
import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function RegisterScreen() {
  const { t } = useTranslation('auth');
  return <PlaceholderScreen name={t('register.title')} />;
}
