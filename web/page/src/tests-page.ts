// The Tests page: the task of the test file, every case passed (✔) or
// failed (✘), and for the chosen case its difference and the expected and
// actual lines side by side. A click on a failed case the student may see
// replays it; a hidden case shows its name and result only.
import type { CaseVerdict, GradeResult } from "../../core/src/quarnel-core.ts";

export class TestsPage {
  private readonly task: HTMLElement;
  private readonly summary: HTMLElement;
  private readonly cases: HTMLElement;
  private readonly difference: HTMLElement;
  private readonly comparison: HTMLTableElement;
  private result: GradeResult | null = null;

  constructor(host: HTMLElement, private readonly replay: (verdict: CaseVerdict) => void) {
    this.task = document.createElement("p");
    this.task.className = "task";
    this.task.hidden = true;
    this.summary = document.createElement("p");
    this.summary.className = "summary";
    this.summary.textContent = "Testen (Umschalt+F9) wendet die Testfälle der Aufgabe auf das Programm an.";
    this.cases = document.createElement("ul");
    this.cases.className = "cases";
    this.cases.setAttribute("aria-label", "Fälle");
    this.difference = document.createElement("p");
    this.difference.className = "difference";
    this.comparison = document.createElement("table");
    this.comparison.className = "comparison";
    host.append(this.task, this.summary, this.cases, this.difference, this.comparison);
  }

  showTask(task: string[]): void {
    this.task.textContent = task.join("\n");
    this.task.hidden = task.length === 0;
  }

  showMessage(message: string): void {
    this.result = null;
    this.summary.textContent = message;
    this.cases.replaceChildren();
    this.showCase(-1);
  }

  show(fileName: string, result: GradeResult): void {
    this.result = result;
    const passed = result.cases.filter((verdict) => verdict.passed).length;
    this.summary.textContent = `${fileName}: ${passed} von ${result.cases.length} Fällen ` +
      "bestanden. Ein Klick auf einen nicht bestandenen Fall führt ihn aus.";
    this.cases.replaceChildren(...result.cases.map((verdict, index) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.className = verdict.passed ? "passed" : "failed";
      const mark = document.createElement("span");
      mark.className = "mark";
      mark.textContent = verdict.passed ? "✔" : "✘";
      mark.title = verdict.passed ? "bestanden" : "nicht bestanden";
      button.append(mark, ` ${verdict.name} – ${verdict.passed ? "bestanden" : "nicht bestanden"}`);
      button.addEventListener("focus", () => this.showCase(index));
      button.addEventListener("click", () => {
        this.showCase(index);
        if (!verdict.passed && verdict.visible) {
          this.replay(verdict);
        }
      });
      item.append(button);
      return item;
    }));
    // The first failure is what the student wants to see.
    const firstFailed = result.cases.findIndex((verdict) => !verdict.passed);
    this.showCase(firstFailed >= 0 ? firstFailed : 0);
  }

  private showCase(index: number): void {
    this.comparison.replaceChildren();
    for (const [at, item] of [...this.cases.children].entries()) {
      item.classList.toggle("chosen", at === index);
    }
    const verdict = this.result?.cases[index];
    if (!verdict) {
      this.difference.textContent = "";
      return;
    }
    if (!verdict.visible) {
      // The teacher keeps this case's lines; the difference would tell them.
      this.difference.textContent = verdict.passed ? "bestanden" : "nicht bestanden (verborgener Fall)";
      return;
    }
    this.difference.textContent = verdict.passed ? "bestanden" : verdict.message;
    const head = this.comparison.createTHead().insertRow();
    for (const title of ["Erwartet", "Erhalten"]) {
      const cell = document.createElement("th");
      cell.scope = "col";
      cell.textContent = title;
      head.append(cell);
    }
    const body = this.comparison.createTBody();
    const rows = Math.max(verdict.expected.length, verdict.actual.length);
    for (let row = 0; row < rows; ++row) {
      const line = body.insertRow();
      line.insertCell().textContent = verdict.expected[row] ?? "";
      const actual = line.insertCell();
      actual.textContent = verdict.actual[row] ?? "";
      actual.classList.toggle("differing", verdict.differing.includes(row));
    }
  }
}
