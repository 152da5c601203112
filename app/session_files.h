#pragma once

// Pages a text file the configuration names the DOS way ("HELP\VLINTRO.DOC"); a missing file is
// reported with missing_message. Returns the key that ended the display.
int show_named_text_file(const char* dos_name, int colour, const char* missing_message);
