#pragma once

// Asks for the sysop password unless it was given earlier in this run or none is set; true
// when the editor may open. Three wrong answers end the asking, and the editor stays shut for
// the rest of the run.
bool sysop_password_accepted();
