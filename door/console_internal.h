#pragma once

// The terminal descriptor the console reads keys from; -1 when there is no console.
int console_fd();
