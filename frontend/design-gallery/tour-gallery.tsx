import type { CSSProperties } from 'react';
import { CardLabel, useTheme } from '../foundation/design-system';
import { HelpGuideTour, useHelpGuide } from '../foundation/help-guide/help-guide';
import { PROFILE_TOUR_CODE, PROFILE_TOUR_STEPS } from '../foundation/design-system/help-guide-tours';
import { GalleryItem as Item, GallerySection as Section } from './gallery-item';

// The profile tour over three stand-in targets; the preferences come from the service (the
// browser tests answer for it).
export function TourSection() {
  const theme = useTheme();
  const guide = useHelpGuide(PROFILE_TOUR_CODE);
  const box: CSSProperties = {
    width: 150,
    height: 48,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    border: `1px solid ${theme.colors.inkFaint}`,
  };
  return (
    <Section title="tour">
      <Item name="tour-targets" width={560}>
        <div style={{ display: 'flex', gap: 24 }}>
          {['profile', 'account', 'learning'].map((key) => (
            <div key={key} ref={guide.register(key)} style={box}>
              <CardLabel text={key.toUpperCase()} fontSize={12} />
            </div>
          ))}
        </div>
      </Item>
      <HelpGuideTour guide={guide} tour="profile" steps={PROFILE_TOUR_STEPS} />
    </Section>
  );
}
