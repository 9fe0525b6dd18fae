// How resource hooks read a result of the service client: a failure body is thrown as it
// stands; otherwise the envelope (or its `data`) is the hook's result.

interface ClientResult<Body> {
  data?: Body;
  error?: unknown;
}

/** The whole answer body; throws the failure body (or its text) when there is one. */
export function bodyOf<Body>(result: ClientResult<Body>): Body {
  if (result.error !== undefined) throw result.error;
  return result.data as Body;
}

/** The envelope's `data`; throws the failure body (or its text) when there is one. */
export function dataOf<T>(result: ClientResult<{ data: T }>): T {
  return bodyOf(result)?.data as T;
}
