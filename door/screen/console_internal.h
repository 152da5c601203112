#pragma once

// The local terminal's descriptor for the key reader; -1 when there is no console.
int console_fd();
