import {
  AvatarBadge,
  BRAND_MARK_KEYS,
  BrandGlyph,
  BrandMark,
  BrandWordmark,
  CardLabel,
  EmptyState,
  EngravedArcLabel,
  EngravedBar,
  EngravedLabel,
  EngravedLine,
  EngravedProgressRing,
  EngravedSwitch,
  EngravedText,
  EngravedWell,
  getThemeLayoutMetrics,
  InfoRow,
  LevelBadge,
  NotificationBadge,
  SectionTitle,
  useTheme,
  WeeklyProgressDays,
  WeekRibbon,
} from '../foundation/design-system';
import { GalleryItem as Item, GallerySection as Section } from './gallery-item';
import { FilterSection } from './filter-gallery';
import { OverlaySection } from './overlay-gallery';
import { TourSection } from './tour-gallery';

function BrandSection() {
  const theme = useTheme();
  return (
    <Section title="brand marks">
      {BRAND_MARK_KEYS.map((key) => (
        <Item key={key} name={`brand-mark-${key}`}>
          <BrandMark size={64} variant={key} />
        </Item>
      ))}
      <Item name="brand-mark-unknown-key">
        <BrandMark size={38} variant="from-a-later-version" />
      </Item>
      <Item name="brand-glyph-split-recoloured">
        <BrandGlyph size={64} variant="split-crimson-indigo" glyphColor={theme.colors.ink} />
      </Item>
      <Item name="brand-glyph-split">
        <BrandGlyph size={64} variant="split-sage-amber" />
      </Item>
      <Item name="brand-wordmark">
        <BrandWordmark fontSize={34} color={theme.colors.ink} />
      </Item>
    </Section>
  );
}

function TextSection() {
  const theme = useTheme();
  const long = 'VOCABULARY NOTEBOOK!';
  return (
    <Section title="engraved text">
      <Item name="engraved-text-highlight">
        <EngravedText
          text="a<b & c"
          color={theme.colors.ink}
          highlightIndices={[0, 2]}
          highlightColor={theme.colors.danger}
        />
      </Item>
      <Item name="label-natural" width={200}>
        <EngravedLabel text="Words" fontSize={20} color={theme.colors.ink} />
      </Item>
      <Item name="label-shrunk">
        <EngravedLabel text={long} fontSize={12} color={theme.colors.ink} maxWidth={150} />
      </Item>
      <Item name="label-cut">
        <EngravedLabel text={long} fontSize={12} color={theme.colors.ink} maxWidth={100} />
      </Item>
      <Item name="label-in-narrow-row">
        <div style={{ display: 'flex', width: 150 }}>
          <EngravedLabel text="Flexible width label" fontSize={14} color={theme.colors.ink} />
        </div>
        <div style={{ display: 'flex', width: 100 }}>
          <EngravedLabel text="Flexible width label" fontSize={14} color={theme.colors.ink} />
        </div>
      </Item>
      <Item name="label-proportional">
        <EngravedLabel
          text="Straßenbahn"
          fontSize={18}
          fontFamily="Inter, sans-serif"
          color={theme.colors.ink}
        />
      </Item>
      <Item name="label-drop-cap" width={220}>
        <EngravedLabel
          text="istanbul"
          locale="tr"
          variant="dropCap"
          fontSize={20}
          color={theme.colors.ink}
          dropCapStyle={{ fontSize: 40, color: theme.colors.danger }}
        />
      </Item>
      <Item name="card-label-aligned" width={160}>
        <CardLabel text="start" width={140} />
        <CardLabel text="middle" width={140} align="middle" />
        <CardLabel text="end" width={140} align="end" />
      </Item>
      <Item name="hidden-twin" width={340} height={72}>
        {/* Placed apart, so hiding one moves nothing of the other. */}
        {['first', 'second'].map((twin, index) => (
          <div
            key={twin}
            data-twin={twin}
            style={{
              position: 'absolute',
              left: 8 + index * 165,
              top: 8,
              display: 'flex',
              gap: 4,
            }}
          >
            <BrandMark size={40} variant="ink" />
            <EngravedLabel
              text="TWIN"
              fontSize={20}
              color={theme.colors.ink}
              filterIdRef="engraved-text-100"
            />
            <EngravedProgressRing progress={70} size={40} />
          </div>
        ))}
      </Item>
      <Item name="info-row" width={180}>
        <InfoRow label="Native language" value="English" />
      </Item>
    </Section>
  );
}

