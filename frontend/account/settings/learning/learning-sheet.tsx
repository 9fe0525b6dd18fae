// How the learner studies: which practice types come up more often, how reviews are spaced
// (information only) and which voice reads the language aloud.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../../foundation/design-system';
import { useElementWidth } from '../../../foundation/design-system/use-element-width';
import {
  usePreferences,
  useUpdatePreferenceMutation,
} from '../../../foundation/resources/account/preferences';
import { toCssStyle } from '../../../foundation/theme/css-style';
import {
  DashedRule,
  GroupHeading,
  Hint,
  SheetScroll,
  SheetTitle,
  useAdoptedOnce,
  RadioDot,
} from '../settings-parts';
import { PracticeIntervalChart } from './practice-interval-chart';
import {
  adoptPracticeModules,
  PRACTICE_MODULES,
  togglePracticeModule,
  type PracticeModule,
} from './practice-modules';
import { PronunciationVoicePicker } from './pronunciation-voice-picker';

export function LearningSheet() {
  const { t } = useTranslation('profile');
  const { data: preferences } = usePreferences();
  const update = useUpdatePreferenceMutation();
  const [selection, setSelection] = useAdoptedOnce<readonly PracticeModule[], readonly string[] | null>(
    PRACTICE_MODULES,
    preferences && (preferences.practiceModules ?? null),
    adoptPracticeModules,
  );

  const press = (module: PracticeModule) => {
    const next = togglePracticeModule(selection, module);
    if (next === selection) return;
    setSelection(next);
    update.mutate({ practiceModules: [...next] });
  };

  return (
    <SheetScroll testId="learning-sheet" bottom={140}>
      <SheetTitle>{t('learningCard.sectionTitle')}</SheetTitle>
      <GroupHeading>{t('learningCard.practiceModules')}</GroupHeading>
      <Hint>{t('learningCard.practiceModulesHint')}</Hint>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(3, 1fr)', gap: 10, marginTop: 12 }}>
        {PRACTICE_MODULES.map((module) => (
          <ModuleTile
            key={module}
            label={t(`learningCard.modules.${module}`)}
            selected={selection.includes(module)}
            onPress={() => press(module)}
          />
        ))}
      </div>
      <DashedRule />
      <GroupHeading>{t('learningCard.learningAlgorithm')}</GroupHeading>
      <AlgorithmCard />
      <DashedRule />
      <PronunciationVoicePicker language={preferences?.targetLanguage || 'en'} />
    </SheetScroll>
  );
}

function ModuleTile({ label, selected, onPress }: { label: string; selected: boolean; onPress: () => void }) {
  return (
    <Button
      variant="tile"
      feedback
      chosen={selected}
      onPress={onPress}
      style={{ minHeight: 72, fontSize: typography.size.caption }}
    >
      <RadioDot filled={selected} dim={!selected} />
      <span style={{ fontWeight: selected ? 700 : 400, opacity: selected ? 1 : 0.5 }}>{label}</span>
    </Button>
  );
}

function AlgorithmCard() {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const [width, setWidth] = useState(0);
  const measured = useElementWidth<HTMLDivElement>(setWidth);
  return (
    <div style={{ ...toCssStyle(theme.cardSurface(4)), borderRadius: 14, padding: 14 }}>
      <div style={{ display: 'flex', alignItems: 'baseline', gap: 8, flexWrap: 'wrap' }}>
        <span style={{ fontSize: typography.size.body, fontWeight: 900 }}>
          {t('learningCard.algorithms.fsrs.label')}
        </span>
        <span style={{ fontSize: typography.size.caption, opacity: 0.55 }}>
          {t('learningCard.algorithms.fsrs.expansion')}
        </span>
      </div>
      <Hint>{t('learningCard.algorithms.fsrs.description')}</Hint>
      <div ref={measured}>{width > 0 && <PracticeIntervalChart width={width} />}</div>
    </div>
  );
}
