// The profile sheet: the learner's e-mail and languages, and the learning profiles.
import { useTranslation } from 'react-i18next';
import { useAuth } from '../../foundation/auth/use-auth';
import { Button, InfoRow, SectionTitle, useTheme } from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';
import { usePreferences } from '../../foundation/resources/account/preferences';
import { useLanguageName } from '../onboarding/onboarding-steps';
import { LearningProfileList } from '../settings/learning/learning-profiles-sheet';

const NONE = '—';

export function ProfileInfoSheet({ onSwitched }: { onSwitched: () => void }) {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  const { user } = useAuth();
  const preferences = usePreferences();
  const languageName = useLanguageName();
  const nameOf = (code: string | undefined) => (code ? languageName(code) : NONE);

  let languages;
  if (preferences.isPending) {
    languages = <p style={{ fontSize: 12, color: theme.colors.inkMuted }}>{t('info.loading')}</p>;
  } else if (preferences.isError) {
    languages = (
      <Button
        onPress={() => void preferences.refetch()}
        style={{
          padding: '12px 0',
          textAlign: 'left',
          fontFamily: theme.fonts.base,
          fontSize: 12,
          color: theme.colors.danger,
        }}
      >
        {t('info.loadError')}
      </Button>
    );
  } else {
    languages = (
      <>
        <InfoRow label={t('info.nativeLanguage')} value={nameOf(preferences.data.nativeLanguage)} />
        <InfoRow label={t('info.targetLanguage')} value={nameOf(preferences.data.targetLanguage)} />
      </>
    );
  }

  return (
    <div style={{ padding: '20px 16px 40px', color: theme.colors.ink, fontFamily: theme.fonts.base }}>
      <SectionTitle title={t('info.sectionTitle')} locale={i18n.language} />
      <div
        data-testid="profile-info"
        style={{
          borderRadius: 18,
          padding: '4px 16px',
          marginBottom: 28,
          ...toCssStyle(theme.cardSurface(4)),
        }}
      >
        <InfoRow label={t('info.email')} value={user?.email ?? NONE} />
        {languages}
      </div>
      <SectionTitle title={t('profiles.sectionTitle')} locale={i18n.language} gapBelow={8} />
      <p style={{ margin: '0 0 16px', fontSize: 12, lineHeight: 1.5, color: theme.colors.inkMuted }}>
        {t('profiles.sectionCaption')}
      </p>
      <LearningProfileList onSwitched={onSwitched} />
    </div>
  );
}
