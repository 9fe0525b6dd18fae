// The signed-in learner as the access token's claims describe them. The token is decoded, not
// verified: the service verifies it on every request.
import { jwtDecode } from 'jwt-decode';

export interface AuthUser {
  id: string;
  email?: string;
  name?: string;
  username?: string;
  fullName?: string;
  roles: string[];
}

interface AccessTokenClaims {
  sub?: unknown;
  email?: unknown;
  name?: unknown;
  given_name?: unknown;
  family_name?: unknown;
  preferred_username?: unknown;
  realm_access?: { roles?: unknown };
}

const text = (value: unknown): string | undefined =>
  typeof value === 'string' && value !== '' ? value : undefined;

/** Reads the learner from an access token; throws when the token's claims cannot be decoded. */
export function userFromAccessToken(accessToken: string): AuthUser {
  const claims = jwtDecode<AccessTokenClaims>(accessToken);
  if (typeof claims !== 'object' || claims === null) throw new Error('access token without claims');
  const name = text(claims.name);
  const givenName = text(claims.given_name);
  const familyName = text(claims.family_name);
  const username = text(claims.preferred_username);
  const roles = claims.realm_access?.roles;

  const user: AuthUser = {
    id: String(claims.sub ?? ''),
    roles: Array.isArray(roles) ? roles.filter((role): role is string => typeof role === 'string') : [],
  };
  const email = text(claims.email);
  const shortName = givenName ?? name ?? username;
  const fullName = name ?? ([givenName, familyName].filter(Boolean).join(' ') || undefined);
  if (email) user.email = email;
  if (shortName) user.name = shortName;
  if (username) user.username = username;
  if (fullName) user.fullName = fullName;
  return user;
}
