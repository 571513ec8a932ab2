// "Zuletzt geöffnet": the last eight program files opened, newest first. A
// page never learns where a file lies, only a handle to it; where the
// browser has the File System Access API (Chrome, Edge) it keeps such
// handles in IndexedDB, and opening one again asks for permission to read
// it. Other browsers could only offer copies of what the files once held,
// which would be passed off as the files: they have no list.
import { inStore } from "./browser-database.ts";
import { readFile } from "./files.ts";
import type { FileHandle, OpenedFile } from "./files.ts";

export const recentFileCount = 8;

type Permission = "granted" | "denied" | "prompt";

/** What the File System Access API's handle has beside what files.ts uses. */
export interface KeptHandle extends FileHandle {
  isSameEntry(other: FileHandle): Promise<boolean>;
  queryPermission?(options: { mode: "read" }): Promise<Permission>;
  requestPermission?(options: { mode: "read" }): Promise<Permission>;
}

export const keepsRecentFiles = () => "showOpenFilePicker" in window && "indexedDB" in window;

const isHandle = (value: unknown): value is KeptHandle =>
  typeof (value as KeptHandle)?.getFile === "function" &&
  typeof (value as KeptHandle).isSameEntry === "function";

/** Newest first; whatever else the store holds is left out. */
export async function recentFiles(): Promise<KeptHandle[]> {
  try {
    const kept: unknown = await inStore("recent", "readonly", (store) => store.get("files"));
    return Array.isArray(kept) ? kept.filter(isHandle).slice(0, recentFileCount) : [];
  } catch {
    return []; // no IndexedDB (a private window): no list
  }
}

async function others(handle: FileHandle): Promise<KeptHandle[]> {
  const rest: KeptHandle[] = [];
  for (const kept of await recentFiles()) {
    if (!await kept.isSameEntry(handle).catch(() => false)) {
      rest.push(kept);
    }
  }
  return rest;
}

async function keep(handles: KeptHandle[]): Promise<void> {
  try {
    await inStore("recent", "readwrite", (store) => store.put(handles.slice(0, recentFileCount), "files"));
  } catch {
    // A handle the browser cannot keep, or no IndexedDB: the list stays as it was.
  }
}

export async function addRecentFile(handle: FileHandle): Promise<void> {
  if (isHandle(handle)) {
    await keep([handle, ...await others(handle)]);
  }
}

export async function removeRecentFile(handle: FileHandle): Promise<void> {
  await keep(await others(handle));
}

/**
 * The file behind a kept handle, after the browser's permission question
 * where it asks one: null when access was refused, "gone" when the file
 * no longer exists.
 */
export async function reopen(handle: KeptHandle): Promise<OpenedFile | "gone" | null> {
  const read = { mode: "read" } as const;
  if (handle.queryPermission && await handle.queryPermission(read) !== "granted" &&
      await handle.requestPermission?.(read) !== "granted") {
    return null;
  }
  try {
    return await readFile(await handle.getFile(), handle);
  } catch (error) {
    if (error instanceof DOMException && error.name === "NotFoundError") {
      return "gone";
    }
    throw error;
  }
}
