// Opening and saving through the browser: in place through the File System
// Access API where the browser has it (Chromium, Edge), otherwise a file
// field to open and a download to save.

/** What the File System Access API gives, as far as the page uses it. */
export interface FileHandle {
  name: string;
  getFile(): Promise<File>;
  createWritable?(): Promise<{ write(data: Uint8Array): Promise<void>; close(): Promise<void> }>;
}

interface PickerWindow {
  showOpenFilePicker?(options?: object): Promise<FileHandle[]>;
  showSaveFilePicker?(options?: object): Promise<FileHandle>;
}

const picker = () => window as unknown as PickerWindow;

const programTypes = {
  types: [{ description: "Textdateien", accept: { "text/plain": [".txt"] } }],
  excludeAcceptAllOption: false,
};

export interface OpenedFile {
  name: string;
  bytes: Uint8Array;
  /** Where the file can be written back in place; null for a download. */
  handle: FileHandle | null;
}

export async function readFile(file: File, handle: FileHandle | null): Promise<OpenedFile> {
  return { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()), handle };
}

const isCancel = (error: unknown) => error instanceof DOMException && error.name === "AbortError";

/**
 * A file field, clicked: for browsers without the picker, and for the
 * teacher's files (several at once where `multiple`). Empty when cancelled.
 */
export function chooseFiles(accept: string, multiple = false): Promise<File[]> {
  return new Promise((done) => {
    const field = document.createElement("input");
    field.type = "file";
    field.accept = accept;
    field.multiple = multiple;
    field.addEventListener("change", () => done([...field.files ?? []]), { once: true });
    field.addEventListener("cancel", () => done([]), { once: true });
    field.click();
  });
}

export async function chooseWithField(accept: string): Promise<File | null> {
  return (await chooseFiles(accept))[0] ?? null;
}

/** Null when the user cancelled. */
export async function chooseProgram(): Promise<OpenedFile | null> {
  const open = picker().showOpenFilePicker;
  if (open) {
    try {
      const [handle] = await open.call(window, programTypes);
      return readFile(await handle.getFile(), handle);
    } catch (error) {
      if (isCancel(error)) {
        return null;
      }
      throw error;
    }
  }
  const file = await chooseWithField(".txt,text/plain");
  return file ? readFile(file, null) : null;
}

/**
 * Writes to the handle, or asks for one (Speichern unter), or downloads
 * under the name. Answers the handle written to, null for a download, and
 * undefined when the user cancelled.
 */
export async function writeProgram(bytes: Uint8Array, name: string, handle: FileHandle | null,
                                   askName: boolean): Promise<FileHandle | null | undefined> {
  let target = askName ? null : handle;
  const save = picker().showSaveFilePicker;
  if (!target && save) {
    try {
      target = await save.call(window, { ...programTypes, suggestedName: name });
    } catch (error) {
      if (isCancel(error)) {
        return undefined;
      }
      throw error;
    }
  }
  if (target?.createWritable) {
    const writable = await target.createWritable();
    await writable.write(bytes);
    await writable.close();
    return target;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes as BlobPart], { type: "application/octet-stream" }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  return null;
}
