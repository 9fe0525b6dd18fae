// A signed-in learner for the account screens' tests: the fake identity server, and a service
// that answers from a table of routes and records every request.
import { useAuthStore } from '../foundation/auth/auth-store';
import {
  accessTokenFor,
  freshSignInWorld,
  type FakeIdentityServer,
} from '../foundation/auth/fake-identity-server';

export type Answer = { status: number; body?: unknown };
export type ServiceRoutes = Record<string, (request: Request) => Answer | Promise<Answer>>;

export const ok = (data: unknown): Answer => ({ status: 200, body: { data } });

export interface SignedInWorld {
  idp: FakeIdentityServer;
  /** Every service request: "METHOD /path" as the service saw it (path still encoded), and its body. */
  requests: { line: string; body: unknown }[];
  /** Routes may be added or replaced at any time. */
  routes: ServiceRoutes;
}

export async function signedInWorld(routes: ServiceRoutes): Promise<SignedInWorld> {
  const idp = await freshSignInWorld();
  const world: SignedInWorld = { idp, requests: [], routes };
  idp.service = async (request) => {
    const path = new URL(request.url).pathname;
    const line = `${request.method} ${path}`;
    const text = await request.clone().text();
    world.requests.push({ line, body: text ? JSON.parse(text) : undefined });
    const route = world.routes[line];
    const answer = route
      ? await route(request)
      : { status: 404, body: { errorCode: 'common.not_found', code: 404 } };
    return new Response(answer.body === undefined ? null : JSON.stringify(answer.body), {
      status: answer.status,
      headers: { 'Content-Type': 'application/json' },
    });
  };
  await useAuthStore.getState().setSession({
    accessToken: accessTokenFor({ sub: 'u1', email: 'ada@example.test', name: 'Ada Lovelace' }),
    refreshToken: 'refresh-0',
  });
  return world;
}

/** The requests of one "METHOD /path" line. */
export const requestsOf = (world: SignedInWorld, line: string) =>
  world.requests.filter((request) => request.line === line);
