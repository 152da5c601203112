#pragma once

// Asks for the sysop password unless it was given earlier in this run or none is set; true
// when the editor may open. After three wrong answers in a run it stays shut.
bool sysop_password_accepted();
