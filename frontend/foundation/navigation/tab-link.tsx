import { useQueryClient } from '@tanstack/react-query';
import type { CSSProperties, HTMLAttributes, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { prepareTab } from './tab-preparation';
import type { Tab } from './tabs';
import { Button } from '../design-system/button';

interface TabLinkProps extends Omit<HTMLAttributes<HTMLButtonElement>, 'style' | 'onClick'> {
  tab: Tab;
  selected: boolean;
  style: CSSProperties;
  children: ReactNode;
}

/** A tab of the tab bar or the rail: named by the tab's title, it opens the tab's address. */
export function TabLink({ tab, selected, style, children, ...rest }: TabLinkProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  return (
    <Button
      role="tab"
      aria-selected={selected}
      aria-label={t(tab.titleKey)}
      onPress={() => {
        prepareTab(tab, queryClient);
        void navigate(tab.path);
      }}
      {...rest}
      style={style}
    >
      {children}
    </Button>
  );
}

/** The tab icon's size and colour: larger and readable on the selection colour when selected. */
export function tabIconLook(
  selected: boolean,
  colors: { danger: string; inkMuted: string },
  inkOn: (ground: string) => string,
) {
  return selected ? { size: 30, color: inkOn(colors.danger) } : { size: 25, color: colors.inkMuted };
}
