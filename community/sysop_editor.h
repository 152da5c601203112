#pragma once

// The sysop's editor: the error log, the opening bulletin and the players. online is false
// for the command-line form, where nobody is logged in.
void sysop_editor(bool online);
