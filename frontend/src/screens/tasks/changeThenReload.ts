// A change to the task list: sent, then the list read again; a refused
// change is logged with its phrase and the list stays as it is.
export async function changeThenReload(
  send: () => Promise<unknown>,
  phrase: string,
  reload: () => Promise<unknown>,
): Promise<void> {
  try {
    await send();
  } catch (failure) {
    console.error(phrase, failure);
    return;
  }
  await reload();
}
