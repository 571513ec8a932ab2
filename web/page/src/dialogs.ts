// The window's message boxes as modal dialogs of the page: a question with
// Ja / Nein (/ Abbrechen), or a message with OK. The focus goes to the first
// button and comes back where it was.

export type Answer = "Ja" | "Nein" | "Abbrechen" | "OK";

export function ask(text: string, answers: Answer[] = ["Ja", "Nein"]): Promise<Answer> {
  const dialog = document.createElement("dialog");
  dialog.className = "message-box";
  dialog.setAttribute("aria-label", "Quarnel32");
  const message = document.createElement("p");
  message.textContent = text;
  message.id = `message-${Date.now()}`;
  dialog.setAttribute("aria-describedby", message.id);
  const row = document.createElement("div");
  row.className = "answers";
  const before = document.activeElement as HTMLElement | null;
  const closed = new Promise<Answer>((done) => {
    for (const answer of answers) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = answer;
      button.dataset.answer = answer;
      button.addEventListener("click", () => {
        dialog.close();
        done(answer);
      });
      row.append(button);
    }
    // Esc is the last answer, as in the window's boxes: Nein, Abbrechen or OK.
    dialog.addEventListener("cancel", (event) => {
      event.preventDefault();
      dialog.close();
      done(answers[answers.length - 1]);
    });
  });
  dialog.append(message, row);
  document.body.append(dialog);
  dialog.showModal();
  (row.firstElementChild as HTMLElement).focus();
  return closed.then((answer) => {
    dialog.remove();
    before?.focus();
    return answer;
  });
}

export async function tell(text: string): Promise<void> {
  await ask(text, ["OK"]);
}

/** A file the browser would not hand over (its dialog wants a click first, say). */
export async function tellOpenFailed(error: unknown): Promise<void> {
  await tell(`Die Datei konnte nicht geöffnet werden: ${error instanceof Error ? error.message : error}`);
}
