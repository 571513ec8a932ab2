// The page's remembered choices (tempo, number format, colours, the
// teacher's Syntax.ini), kept in the browser's localStorage for the next
// visit. A stored value the page does not know, or storage the browser
// refuses, leaves the default: a damaged entry never stops the page.

const prefix = "quarnel32.";

export function storedChoice<T extends string>(key: string, allowed: readonly T[], fallback: T): T {
  try {
    const value = localStorage.getItem(prefix + key);
    return allowed.includes(value as T) ? (value as T) : fallback;
  } catch {
    return fallback;
  }
}

export function storeChoice(key: string, value: string | null): void {
  try {
    if (value === null) {
      localStorage.removeItem(prefix + key);
    } else {
      localStorage.setItem(prefix + key, value);
    }
  } catch {
    // A full or forbidden storage only forgets the choice.
  }
}

export interface StoredFile {
  name: string;
  bytes: Uint8Array;
}

export function storedFile(key: string): StoredFile | null {
  try {
    const { name, data } = JSON.parse(localStorage.getItem(prefix + key) ?? "null") ?? {};
    if (typeof name !== "string" || typeof data !== "string") {
      return null;
    }
    return { name, bytes: Uint8Array.from(atob(data), (c) => c.charCodeAt(0)) };
  } catch {
    return null;
  }
}

export function storeFile(key: string, file: StoredFile | null): void {
  if (!file) {
    storeChoice(key, null);
    return;
  }
  let binary = "";
  for (const byte of file.bytes) {
    binary += String.fromCharCode(byte);
  }
  storeChoice(key, JSON.stringify({ name: file.name, data: btoa(binary) }));
}
