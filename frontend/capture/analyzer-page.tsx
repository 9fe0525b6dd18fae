// The frame of the capture analyzer as a page (/capture outside the panel, /share): a header
// row with the product caption and the page's own controls on the right, then the content.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useTheme } from '../foundation/design-system';

export function AnalyzerPage({ trailing, children }: { trailing?: ReactNode; children: ReactNode }) {
  const theme = useTheme();
  const { t } = useTranslation('share');
  return (
    <div
      style={{
        display: 'flex',
        flexDirection: 'column',
        flex: 1,
        color: theme.colors.ink,
        maxWidth: 700,
        width: '100%',
        margin: '0 auto',
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', padding: '16px 16px 0' }}>
        <span style={{ fontSize: 12, fontWeight: 700, letterSpacing: 2, opacity: 0.45 }}>{t('header')}</span>
        <span style={{ flex: 1 }} />
        {trailing}
      </div>
      {children}
    </div>
  );
}
