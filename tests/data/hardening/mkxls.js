// Writes the .xls fixtures of the hardening import tests (BIFF8 through SheetJS).
const XLSX = require('xlsx');
const out = process.argv[2];
function book(sheets) {
  const wb = XLSX.utils.book_new();
  for (const [name, rows] of sheets) XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(rows), name);
  return wb;
}
// freexl reads the workbook stream only from the regular sectors, not from the mini stream that
// holds streams below 4096 bytes: the padding rows make each workbook larger than that.
const pad = (rows, n, make) => { for (let i = 0; i < n; ++i) rows.push(make(i)); return rows; };
// Five columns: curves from columns 0-1 and 2-3; column 4 has no partner. A header row of text,
// a negative time and a text cell are skipped.
XLSX.writeFile(book([["List1", [
  ["cas", "teplota", "cas", "teplota", "navic"],
  [0, 850, 0, 900, 1],
  [10, 700, 5, 800, 2],
  [20.5, 150, -1, 700, 3],
  [30, 100, 15, "x", 4],
].concat(pad([], 600, i => [null, null, null, null, i]))]]), out + "/five_columns.xls", {bookType: "biff8"});
XLSX.writeFile(book([["List1", pad([], 800, i => [10 * i])]]), out + "/one_column.xls", {bookType: "biff8"});
