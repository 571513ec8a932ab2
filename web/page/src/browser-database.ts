// The page's IndexedDB database: the recovery copies and the handles of
// the files opened last, each in a store of its own. It is opened for each
// piece of work and closed after it, so a newer page in another tab can
// always add a store.

const stores: Record<string, IDBObjectStoreParameters> = {
  recovery: { keyPath: "id" },
  recent: {},
};

function openDatabase(): Promise<IDBDatabase> {
  return new Promise((done, fail) => {
    const request = indexedDB.open("quarnel32", 2);
    request.onupgradeneeded = () => {
      for (const [name, options] of Object.entries(stores)) {
        if (!request.result.objectStoreNames.contains(name)) {
          request.result.createObjectStore(name, options);
        }
      }
    };
    request.onsuccess = () => done(request.result);
    request.onerror = () => fail(request.error);
  });
}

/** One request in a store, its result once the transaction has completed. */
export async function inStore<T>(storeName: string, mode: IDBTransactionMode,
                                 work: (store: IDBObjectStore) => IDBRequest<T>): Promise<T> {
  const database = await openDatabase();
  try {
    return await new Promise<T>((done, fail) => {
      const transaction = database.transaction(storeName, mode);
      const request = work(transaction.objectStore(storeName));
      transaction.oncomplete = () => done(request.result);
      transaction.onerror = () => fail(transaction.error);
    });
  } finally {
    database.close();
  }
}
