import { useTranslation } from 'react-i18next';
import { PlaceholderScreen } from '../../foundation/navigation/placeholder-screen';

export default function PracticesScreen() {
  const { t } = useTranslation();
  return <PlaceholderScreen name={t('tabs.practices')} />;
}
