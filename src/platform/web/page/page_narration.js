// Narration (the page's part as page_narration.cpp is the program's): what a player who hears the screen
// is told, in #narration. At each key read the program hands over what it tells, the screen's rows and
// the board's cells; the page writes only what changed: the log anew, the rows and cells that differ. At
// rest nothing here runs.

const PageNarration = (() => {
  'use strict';

  const problemas = Page.problemas;
  const byId = Page.byId;
  const kMostToldEntries = 20;
  const narration = {rows: [], rowElements: [], names: [], cells: []};

  // Each read is one entry of the log: its utterances in the narrator's order (a verdict first), their
  // lines kept apart by line breaks in one element (the log's entries are white-space: pre-line). A reader
  // hears one new element as one utterance: an element per line arrives as so many insertions, which
  // Chromium hands over out of order and Firefox drops, and a live region of the verdicts' own is queued
  // after the log's. The oldest entries go, so that browse mode finds only the last few reads.
  function tell(utterances) {
    const log = byId('told');
    if (!log) return;
    const entry = document.createElement('div');
    entry.textContent = utterances.map((utterance) => utterance.text).join('\n');
    log.appendChild(entry);
    while (log.childElementCount > kMostToldEntries) log.firstElementChild.remove();
  }

  function mirror(rows) {
    const element = byId('mirror');
    if (!element) return;
    while (narration.rowElements.length < rows.length) {
      const row = document.createElement('div');
      element.appendChild(row);
      narration.rowElements.push(row);
      narration.rows.push('');
    }
    rows.forEach((text, i) => {
      if (narration.rows[i] === text) return;
      narration.rows[i] = text;
      narration.rowElements[i].textContent = text;
    });
  }

  // The board's cells by their names; the grid is made again only when its shape changes.
  function board(names) {
    const grid = byId('board');
    if (!grid) return;
    const shape = (rows) => rows.map((row) => row.length).join(',');
    if (shape(names) !== shape(narration.names)) {
      narration.cells = names.map((row, i) => row.map((name, j) => {
        const cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.tabIndex = -1;
        cell.dataset.row = String(i);
        cell.dataset.column = String(j);
        cell.textContent = name;
        return cell;
      }));
      grid.replaceChildren(...narration.cells.map((cells) => {
        const row = document.createElement('div');
        row.setAttribute('role', 'row');
        row.append(...cells);
        return row;
      }));
      grid.hidden = names.length === 0;
    } else {
      names.forEach((row, i) => row.forEach((name, j) => {
        if (narration.names[i][j] !== name) narration.cells[i][j].textContent = name;
      }));
    }
    narration.names = names;
  }

  Page.page.narrate = (json) => {
    const told = JSON.parse(json);
    tell(told.told);
    mirror(told.rows);
    board(told.grid);
  };

  // A re-reading key (problemas_key_down's 3, 4, 5): told in the log; the game gets nothing.
  function reread(use) {
    if (!Module['_problemas_reread']) return;
    tell([{text: UTF8ToString(Module['_problemas_reread'](use)), verdict: false}]);
  }

  // A click or Enter (or Space) on a cell types its keys, as a click on the picture would. The keys then
  // go back to the game's region: a reader left on the cell stays in browse mode, where the game's keys
  // are its own, and tells the cell's and the rows' changes besides the log's one reading.
  function pressCell(cell) {
    if (!Page.attached() || problemas.state !== 'running') return;
    if (Module['_problemas_press_cell'](Number(cell.dataset.row), Number(cell.dataset.column))) Page.wake();
    PageApp.focusGame();
  }

  function narrationControls() {
    const grid = byId('board');
    if (!grid) return;
    const cellOf = (event) => (event.target instanceof Element ? event.target.closest('[role=gridcell]') : null);
    grid.addEventListener('click', (event) => {
      const cell = cellOf(event);
      if (cell) pressCell(cell);
    });
    grid.addEventListener('keydown', (event) => {
      const cell = cellOf(event);
      if (!cell || (event.key !== 'Enter' && event.key !== ' ') || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      event.stopPropagation();
      pressCell(cell);
    });
  }

  return {
    start: narrationControls,
    reread,
  };
})();
