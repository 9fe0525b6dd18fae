import { useState } from 'react';
import {
  ActionMenu,
  AppBottomSheet,
  Button,
  CardLabel,
  NotificationDrawer,
  useTheme,
} from '../foundation/design-system';
import { GalleryItem as Item, GallerySection as Section } from './gallery-item';

// Overlays open from buttons, so tests drive them as a learner would.
export function OverlaySection() {
  const theme = useTheme();
  const [sheet, setSheet] = useState(false);
  const [drawer, setDrawer] = useState(false);
  const [menu, setMenu] = useState(false);
  const [chosen, setChosen] = useState('nothing');
  const button = {
    fontFamily: theme.fonts.base,
    color: theme.colors.ink,
    background: theme.colors.backgroundRaised,
    border: `1px solid ${theme.colors.inkFaint}`,
    padding: '6px 10px',
  };
  return (
    <Section title="overlays">
      <Item name="overlay-controls">
        <div style={{ display: 'flex', gap: 8 }}>
          <Button style={button} onPress={() => setSheet(true)}>
            Open sheet
          </Button>
          <Button style={button} onPress={() => setDrawer(true)}>
            Open drawer
          </Button>
          <Button style={button} onPress={() => setMenu(true)}>
            Open menu
          </Button>
        </div>
        <output
          style={{ fontFamily: theme.fonts.base, color: theme.colors.ink }}
        >{`chosen: ${chosen}`}</output>
      </Item>
      <AppBottomSheet
        visible={sheet}
        onClose={() => setSheet(false)}
        snapPoints={['55%', '85%']}
        label="Word details"
      >
        <div style={{ padding: 24, display: 'flex', flexDirection: 'column', gap: 12 }}>
          <CardLabel text="WORD DETAILS" fontSize={14} />
          <input aria-label="Note" placeholder="A note" style={{ fontFamily: theme.fonts.base }} />
          <Button style={button} onPress={() => setSheet(false)}>
            Done
          </Button>
        </div>
      </AppBottomSheet>
      <div
        style={{
          position: 'fixed',
          inset: 0,
          zIndex: 900,
          pointerEvents: drawer ? 'auto' : 'none',
          overflow: 'hidden',
        }}
      >
        <NotificationDrawer visible={drawer} onClose={() => setDrawer(false)}>
          <div style={{ padding: 16 }}>
            <CardLabel text="NOTIFICATIONS" fontSize={14} />
          </div>
        </NotificationDrawer>
      </div>
      <ActionMenu
        visible={menu}
        title="What should happen to this word?"
        items={[
          { text: 'Edit', onPress: () => setChosen('edit') },
          { text: 'Delete', onPress: () => setChosen('delete'), style: 'destructive' },
        ]}
        cancelLabel="Cancel"
        onClose={() => setMenu(false)}
      />
    </Section>
  );
}
