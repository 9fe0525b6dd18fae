import { useTranslation } from 'react-i18next';
import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function ProfileScreen() {
  const { t } = useTranslation();
  return <PlaceholderScreen name={t('tabs.profile')} />;
}
