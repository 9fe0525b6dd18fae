// Where the saved words stand: one row per memory band with its count, sample lemmas and
// share of the schedule; a row opens the word bank filtered to that band.
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../foundation/design-system';
import type { ExerciseStats, PracticeWords } from '../../foundation/resources/practice/practice-records';
import { BoardCard, useBoardAccent } from './board-card';
import { upperCase } from '../text-case';
import { BAND_ACCENTS, PRACTICE_BANDS, bandSampleLine, type PracticeBand } from './board-figures';

export interface BankStandingCardProps {
  stats: ExerciseStats | undefined;
  samples: Readonly<Partial<Record<PracticeBand, PracticeWords>>>;
  onOpenBankGroup: (band: PracticeBand, label: string) => void;
  onOpenBank: () => void;
}

function BandRow({
  band,
  label,
  count,
  share,
  samples,
  onPress,
}: {
  band: PracticeBand;
  label: string;
  count: number;
  share: number | null;
  samples: PracticeWords | undefined;
  onPress: () => void;
}) {
  const { t } = useTranslation('practices');
  const theme = useTheme();
  const accent = useBoardAccent(BAND_ACCENTS[band]);
  // The samples are read separately; until they come the row shows no line rather than "+9".
  const line = samples
    ? bandSampleLine(
        samples.words.map((word) => word.lemma),
        count,
      )
    : '';
  return (
    <Button
      aria-label={t('board.bank.openBand', { band: label })}
      onPress={onPress}
      data-band={band}
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 4,
        width: '100%',
        color: 'inherit',
        font: 'inherit',
        textAlign: 'left',
      }}
    >
      <div style={{ display: 'flex', alignItems: 'center', gap: 8, width: '100%' }}>
        <span style={{ width: 9, height: 9, borderRadius: 3, backgroundColor: accent.fill, flexShrink: 0 }} />
        <span style={{ flex: 1, fontSize: typography.size.caption, fontWeight: 900 }}>{label}</span>
        <span style={{ fontSize: 17, fontWeight: 900 }} data-testid={`band-count-${band}`}>
          {count}
        </span>
      </div>
      {line && (
        <span
          style={{
            paddingLeft: 17,
            fontSize: 10.5,
            opacity: 0.62,
            whiteSpace: 'pre',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            maxWidth: '100%',
          }}
        >
          {line}
        </span>
      )}
      {share === null ? (
        <span style={{ paddingLeft: 17, fontSize: 10.5, opacity: 0.62 }}>{t('board.bank.caughtNote')}</span>
      ) : (
        <span
          style={{
            marginLeft: 17,
            width: 'calc(100% - 17px)',
            height: 4,
            borderRadius: 999,
            backgroundColor: `${theme.plate.ink}1F`,
            overflow: 'hidden',
          }}
        >
          <span
            style={{
              display: 'block',
              height: '100%',
              width: `${share * 100}%`,
              backgroundColor: accent.fill,
            }}
          />
        </span>
      )}
    </Button>
  );
}

export function BankStandingCard({ stats, samples, onOpenBankGroup, onOpenBank }: BankStandingCardProps) {
  const { t, i18n } = useTranslation('practices');
  const locale = i18n.language;
  const bands = stats?.memoryBands ?? { learning: 0, settling: 0, settled: 0 };
  const rescued = stats?.rescuedCount ?? 0;
  const bandTotal = bands.learning + bands.settling + bands.settled;
  const empty = bandTotal === 0 && rescued === 0;
  const countOf = (band: PracticeBand) => (band === 'rescued' ? rescued : bands[band]);

  return (
    <BoardCard
      accentIndex={5}
      paper
      title={upperCase(t('board.bank.title'), locale)}
      trailing={
        <Button
          onPress={onOpenBank}
          style={{
            color: 'inherit',
            font: 'inherit',
            fontSize: typography.size.micro,
            fontWeight: 900,
            letterSpacing: 1,
            opacity: 0.62,
          }}
        >
          {upperCase(t('board.bank.seeAll'), locale)}
        </Button>
      }
      testId="bank-standing"
    >
      {empty ? (
        <p style={{ margin: '10px 0 0', fontSize: 13, opacity: 0.72 }}>{t('board.bank.empty')}</p>
      ) : (
        <>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 11, marginTop: 12 }}>
            {PRACTICE_BANDS.map((band) => {
              const label = t(`board.bank.band.${band}`);
              const count = countOf(band);
              return (
                <BandRow
                  key={band}
                  band={band}
                  label={label}
                  count={count}
                  share={band === 'rescued' ? null : bandTotal > 0 ? count / bandTotal : 0}
                  samples={samples[band]}
                  onPress={() => onOpenBankGroup(band, label)}
                />
              );
            })}
          </div>
          <div
            style={{
              display: 'flex',
              justifyContent: 'center',
              flexWrap: 'wrap',
              gap: 14,
              marginTop: 14,
              fontSize: typography.size.micro,
              fontWeight: 700,
              opacity: 0.72,
            }}
          >
            <span>{t('board.bank.accuracy', { percent: Math.round(stats?.overallAccuracy ?? 0) })}</span>
            <span>{t('board.bank.streak', { count: stats?.currentStreak ?? 0 })}</span>
          </div>
        </>
      )}
    </BoardCard>
  );
}
