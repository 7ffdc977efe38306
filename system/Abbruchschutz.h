#pragma once

namespace tanlisten {

// Makes an interrupted run leave nothing behind but the files of earlier
// runs: SIGINT, SIGTERM, SIGHUP and SIGQUIT (on Windows Ctrl+C, Ctrl+Break and
// closing the console) remove the temporary files of the run, then end the
// program as the signal would have. While a run renames its files into
// place the interrupt waits until all are renamed, so a list is never half
// replaced. A file size limit (SIGXFSZ) no longer ends the program; the
// write fails and is reported like any other. Called once by each program
// at its start.
void SchuetzeVorAbbruch();

} // namespace tanlisten
