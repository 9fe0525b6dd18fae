import type { AuthUser } from '../auth/auth-user';

/** The learner's name, else the part of the e-mail address before "@", else "". */
export function resolveDisplayName(user: Pick<AuthUser, 'name' | 'email'> | null | undefined): string {
  if (user?.name) return user.name;
  const email = user?.email ?? '';
  const at = email.indexOf('@');
  return at >= 0 ? email.slice(0, at) : email;
}

/** The first character of the display name, upper-cased for the language; "?" without a name. */
export function resolveInitial(
  user: Pick<AuthUser, 'name' | 'email'> | null | undefined,
  locale: string,
): string {
  const [first] = resolveDisplayName(user).trim();
  return first ? first.toLocaleUpperCase(locale) : '?';
}
