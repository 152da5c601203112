#pragma once

#include <string>

class private_directory;

// Writes the report of colony number to the file path; false when it could not.
using colony_report_writer = bool (*)(int number, const char* path);

// Builds the archive of the Captain's game status in directory: the individual and team
// standings, the exploration report and, with a writer, one report per colony. False when the
// archiver failed or is missing.
bool build_status_archive(const private_directory& directory, const std::string& archive,
                          colony_report_writer write_report);

// The Star Lounge's download: asks, builds the archive in a private directory and sends it
// over the caller's line with ZModem; a failure is logged and the archive is always removed.
void download_status(colony_report_writer write_report);
