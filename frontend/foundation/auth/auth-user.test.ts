import { describe, expect, it } from 'vitest';
import { userFromAccessToken } from './auth-user';
import { makeJwt } from './fake-identity-server';

describe('userFromAccessToken', () => {
  it.each([
    {
      name: 'every claim present',
      claims: {
        sub: 'u1',
        email: 'ada@example.org',
        given_name: 'Ada',
        family_name: 'Lovelace',
        name: 'Ada King',
        preferred_username: 'ada',
        realm_access: { roles: ['learner', 'beta'] },
      },
      user: {
        id: 'u1',
        email: 'ada@example.org',
        name: 'Ada',
        username: 'ada',
        fullName: 'Ada King',
        roles: ['learner', 'beta'],
      },
    },
    {
      name: 'given and family name without a full name',
      claims: { sub: 'u2', given_name: 'Grace', family_name: 'Hopper' },
      user: { id: 'u2', name: 'Grace', fullName: 'Grace Hopper', roles: [] },
    },
    {
      name: 'only a family name',
      claims: { sub: 'u3', family_name: 'Hopper', preferred_username: 'gh' },
      user: {
        id: 'u3',
        name: 'gh',
        username: 'gh',
        fullName: 'Hopper',
        roles: [],
      },
    },
    {
      name: 'only a user name',
      claims: { sub: 'u4', preferred_username: 'lin', realm_access: {} },
      user: { id: 'u4', name: 'lin', username: 'lin', roles: [] },
    },
  ])('reads $name', ({ claims, user }) => {
    expect(userFromAccessToken(makeJwt(claims))).toEqual(user);
  });

  it.each(['', 'not-a-token', 'a.%%%.c'])('throws for the undecodable token "%s"', (token) => {
    expect(() => userFromAccessToken(token)).toThrow();
  });
});
