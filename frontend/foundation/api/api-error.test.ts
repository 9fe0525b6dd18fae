import { describe, expect, it } from 'vitest';
import { isNetworkError, resolveErrorMessage, toApiError, type ApiError } from './api-error';

describe('isNetworkError', () => {
  it.each([
    { failure: new TypeError('Failed to fetch'), network: true },
    { failure: new TypeError('NetworkError when attempting to fetch resource.'), network: true },
    { failure: new TypeError('Load failed'), network: true },
    { failure: new Error('fetch failed'), network: true },
    { failure: new Error('Unexpected token < in JSON'), network: false },
    { failure: { message: 'network down' }, network: false },
    { failure: 'network', network: false },
    { failure: { errorCode: 'common.unauthorized', code: 401 }, network: false },
    { failure: null, network: false },
  ])('$failure', ({ failure, network }) => {
    expect(isNetworkError(failure)).toBe(network);
  });
});

describe('toApiError', () => {
  it.each([
    {
      name: 'network failure',
      failure: new TypeError('Failed to fetch'),
      expected: { isNetworkError: true },
    },
    {
      name: 'top-level body',
      failure: {
        errorCode: 'exercises.session.not_in_progress',
        params: { id: 's1' },
        message: 'No.',
        code: 409,
      },
      expected: {
        isNetworkError: false,
        errorCode: 'exercises.session.not_in_progress',
        params: { id: 's1' },
        message: 'No.',
        httpStatus: 409,
      },
    },
    {
      name: 'body inside error',
      failure: { error: { errorCode: 'challenge.link.expired', code: 410 } },
      expected: { isNetworkError: false, errorCode: 'challenge.link.expired', httpStatus: 410 },
    },
    {
      name: 'members of the wrong types are left out',
      failure: { errorCode: 3, params: null, message: { text: 'x' }, code: '500' },
      expected: { isNetworkError: false },
    },
    { name: 'raw text', failure: 'Bad gateway', expected: { isNetworkError: false } },
    { name: 'nothing', failure: undefined, expected: { isNetworkError: false } },
  ])('$name', ({ failure, expected }) => {
    expect(toApiError(failure)).toEqual(expected);
  });
});

describe('resolveErrorMessage', () => {
  const networkText = "You're offline. Check your connection and try again.";
  const unexpectedText = 'Something went wrong. Please try again.';
  const texts: Record<string, string> = {
    network: networkText,
    unexpected: unexpectedText,
    'dialogue.dialogue.not_enough_words': 'Only {{found}} words.',
  };
  const translate = (key: string, options?: Record<string, unknown>) => {
    const text = texts[key];
    if (text === undefined) return String(options?.defaultValue ?? key);
    return text.replace(/\{\{(\w+)\}\}/g, (_, name: string) => String(options?.[name]));
  };

  it.each<{ name: string; error: ApiError; text: string }>([
    { name: 'network', error: { isNetworkError: true, errorCode: 'x.y' }, text: networkText },
    {
      name: 'known code with params',
      error: { isNetworkError: false, errorCode: 'dialogue.dialogue.not_enough_words', params: { found: 3 } },
      text: 'Only 3 words.',
    },
    {
      name: 'unknown code with a message',
      error: { isNetworkError: false, errorCode: 'x.y', message: 'From the service' },
      text: 'From the service',
    },
    {
      name: 'unknown code without a message',
      error: { isNetworkError: false, errorCode: 'x.y' },
      text: unexpectedText,
    },
    {
      name: 'message without a code',
      error: { isNetworkError: false, message: 'Hidden' },
      text: unexpectedText,
    },
  ])('$name', ({ error, text }) => {
    expect(resolveErrorMessage(error, translate)).toBe(text);
  });
});
