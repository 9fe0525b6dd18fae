// The voice that reads words of one language aloud, chosen on this device.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isLinuxShell } from '../../../bridge/desktop-shell';
import { Button, typography, useTheme } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import {
  listVoicesAsync,
  speakAsync,
  type SpeechLanguage,
  type VoiceRecord,
} from '../../../foundation/design-system/speech';
import { useVoiceStore } from '../../../foundation/design-system/voice-store';
import { toCssStyle } from '../../../foundation/theme/css-style';
import { GroupHeading } from '../settings-parts';

/** The word spoken as a preview of a voice, in each language. */
const PRONUNCIATION_WORD: Readonly<Record<SpeechLanguage, string>> = {
  en: 'pronunciation',
  tr: 'telaffuz',
  de: 'Aussprache',
  es: 'pronunciación',
  fr: 'prononciation',
  it: 'pronuncia',
  ja: '発音',
  pt: 'pronúncia',
  ru: 'произношение',
  zh: '发音',
};

const isSpeechLanguage = (code: string): code is SpeechLanguage => code in PRONUNCIATION_WORD;

export function PronunciationVoicePicker({ language }: { language: string }) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const speechLanguage: SpeechLanguage = isSpeechLanguage(language) ? language : 'en';
  const [voices, setVoices] = useState<{ language: string; list: VoiceRecord[] } | null>(null);
  const [open, setOpen] = useState(false);
  const chosenId = useVoiceStore((state) => state.voiceIdByLanguage[speechLanguage]);
  const setVoice = useVoiceStore((state) => state.setVoice);

  useEffect(() => {
    let current = true;
    void listVoicesAsync(speechLanguage).then((list) => {
      if (current) setVoices({ language: speechLanguage, list });
    });
    return () => {
      current = false;
    };
  }, [speechLanguage]);

  const list = voices?.language === speechLanguage ? voices.list : null;
  const chosen = list?.find((voice) => voice.id === chosenId);
  const label =
    list === null
      ? t('learningCard.voiceLoading')
      : chosen
        ? `${chosen.name} · ${chosen.language}`
        : t('learningCard.voiceAutomatic');
  const empty = list !== null && list.length === 0;

  const choose = (voiceId: string | null) => {
    void setVoice(speechLanguage, voiceId);
    setOpen(false);
    void speakAsync(PRONUNCIATION_WORD[speechLanguage], { language: speechLanguage, voiceId });
  };

  return (
    <div>
      <GroupHeading>{t('learningCard.pronunciationVoice')}</GroupHeading>
      <Button
        aria-expanded={open}
        aria-label={`${t('learningCard.pronunciationVoice')}: ${label}`}
        disabled={list === null || empty}
        onPress={() => setOpen((shown) => !shown)}
        style={{
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'space-between',
          gap: 8,
          width: '100%',
          padding: '10px 14px',
          borderRadius: 999,
          border: `0.5px solid ${theme.colors.borderFaint}`,
          backgroundColor: theme.colors.backgroundSunken,
          color: theme.colors.ink,
          fontFamily: theme.fonts.base,
          fontSize: typography.size.label,
          cursor: list === null || empty ? 'default' : 'pointer',
          opacity: list === null || empty ? 0.5 : 1,
        }}
      >
        <span>{label}</span>
        <Icon name={open ? 'chevron-up' : 'chevron-down'} size={12} color={theme.colors.inkMuted} />
      </Button>
      {empty && (
        <div style={{ textAlign: 'right', fontSize: typography.size.caption, opacity: 0.55, marginTop: 8 }}>
          {isLinuxShell() ? t('learningCard.voiceUnavailableLinux') : t('learningCard.voiceUnavailable')}
        </div>
      )}
      {open && list && list.length > 0 && (
        <div
          role="listbox"
          aria-label={t('learningCard.pronunciationVoice')}
          style={{ marginTop: 8, display: 'grid', gap: 6 }}
        >
          <VoiceOption
            name={t('learningCard.voiceAutomatic')}
            caption={t('learningCard.voiceAutomaticCaption')}
            chosen={!chosen}
            onChoose={() => choose(null)}
          />
          {list.map((voice) => (
            <VoiceOption
              key={voice.id}
              name={voice.name}
              caption={
                voice.quality === 'enhanced'
                  ? `${voice.language} · ${t('learningCard.voiceEnhanced')}`
                  : voice.language
              }
              chosen={chosen?.id === voice.id}
              onChoose={() => choose(voice.id)}
            />
          ))}
        </div>
      )}
    </div>
  );
}

function VoiceOption({
  name,
  caption,
  chosen,
  onChoose,
}: {
  name: string;
  caption: string;
  chosen: boolean;
  onChoose: () => void;
}) {
  const theme = useTheme();
  return (
    <Button
      role="option"
      aria-selected={chosen}
      onPress={onChoose}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        padding: '8px 12px',
        borderRadius: 10,
        textAlign: 'left',
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
        ...toCssStyle(
          chosen
            ? theme.cardSurface(3)
            : { backgroundColor: 'transparent', borderWidth: 0, borderColor: 'transparent' },
        ),
      }}
    >
      <Icon name="volume-high" size={13} color={theme.colors.ink} style={{ opacity: chosen ? 0.9 : 0.35 }} />
      <span style={{ display: 'flex', flexDirection: 'column' }}>
        <span style={{ fontSize: typography.size.label, fontWeight: chosen ? 700 : 400 }}>{name}</span>
        <span style={{ fontSize: typography.size.micro, opacity: 0.5 }}>{caption}</span>
      </span>
    </Button>
  );
}