function ShapeSection() {
  const theme = useTheme();
  return (
    <Section title="engraved shapes">
      {[-10, 25, 60, 150].map((progress) => (
        <Item key={progress} name={`progress-ring-${progress}`}>
          <EngravedProgressRing progress={progress} size={72} />
        </Item>
      ))}
      {[0, 0.01, 0.5, 2].map((ratio) => (
        <Item key={ratio} name={`bar-${ratio}`}>
          <EngravedBar ratio={ratio} width={200} color={theme.colors.positive} />
        </Item>
      ))}
      <Item name="line">
        <EngravedLine width={220} height={8} y={4} strokeWidth={1} strokeColor={theme.colors.ink} />
      </Item>
      <Item name="well">
        <EngravedWell size={56}>
          <CardLabel text="B2" fontSize={14} />
        </EngravedWell>
      </Item>
      <Item name="switch-off">
        <EngravedSwitch on={false} />
      </Item>
      <Item name="switch-on">
        <EngravedSwitch on trackColor={theme.colors.positive} />
      </Item>
      <Item name="arc-label-monospaced">
        <EngravedArcLabel
          text="streak & <days>"
          size={110}
          radius={42}
          fontSize={10}
          fontFamily={theme.fonts.base}
        />
      </Item>
      <Item name="arc-label-proportional">
        <EngravedArcLabel text="Level up" size={110} radius={42} fontSize={11} rotationDeg={20} />
      </Item>
      <Item name="level-badge">
        <LevelBadge level="B1" color={theme.colors.ink} />
      </Item>
    </Section>
  );
}

function BadgeSection() {
  return (
    <Section title="badges">
      <Item name="notification-badge-zero">
        <NotificationBadge count={0} />
      </Item>
      <Item name="notification-badge">
        <NotificationBadge count={7} />
      </Item>
      <Item name="avatar-cut">
        <AvatarBadge letter="M" />
      </Item>
      <Item name="avatar-raised-with-count">
        <AvatarBadge letter="K" relief="raised" notificationCount={3} onNotificationPress={() => {}} />
      </Item>
    </Section>
  );
}

const EXAMPLE_WINDOWS: [number, number][] = [
  [360, 640],
  [699, 800],
  [700, 500],
  [1400, 900],
];

function LayoutSection() {
  const theme = useTheme();
  return (
    <Section title="layout">
      <Item name="section-title" width={320}>
        <div style={{ width: 300 }}>
          <SectionTitle title="istanbul words" locale="tr" />
        </div>
      </Item>
      <Item name="empty-state" width={320}>
        <div style={{ height: 180, display: 'flex', width: 300 }}>
          <EmptyState message="No words saved yet." icon="inbox" />
        </div>
      </Item>
      <Item name="error-state" width={320}>
        <div style={{ height: 180, display: 'flex', width: 300 }}>
          <EmptyState
            message="The service did not answer."
            icon="triangle-exclamation"
            tone="error"
            actionLabel="RETRY"
            onPressAction={() => {}}
          />
        </div>
      </Item>
      <Item name="layout-metrics">
        <table
          style={{
            fontFamily: theme.fonts.base,
            fontSize: 11,
            color: theme.colors.ink,
            borderSpacing: '8px 2px',
          }}
        >
          <tbody>
            {EXAMPLE_WINDOWS.map(([w, h]) => {
              const m = getThemeLayoutMetrics(w, h);
              return (
                <tr key={`${w}x${h}`}>
                  <td>{`${w}x${h}`}</td>
                  <td>{m.isTablet ? 'tablet' : m.isShortScreen ? 'short' : 'phone'}</td>
                  <td>{`pad ${m.pageHorizontalPadding}`}</td>
                  <td>{`ctl ${m.controlHeightMd}`}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </Item>
    </Section>
  );
}

function WeekSection() {
  const theme = useTheme();
  const progress = { Mo: 0.5, Tu: 1.4, We: -0.2 };
  return (
    <Section title="week views">
      <Item name="week-ribbon">
        <div style={{ background: theme.colors.ink, padding: 8 }}>
          <WeekRibbon
            activeDays={['Fr']}
            dayProgress={progress}
            todayLabel="Th"
            paper={theme.colors.background}
          />
        </div>
      </Item>
      <Item name="week-ribbon-narrow">
        <div style={{ background: theme.colors.ink, padding: 8 }}>
          <WeekRibbon
            width={200}
            activeDays={['Sa']}
            todayLabel="Mo"
            paper={theme.colors.background}
            getLabel={(day) => `${day}nday`}
          />
        </div>
      </Item>
      <Item name="weekly-rings" width={400}>
        <WeeklyProgressDays activeDays={['Fr']} dayProgress={progress} todayLabel="Th" />
      </Item>
      <Item name="weekly-rings-no-today-progress" width={400}>
        <WeeklyProgressDays activeDays={['Sa']} todayLabel="Su" useTodayProgress={false} />
      </Item>
    </Section>
  );
}

/** Every shared component in its states, on the theme's ground. */
export function DesignGallery() {
  const theme = useTheme();
  return (
    <main
      data-scheme={theme.scheme}
      style={{
        background: theme.colors.background,
        color: theme.colors.ink,
        padding: 16,
        minHeight: '100vh',
        width: '100%',
      }}
    >
      <BrandSection />
      <TextSection />
      <ShapeSection />
      <BadgeSection />
      <LayoutSection />
      <WeekSection />
      <OverlaySection />
      <FilterSection />
      <TourSection />
    </main>
  );
}
