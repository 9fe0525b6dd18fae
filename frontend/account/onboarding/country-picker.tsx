import { motion } from 'motion/react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useReducedMotion } from '../../foundation/theme/use-reduced-motion';
import { useTheme } from '../../foundation/theme/theme-provider';
import { COUNTRIES, findCountry, searchCountries } from './countries';
import { OnboardingOption } from './onboarding-option';
import { Button } from '../../foundation/design-system';

const SHOWN_RESULTS = 60;

/** The country step: the chosen country, and a full-screen search to choose another. */
export function CountryPicker({
  value,
  onChange,
}: {
  value: string | null;
  onChange: (code: string) => void;
}) {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  const [open, setOpen] = useState(false);
  const country = findCountry(value);
  const link = {
    border: 'none',
    background: 'none',
    padding: 0,
    fontFamily: theme.fonts.base,
    fontSize: 13,
    fontWeight: 700,
    color: theme.colors.ink,
    textDecoration: 'underline',
    cursor: 'pointer',
  } as const;

  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
      {country && (
        <OnboardingOption
          leading={country.flag}
          label={country.name}
          meta={country.code}
          selected
          onPress={() => setOpen(true)}
        />
      )}
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'baseline',
        }}
      >
        <Button style={link} onPress={() => setOpen(true)}>
          {country ? t('country.change') : t('country.choose')}
        </Button>
        <span style={{ fontSize: 12, color: theme.colors.inkMuted }}>
          {t('country.countTotal', { count: COUNTRIES.length })}
        </span>
      </div>
      {open && (
        <CountrySheet
          onClose={() => setOpen(false)}
          onPick={(code) => {
            onChange(code);
            setOpen(false);
          }}
        />
      )}
    </div>
  );
}

function CountrySheet({ onClose, onPick }: { onClose: () => void; onPick: (code: string) => void }) {
  const theme = useTheme();
  const { t } = useTranslation('onboarding');
  const reducedMotion = useReducedMotion();
  const [query, setQuery] = useState('');
  const results = searchCountries(query).slice(0, SHOWN_RESULTS);
  const { colors } = theme;

  return (
    <motion.div
      role="dialog"
      aria-label={t('country.search')}
      initial={reducedMotion ? false : { y: '100%' }}
      animate={{ y: 0 }}
      transition={{ duration: 0.25, ease: 'easeOut' }}
      style={{
        position: 'fixed',
        inset: 0,
        zIndex: 50,
        display: 'flex',
        flexDirection: 'column',
        backgroundColor: colors.background,
        padding: 20,
        gap: 12,
        fontFamily: theme.fonts.base,
      }}
    >
      <div
        style={{
          display: 'flex',
          gap: 12,
          alignItems: 'center',
          maxWidth: 700,
          width: '100%',
          margin: '0 auto',
        }}
      >
        <input
          autoFocus
          type="search"
          value={query}
          placeholder={t('country.search')}
          aria-label={t('country.search')}
          onChange={(event) => setQuery(event.target.value)}
          style={{
            flex: 1,
            padding: '10px 14px',
            borderRadius: 12,
            border: `1px solid ${colors.inkFaint}`,
            backgroundColor: colors.backgroundSunken,
            color: colors.ink,
            fontFamily: theme.fonts.base,
            fontSize: 15,
          }}
        />
        <Button
          onPress={onClose}
          style={{
            fontFamily: theme.fonts.base,
            fontSize: 14,
            fontWeight: 700,
            color: colors.ink,
          }}
        >
          {t('close')}
        </Button>
      </div>
      <div
        style={{
          flex: 1,
          overflowY: 'auto',
          maxWidth: 700,
          width: '100%',
          margin: '0 auto',
          display: 'flex',
          flexDirection: 'column',
          gap: 8,
          paddingBottom: 8,
        }}
      >
        {results.map((country) => (
          <OnboardingOption
            key={country.code}
            leading={country.flag}
            label={country.name}
            meta={country.code}
            selected={false}
            onPress={() => onPick(country.code)}
          />
        ))}
      </div>
    </motion.div>
  );
}
