import { beforeAll, describe, expect, it } from 'vitest';
import { i18n, init } from '../foundation/i18n/runtime';
import { saveLabel } from './lookup-texts';

beforeAll(async () => {
  await init();
});

describe('the save label', () => {
  it.each([
    ['en', 'en', 'SAVE TO ENGLISH'],
    ['fr', 'de', 'ENREGISTRER DANS ALLEMAND'],
    ['tr', 'en', 'İNGİLİZCE PROFİLİNE KAYDET'],
  ])('in %s names the %s destination in capitals like the rest of it', async (locale, target, label) => {
    await i18n.changeLanguage(locale);
    const t = i18n.getFixedT(locale, 'share');
    expect(saveLabel(t, 'idle', true, target, locale)).toBe(label);
  });

  it('says KORVEL when there is no other profile to choose', async () => {
    await i18n.changeLanguage('en');
    expect(saveLabel(i18n.getFixedT('en', 'share'), 'idle', false, 'de', 'en')).toBe('SAVE TO KORVEL');
  });
});
