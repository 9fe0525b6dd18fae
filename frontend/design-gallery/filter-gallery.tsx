import { useRef, useState } from 'react';
import {
  Button,
  ChipSelector,
  ContextTagInput,
  FilterBar,
  type FilterGroup,
  FilterPopover,
  FilterRail,
  FilterSheet,
  FilterStamp,
  measureFilterAnchor,
} from '../foundation/design-system';
import { GalleryItem as Item, GallerySection as Section } from './gallery-item';

const GROUPS: Record<string, string[]> = { Memory: ['NEW', 'WEAK', 'STRONG'], Level: ['A1', 'B2'] };

/** Filter groups whose tokens toggle in the gallery's own state. */
function useGalleryGroups(initial: string[]) {
  const [active, setActive] = useState<string[]>(initial);
  const groups: FilterGroup[] = Object.entries(GROUPS).map(([label, ids]) => ({
    id: label,
    label,
    tokens: ids.map((id, index) => ({
      id,
      label: id,
      count: index + 3,
      isActive: active.includes(id),
      onPress: () => setActive((now) => (now.includes(id) ? now.filter((a) => a !== id) : [...now, id])),
    })),
  }));
  return { groups, reset: () => setActive([]) };
}

export function FilterSection() {
  const rail = useGalleryGroups(['WEAK']);
  const idle = useGalleryGroups([]);
  const stamp = useGalleryGroups(['NEW', 'B2']);
  const panel = useGalleryGroups(['A1']);
  const [railSearch, setRailSearch] = useState(true);
  const [search, setSearch] = useState('');
  const [bar, setBar] = useState('All');
  const [chosen, setChosen] = useState<string[]>(['verbs']);
  const [tags, setTags] = useState(['finance']);
  const [sheet, setSheet] = useState(false);
  const [anchor, setAnchor] = useState<{ x: number; y: number } | null>(null);
  const popoverButton = useRef<HTMLButtonElement>(null);
  return (
    <Section title="filters">
      <Item name="filter-rail" width={560}>
        <div style={{ width: 540 }}>
          <FilterRail groups={rail.groups} onReset={rail.reset} resultLabel="12 WORDS" />
        </div>
      </Item>
      <Item name="filter-rail-idle" width={560}>
        <div style={{ width: 540 }}>
          <FilterRail groups={idle.groups} onReset={idle.reset} />
        </div>
      </Item>
      <Item name="filter-rail-search" width={560}>
        <div style={{ width: 540 }}>
          <FilterRail
            groups={idle.groups}
            onReset={idle.reset}
            isSearchOpen={railSearch}
            setIsSearchOpen={setRailSearch}
            searchValue={search}
            onSearchChange={setSearch}
          />
        </div>
      </Item>
      <Item name="filter-stamp" width={560}>
        <div style={{ width: 540 }}>
          <FilterStamp
            groups={stamp.groups}
            onPress={() => setSheet(true)}
            onReset={stamp.reset}
            emptyLabel="ALL WORDS"
            resultLabel="3 WORDS"
            showRule
          />
        </div>
      </Item>
      <Item name="filter-stamp-empty" width={560}>
        <div style={{ width: 540 }}>
          <FilterStamp
            groups={idle.groups}
            onPress={() => setSheet(true)}
            onReset={idle.reset}
            emptyLabel="ALL WORDS"
          />
        </div>
      </Item>
      <Item name="filter-bar" width={560}>
        <div style={{ width: 540 }}>
          <FilterBar
            filterItems={['All', 'Words', 'Phrases']}
            activeFilter={bar}
            onFilterChange={setBar}
            setIsSearchOpen={() => {}}
          />
        </div>
      </Item>
      <Item name="chip-selector" width={560}>
        <div style={{ width: 540 }}>
          <ChipSelector
            items={['nouns', 'verbs', 'idioms']}
            activeItems={chosen}
            onToggle={(item) =>
              setChosen((now) => (now.includes(item) ? now.filter((i) => i !== item) : [...now, item]))
            }
          />
        </div>
      </Item>
      <Item name="context-tag-input" width={360}>
        <ContextTagInput
          tags={tags}
          onAddTag={(tag) => setTags((now) => [...now, tag])}
          onRemoveTag={(tag) => setTags((now) => now.filter((t) => t !== tag))}
        />
      </Item>
      <Item name="filter-overlay-controls">
        <div style={{ display: 'flex', gap: 8 }}>
          <Button onPress={() => setSheet(true)}>Open filter sheet</Button>
          <Button ref={popoverButton} onPress={() => measureFilterAnchor(popoverButton.current, setAnchor)}>
            Open filter popover
          </Button>
        </div>
      </Item>
      <FilterSheet
        visible={sheet}
        onClose={() => setSheet(false)}
        groups={panel.groups}
        onReset={panel.reset}
        title="FILTERS"
        resetLabel="RESET"
        doneLabel="DONE"
      />
      <div style={{ position: 'fixed', inset: 0, zIndex: 900, pointerEvents: anchor ? 'auto' : 'none' }}>
        <FilterPopover
          visible={anchor !== null}
          onClose={() => setAnchor(null)}
          anchor={anchor}
          groups={panel.groups}
          onReset={panel.reset}
          resetLabel="RESET"
          doneLabel="DONE"
        />
      </div>
    </Section>
  );
}
