// The filter headers of the words deck: the toolbar of the wide layout (title, search well,
// one button per group, active chips) and the bar of the narrow one (search field and stamp).
import { useTranslation } from 'react-i18next';
import { Button, useTheme } from '../../foundation/design-system';
import type { FilterGroup } from '../../foundation/design-system/filter-chips';
import { Icon } from '../../foundation/design-system/icon';
import { FilterStamp, measureFilterAnchor, type Point } from '../../foundation/design-system/filter-panels';
import { hitArea } from '../../foundation/design-system/hit-area';
import { toCssStyle } from '../../foundation/theme/css-style';
import { upperCaseFor } from '../word-list/word-bank-row';

interface SearchProps {
  searchValue: string;
  onSearchChange: (text: string) => void;
}

interface CountProps {
  resultCount: number;
  totalWords: number | undefined;
}

function useWellStyle(radius: number) {
  const theme = useTheme();
  return {
    display: 'flex',
    alignItems: 'center',
    gap: 10,
    borderRadius: radius,
    backgroundColor: theme.colors.backgroundSunken,
    boxShadow: `inset 0 2px 3px ${theme.colors.shadow}55, inset 0 -1px 0 ${theme.colors.backgroundRaised}`,
    padding: '0 14px',
  } as const;
}

function SearchInput({
  searchValue,
  onSearchChange,
  fontSize,
  padding,
}: SearchProps & { fontSize: number; padding: string }) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  return (
    <input
      type="search"
      enterKeyHint="search"
      autoCorrect="off"
      autoCapitalize="none"
      spellCheck={false}
      value={searchValue}
      placeholder={t('screen.searchPlaceholder')}
      aria-label={t('screen.searchPlaceholder')}
      onChange={(event) => onSearchChange(event.target.value)}
      className="placeholder:text-(--placeholder)"
      style={{
        flex: 1,
        minWidth: 0,
        border: 'none',
        outline: 'none',
        background: 'none',
        padding,
        color: theme.colors.ink,
        fontFamily: theme.fonts.base,
        fontSize,
        ['--placeholder' as string]: theme.colors.inkFaint,
      }}
    />
  );
}

export interface WordBankToolbarProps extends SearchProps, CountProps {
  groups: readonly FilterGroup[];
  onOpenGroup: (groupId: string, anchor: Point) => void;
}

export function WordBankToolbar({
  searchValue,
  onSearchChange,
  resultCount,
  totalWords,
  groups,
  onOpenGroup,
}: WordBankToolbarProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('vocabulary');
  const upper = (text: string) => upperCaseFor(text, i18n.language);
  const activeTokens = groups.flatMap((group) => group.tokens.filter((token) => token.isActive));
  const well = useWellStyle(14);
  return (
    <div style={{ paddingTop: 44, paddingBottom: 12 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12, marginBottom: 14 }}>
        <span
          data-testid="word-count"
          style={{
            fontFamily: theme.fonts.base,
            fontSize: 12,
            fontWeight: 900,
            letterSpacing: 2.6,
            color: theme.colors.inkMuted,
            whiteSpace: 'nowrap',
            ...toCssStyle(theme.emboss()),
          }}
        >
          {`${upper(t('filter.tabletTitle'))} \u00b7 ${resultCount}${totalWords === undefined ? '' : ` / ${totalWords}`}`}
        </span>
        <span aria-hidden style={{ flex: 1, height: 1, backgroundColor: theme.colors.ink, opacity: 0.15 }} />
      </div>
      <div style={well}>
        <Icon name="magnifying-glass" size={13} color={theme.colors.inkMuted} />
        <SearchInput
          searchValue={searchValue}
          onSearchChange={onSearchChange}
          fontSize={14}
          padding="12px 0"
        />
      </div>
      <div style={{ display: 'flex', gap: 10, marginTop: 12, flexWrap: 'wrap' }}>
        {groups.map((group) => (
          <Button
            key={group.id}
            aria-haspopup="dialog"
            onPress={(event) => {
              const button = event.currentTarget;
              measureFilterAnchor(button, (anchor) => onOpenGroup(group.id, anchor));
            }}
            style={{
              ...toCssStyle(theme.cardSurface(3)),
              borderRadius: 12,
              display: 'inline-flex',
              alignItems: 'center',
              gap: 8,
              padding: '8px 12px',
              fontFamily: theme.fonts.base,
              fontSize: 11,
              fontWeight: 800,
              letterSpacing: 1.2,
              color: theme.colors.ink,
            }}
          >
            {upper(group.label || group.id)}
            <Icon name="chevron-down" size={9} color={theme.colors.inkMuted} />
          </Button>
        ))}
      </div>
      {activeTokens.length > 0 && (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: 8, marginTop: 12 }}>
          {activeTokens.map((token) => (
            <Button
              ownFeedback
              key={token.id}
              onPointerDown={token.onPressIn}
              onPress={token.onPress}
              style={{
                display: 'inline-flex',
                alignItems: 'center',
                gap: 6,
                padding: '5px 10px',
                borderRadius: 999,
                backgroundColor: theme.colors.backgroundSunken,
                border: `0.5px solid ${theme.colors.border}`,
                fontFamily: theme.fonts.base,
                fontSize: 11,
                fontWeight: 700,
                color: theme.colors.ink,
              }}
            >
              {token.label}
              <Icon name="xmark" size={10} color={theme.colors.inkMuted} />
            </Button>
          ))}
        </div>
      )}
    </div>
  );
}

export interface WordBankFilterBarProps extends SearchProps, CountProps {
  groups: readonly FilterGroup[];
  onReset: () => void;
  onOpenSheet: () => void;
}

export function WordBankFilterBar({
  groups,
  onReset,
  onOpenSheet,
  searchValue,
  onSearchChange,
  resultCount,
  totalWords,
}: WordBankFilterBarProps) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  const well = useWellStyle(12);
  const clearReach = hitArea(8);
  return (
    <div>
      <div className="mx-4 mb-3" style={{ ...well, height: 38 }}>
        <Icon name="magnifying-glass" size={12} color={theme.colors.inkMuted} />
        <SearchInput searchValue={searchValue} onSearchChange={onSearchChange} fontSize={15} padding="0" />
        {searchValue !== '' && (
          <Button
            aria-label={t('close', { ns: 'common' })}
            onPress={() => onSearchChange('')}
            className={clearReach.className}
            style={clearReach.style}
          >
            <Icon name="xmark" size={12} color={theme.colors.inkMuted} />
          </Button>
        )}
      </div>
      <FilterStamp
        showRule
        groups={groups}
        onPress={onOpenSheet}
        onReset={onReset}
        emptyLabel={t('filter.stampAll')}
        resetLabel={t('filter.reset')}
        filtersLabel={t('filter.sheetTitle')}
        resultLabel={totalWords === undefined ? undefined : `${resultCount} / ${totalWords}`}
      />
    </div>
  );
}
